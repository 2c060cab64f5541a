#include "platform/core/KeyNames.h"

#include <gtest/gtest.h>

namespace ecto {
namespace {

// Scripts write SDL's key names in any case; the app hears one name per key.
TEST(KeyNamesTest, SdlNamesInAnyCaseBecomeTheAppsNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Return", "Enter"},
        {"enter", "Enter"},
        {"KP Enter", "Enter"},
        {"ESCAPE", "Escape"},
        {"esc", "Escape"},
        {"space", "Space"},
        {"SPACE", "Space"},
        {"tab", "Tab"},
        {"Shift+Tab", "Shift+Tab"},
        {"shift+TAB", "Shift+Tab"},
        {"f1", "F1"},
        {"F11", "F11"},
        {"s", "S"},
        {"7", "7"},
        {"f0", "f0"},
        {"Volume Up", "Volume Up"},
    };
    for (const auto& [given, heard] : cases) EXPECT_EQ(KeyNames::App(given), heard) << given;
}

}  // namespace
}  // namespace ecto
