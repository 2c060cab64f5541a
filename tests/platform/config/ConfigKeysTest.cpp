#include "platform/config/ConfigKeys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/config/Config.h"

namespace ecto {
namespace {

TEST(ConfigKeysTest, EveryRowIsWellFormed) {
    std::set<std::string_view> names;
    for (const ConfigKey& key : ConfigKeys::All()) {
        SCOPED_TRACE(std::string(key.name));
        EXPECT_TRUE(names.insert(key.name).second) << "declared twice";
        EXPECT_FALSE(key.doc.empty());
        EXPECT_EQ(key.doc.find('\n'), std::string_view::npos) << "the doc is one line";
        EXPECT_EQ(Config::CheckValue(key, key.defaultValue), "") << "the default must be a valid value";
        bool isChoice = key.type == ConfigType::Choice;
        EXPECT_EQ(!ConfigKeys::Choices(key).empty(), isChoice) << "choices belong to choice keys only";
        EXPECT_EQ(ConfigKeys::Find(key.name), &key);
    }
    EXPECT_EQ(ConfigKeys::Find("no_such_key"), nullptr);
}

TEST(ConfigKeysTest, InitialKeys) {
    const ConfigKey* log = ConfigKeys::Find("message_log");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->type, ConfigType::Bool);
    EXPECT_EQ(log->defaultValue, "false");

    const ConfigKey* model = ConfigKeys::Find("emf_model");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(ConfigKeys::TypeText(*model), "one of SceneDeviceMainNewNew, SceneDeviceMain, SceneDeviceMainNew");
    EXPECT_EQ(model->defaultValue, "SceneDeviceMainNewNew");
}

// docs/configuration.md has a table row "| `name` | type | `default` | meaning |" per key.
TEST(ConfigKeysTest, EveryKeyIsDocumented) {
    std::ifstream file(std::string(ECTO_TEST_SOURCE_DIR) + "/docs/configuration.md");
    ASSERT_TRUE(file) << "docs/configuration.md not found";
    std::stringstream text;
    text << file.rdbuf();
    std::string doc = text.str();
    for (const ConfigKey& key : ConfigKeys::All()) {
        std::string row = "| `" + std::string(key.name) + "` |";
        std::size_t at = doc.find(row);
        ASSERT_NE(at, std::string::npos) << "no row for " << key.name;
        std::string line = doc.substr(at, doc.find('\n', at) - at);
        std::string shownDefault = key.secret ? "<hidden>" : "`" + std::string(key.defaultValue) + "`";
        if (!key.secret && key.defaultValue.empty()) shownDefault = "`\"\"`";
        EXPECT_NE(line.find(shownDefault), std::string::npos)
            << "row of " << key.name << " lacks its default: " << line;
        for (std::string_view choice : ConfigKeys::Choices(key)) {
            EXPECT_NE(line.find(std::string(choice)), std::string::npos) << key.name << " lacks choice " << choice;
        }
    }
}

}  // namespace
}  // namespace ecto
