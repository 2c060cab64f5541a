#include "platform/os/Paths.h"

#include <filesystem>
#include <system_error>

namespace ecto {

std::string ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return ".";
    return exe.parent_path().string();
}

std::string DefaultAssetRoot() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::path(ExecutableDir()) / "assets";
    if (std::filesystem::is_directory(p, ec)) return p.string();
    return "assets";
}

}  // namespace ecto
