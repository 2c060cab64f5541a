/*
 * Locates the asset folder by reading where the executable lies, deriving candidates from that and
 * taking the first that is a directory.
 */
#include "platform/os/Paths.h"

#include <filesystem>
#include <system_error>

namespace ecto {

std::string ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // With "." the candidates become "assets" and "../share/ectometer", both relative to the
    // working directory.
    if (ec || exe.empty()) return ".";
    return exe.parent_path().string();
}

std::vector<std::string> AssetRootCandidates(const std::string& exeDir) {
    std::filesystem::path dir(exeDir);
    // lexically_normal turns "/usr/bin/../share/ectometer" into "/usr/share/ectometer", the
    // form a user recognises in messages.
    return {(dir / "assets").lexically_normal().string(),
            (dir / ".." / "share" / "ectometer").lexically_normal().string()};
}

std::optional<std::string> FindAssetRoot(const std::string& exeDir) {
    for (const std::string& candidate : AssetRootCandidates(exeDir)) {
        // The error_code overload does not throw: a candidate that cannot be examined is passed
        // over.
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::string DefaultAssetRoot() { return FindAssetRoot(ExecutableDir()).value_or("assets"); }

}  // namespace ecto
