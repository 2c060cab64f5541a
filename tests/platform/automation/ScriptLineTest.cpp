#include "platform/automation/ScriptLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ecto {
namespace {

TEST(ScriptLine, SplitsWordsAndKeepsQuotedSpaces) {
    ScriptLine l = ScriptLine::Split("expect text  ==\t\"Caught one! \\\"boo\\\"\"");
    EXPECT_EQ(l.Error(), "");
    EXPECT_EQ(l.Command(), "expect");
    EXPECT_EQ(l.Args(), (std::vector<std::string>{"text", "==", "Caught one! \"boo\""}));
    EXPECT_EQ(l.Rest(), "text  ==\t\"Caught one! \\\"boo\\\"\"");  // as written, for expect's value

    EXPECT_EQ(ScriptLine::Split("get \"unclosed").Error(), "a quoted word is not closed");
    EXPECT_TRUE(ScriptLine::Split("sync").Args().empty());
    EXPECT_EQ(ScriptLine::Split("sync").Rest(), "");
}

TEST(ScriptLine, NumbersAreDecimalFiniteAndWhole) {
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    const Case cases[] = {
        {"12", 12},
        {"-0.5", -0.5},
        {"+3", 3},
        {"1e3", 1000},
        {".5", 0.5},
        {"5.", 5},
        {"", std::nullopt},
        {"0x10", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e400", std::nullopt},
        {"1 2", std::nullopt},
        {"1.2.3", std::nullopt},
        {"--1", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {".", std::nullopt},
        {"3s", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ScriptLine::Number(c.text), c.number) << '"' << c.text << '"';

    EXPECT_EQ(ScriptLine::Whole("60"), 60);
    EXPECT_EQ(ScriptLine::Whole("+2"), 2);
    EXPECT_EQ(ScriptLine::Whole("-2"), -2);
    for (const char* bad : {"", "+", "+-2", "2.0", "1e3", "99999999999999999999", "7x"})
        EXPECT_EQ(ScriptLine::Whole(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace ecto
