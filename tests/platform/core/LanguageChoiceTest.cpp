// Which language the app speaks for a setting and the user's list, and how the desktop's
// environment becomes that list.
#include "platform/core/LanguageChoice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace ecto {
namespace {

struct ChoiceCase {
    const char* setting;
    std::vector<std::string> user;
    const char* want;
};

TEST(LanguageChoiceTest, ChoosesTheBestLanguageTheAppHas) {
    const ChoiceCase cases[] = {
        {"auto", {}, "en"},
        {"auto", {"de-DE", "en-US"}, "de"},
        {"auto", {"de_AT.UTF-8@euro"}, "de"},
        {"auto", {"pt-BR"}, "pt_BR"},
        {"auto", {"pt_PT"}, "pt_BR"},  // another region of the language beats English
        {"auto", {"PT-br"}, "pt_BR"},
        {"auto", {"sw-KE", "fr-CA", "de"}, "fr"},  // the first one the app has
        {"auto", {"sw-KE", "zz"}, "en"},
        {"auto", {"", "-", "ru"}, "ru"},
        {"auto", {"en-GB", "de"}, "en"},
        {"en", {"de-DE"}, "en"},  // the setting wins over the user's list
        {"es", {"de-DE"}, "es"},
        {"pt-BR", {}, "pt_BR"},
        {"de_CH.UTF-8", {}, "de"},
        {"klingon", {"de"}, "en"},  // an unknown setting is English, no error
        {"", {"de"}, "en"},
    };
    for (const ChoiceCase& c : cases) {
        std::string list;
        for (const std::string& u : c.user) list += u + ",";
        EXPECT_EQ(LanguageChoice::Choose(c.setting, c.user), c.want) << "setting " << c.setting << ", user " << list;
    }
}

struct EnvCase {
    const char *language, *lcAll, *lcMessages, *lang;
    std::vector<std::string> want;
};

TEST(LanguageChoiceTest, ReadsTheEnvironmentAsGettextDoes) {
    const EnvCase cases[] = {
        {"", "", "", "", {"en"}},       // nothing set: the C locale
        {"de:fr", "", "", "", {"en"}},  // LANGUAGE is ignored under C
        {"", "", "", "de_DE.UTF-8", {"de_DE.UTF-8"}},
        {"", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE.UTF-8", {"fr_FR.UTF-8"}},  // LC_ALL first
        {"", "", "ru_RU.UTF-8", "de_DE.UTF-8", {"ru_RU.UTF-8"}},             // then LC_MESSAGES
        {"pt_BR:es", "", "", "de_DE.UTF-8", {"pt_BR", "es", "de_DE.UTF-8"}},
        {"::it::", "", "", "de_DE", {"it", "de_DE"}},
        {"de", "C.UTF-8", "", "de_DE.UTF-8", {"en"}},
        {"de", "POSIX", "", "", {"en"}},
    };
    for (const EnvCase& c : cases)
        EXPECT_EQ(LanguageChoice::FromEnvironment(c.language, c.lcAll, c.lcMessages, c.lang), c.want)
            << "LANGUAGE=" << c.language << " LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages
            << " LANG=" << c.lang;
}

// The build compiles the catalogues po/LINGUAS lists; the app offers the languages of its own
// list. The two must agree, or a catalogue is never used or a language has none.
TEST(LanguageChoiceTest, TheAppsLanguagesAreTheCataloguesOfTheBuild) {
    std::ifstream linguas(std::string(ECTO_TEST_SOURCE_DIR) + "/po/LINGUAS");
    ASSERT_TRUE(linguas);
    std::set<std::string> built{"en"};
    for (std::string line; std::getline(linguas, line);)
        if (!line.empty() && line[0] != '#') built.insert(line);
    std::set<std::string> offered;
    for (std::string_view l : LanguageChoice::Available()) offered.insert(std::string(l));
    EXPECT_EQ(offered, built);
}

}  // namespace
}  // namespace ecto
