#include "platform/automation/Expectation.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace ecto {
namespace {

// An answer shaped like the driver's: a `get` with an `events` list beside it.
constexpr const char* kAnswer =
    R"({"ok":true,"cmd":"get","name":"Needle","active":true,"position":[12.5,-300],"rotation":270,)"
    R"("text":"Hello world","opacity":0.4999,"anchored":null,)"
    R"("events":[{"type":"sound","event":"play","clip":"emf_bip1_sound"},{"type":"log","text":"loaded"}]})";

struct Case {
    const char* expectation;
    bool passes;
};
void PrintTo(const Case& c, std::ostream* os) { *os << "\"" << c.expectation << (c.passes ? "\" passes" : "\" fails"); }

class ExpectationCheck : public ::testing::TestWithParam<Case> {};

TEST_P(ExpectationCheck, AgainstAnAnswer) {
    std::string error;
    Expectation e = Expectation::Parse(GetParam().expectation, error);
    ASSERT_EQ(error, "") << GetParam().expectation;
    Expectation::Outcome o = e.Check(kAnswer);
    EXPECT_EQ(o.passed, GetParam().passes) << GetParam().expectation << ": " << o.message;
    EXPECT_EQ(o.message.empty(), o.passed) << "a failure always says why, a pass says nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Ops, ExpectationCheck,
    ::testing::Values(Case{"active == true", true}, Case{"active == false", false}, Case{"active != false", true},
                      Case{"rotation == 270.0", true},  // an integer and a float of one value are equal
                      Case{"name == \"Needle\"", true}, Case{"anchored == null", true},
                      Case{"position == [12.5, -300]", true}, Case{"position[1] < -10", true},
                      Case{"position[1] <= -300", true}, Case{"position[1] > -300", false},
                      Case{"position[-1] >= -300", true},  // negative indices count from the end
                      Case{"position[0] > 12", true}, Case{"opacity ~= 0.5", true}, Case{"opacity ~= 0.48", false},
                      Case{"position ~= [12.51, -300.004]", true},
                      Case{"position ~= [12.5]", false},  // arrays must match in length
                      Case{"text contains \"world\"", true}, Case{"text !contains \"ghost\"", true},
                      Case{"events contains \"emf_bip1_sound\"", true},  // a member of an element
                      Case{"events contains {\"type\": \"sound\", \"clip\": \"emf_bip1_sound\"}", true},
                      Case{"events contains {\"type\": \"sound\", \"clip\": \"emf_bip2_sound\"}", false},
                      Case{"events !contains \"emf_bip2_sound\"", true}, Case{"events[-1].text == \"loaded\"", true},
                      Case{"len(events) == 2", true}, Case{"len(text) == 11", true},
                      // Questions that make no sense fail rather than pass quietly.
                      Case{"name < 3", false}, Case{"rotation contains 2", false}, Case{"rotation !contains 2", false},
                      Case{"len(rotation) == 0", false}, Case{"missing == null", false},
                      Case{"events[5].type == \"sound\"", false}, Case{"position.x == 1", false}));

TEST(Expectation, AFailureNamesTheFieldTheExpectationAndWhatWasThere) {
    std::string error;
    Expectation e = Expectation::Parse("position[1] > 0", error);
    Expectation::Outcome o = e.Check(kAnswer);
    EXPECT_FALSE(o.passed);
    EXPECT_EQ(o.message, "expected position[1] > 0, but position[1] is -300");
    EXPECT_EQ(o.actualJson, "-300");

    o = Expectation::Parse("volume == 1", error).Check(kAnswer);
    EXPECT_EQ(o.message, "expected volume == 1, but the previous answer has no volume");
}

TEST(Expectation, RefusesMalformedExpectations) {
    const char* bad[] = {
        "",                        // nothing
        "active ==",               // no value
        "active is true",          // unknown op
        "active == DetectorMain",  // a bare word is not JSON: strings need quotes
        "active == \"open",        // unclosed string
        "position[x] == 1",        // index not a number
        "position[1 == 1",         // unclosed index
        "a..b == 1",               // empty step
        ".a == 1",
        "len() == 0",
        "a-b == 1",                                    // not a member name
        "v == [[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]",  // nested too deep
    };
    for (const char* text : bad) {
        std::string error;
        Expectation::Parse(text, error);
        EXPECT_NE(error, "") << text;
    }
}

}  // namespace
}  // namespace ecto
