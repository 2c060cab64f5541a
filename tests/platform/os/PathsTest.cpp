// Where the executable looks for its assets, for the layouts it meets: a build folder, an
// installed tree under any prefix, both at once, and neither.
#include "platform/os/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace ecto {
namespace {

namespace fs = std::filesystem;

struct Layout {
    const char* name;
    std::vector<const char*> folders;  // made under the fixture's root
    const char* exeDir;                // relative to the root
    const char* found;                 // relative to the root; nullptr: none
    const char* file = nullptr;        // a plain file made under the root
};

class AssetRootLookup : public ::testing::TestWithParam<Layout> {
protected:
    fs::path root;
    AssetRootLookup() {
        std::string pattern = (fs::temp_directory_path() / "ecto-paths-XXXXXX").string();
        root = mkdtemp(pattern.data());
    }
    ~AssetRootLookup() override { fs::remove_all(root); }
};

TEST_P(AssetRootLookup, FindsTheFirstFolderThatExists) {
    const Layout& layout = GetParam();
    for (const char* folder : layout.folders) fs::create_directories(root / folder);
    if (layout.file) std::ofstream(root / layout.file) << "not a folder";
    std::optional<std::string> found = FindAssetRoot((root / layout.exeDir).string());
    if (!layout.found) {
        EXPECT_FALSE(found.has_value()) << *found;
        return;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, (root / layout.found).string());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetRootLookup,
    ::testing::Values(
        Layout{"BuildFolder", {"build/assets"}, "build", "build/assets"},
        Layout{"InstalledUnderUsr", {"usr/bin", "usr/share/ectometer"}, "usr/bin", "usr/share/ectometer"},
        Layout{"InstalledUnderAnyPrefix", {"opt/x/bin", "opt/x/share/ectometer"}, "opt/x/bin", "opt/x/share/ectometer"},
        Layout{"BuildFolderWinsOverInstalled", {"p/bin/assets", "p/share/ectometer"}, "p/bin", "p/bin/assets"},
        Layout{"OtherAppsShareIsNotOurs", {"usr/bin", "usr/share/other"}, "usr/bin", nullptr},
        Layout{"AFileIsNotAFolder", {"usr/bin", "usr/share"}, "usr/bin", nullptr, "usr/share/ectometer"}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

TEST(AssetRootCandidates, NamesTheInstalledFolderWithoutDotDot) {
    std::vector<std::string> candidates = AssetRootCandidates("/usr/bin");
    EXPECT_EQ(candidates, (std::vector<std::string>{"/usr/bin/assets", "/usr/share/ectometer"}));
}

}  // namespace
}  // namespace ecto
