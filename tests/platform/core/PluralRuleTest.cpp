/*
 * Checks how a gettext plural header becomes a rule that maps a count to a form index. Parse takes
 * the header text and gives a result that tests false when the text is refused; a parsed rule then
 * answers Count and Form. The tests go from real translators' headers to single operators, then to
 * division by zero and indices past the last form, and end with headers that must be refused.
 * Apart from the default rule, a rule is built from text here, so evaluation is tested through the
 * parser.
 */
#include "platform/core/PluralRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ecto {
namespace {

// The counts sit on both sides of the rules' boundaries: 11, 12 and 14 against 21, 22 and 25
// separate tests on n%10 from tests on n%100, and 101, 111 and 1000001 repeat that with higher
// digits. The forms in the table below match these by position, so adding a count here means
// adding a column to each row.
constexpr unsigned long kNs[] = {0, 1, 2, 3, 4, 5, 11, 12, 14, 21, 22, 25, 101, 111, 1000001};

// The rules translators' headers carry, as they write them, with the forms each gives.
TEST(PluralRuleTest, RealRulesGiveTheirForms) {
    struct Case {
        const char* language;
        const char* header;
        unsigned long count;
        // Needs an entry for each count, because the loop indexes it by position in kNs without
        // checking its length.
        std::vector<unsigned long> forms;  // for kNs
    };
    // Russian at 111 shows how a row is worked out: n%10 is 1 but n%100 is 11, so the first test
    // fails; 1 is not within 2 to 4 either, which leaves form 2. At 101, n%100 is 1 and the same
    // rule gives form 0.
    const Case cases[] = {
        {"English/German", "nplurals=2; plural=(n != 1);", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"French", "nplurals=2; plural=(n > 1);", 2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"Brazilian Portuguese", "nplurals=2; plural=(n > 1)", 2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"Russian/Ukrainian",
         "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         3,
         {2, 0, 1, 1, 1, 2, 2, 2, 2, 0, 1, 2, 0, 2, 0}},
        {"Polish",
         "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         3,
         {2, 0, 1, 1, 1, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2}},
        {"Czech",
         "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;",
         3,
         {2, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"Japanese", "nplurals=1; plural=0;", 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Arabic",
         "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5);",
         6,
         {0, 1, 2, 3, 3, 3, 4, 4, 4, 4, 4, 4, 5, 4, 5}},
        // Spaces anywhere, fields in the other order, no final ';'.
        {"English, loosely written", "  plural = n!=1 ;nplurals = 2", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const auto rule = PluralRule::Parse(c.header);
        // An assertion that ends the test, since the lines below dereference the rule.
        ASSERT_TRUE(rule) << c.language;
        EXPECT_EQ(rule->Count(), c.count) << c.language;
        for (size_t i = 0; i < std::size(kNs); ++i)
            EXPECT_EQ(rule->Form(kNs[i]), c.forms[i]) << c.language << " n=" << kNs[i];
    }
}

// A rule built without a header has the same two forms as the English row above, with form 0 for a
// count of 1 and form 1 for the rest, zero included.
TEST(PluralRuleTest, DefaultIsEnglish) {
    const PluralRule rule;
    EXPECT_EQ(rule.Count(), 2u);
    for (unsigned long n : kNs) EXPECT_EQ(rule.Form(n), n == 1 ? 0u : 1u) << n;
}

// C's precedence and associativity, each case one a wrong grouping would get wrong.
TEST(PluralRuleTest, OperatorsBindAsInC) {
    // Grouping 10-4-3 from the right would give 9, and grouping the first ternary from the left
    // would give 4 instead of 2. In the last case the sum wraps in 64 bits to 1, and 1 >= 1 holds;
    // if >= bound first, adding 1 to the largest value would give 0.
    const std::pair<const char*, unsigned long> cases[] = {
        {"2+3*4%5", 4},            // (3*4)%5 + 2
        {"10-4-3", 3},             // left to right
        {"20/2/5", 2},             //
        {"1 ? 2 : 0 ? 4 : 5", 2},  // the ternary groups to the right
        {"0 ? 1 : 1 ? 3 : 4", 3},  //
        {"1 || 0 && 0", 1},        // && before ||
        {"1 < 2 == 1", 1},         // < before ==
        {"2 > 1 + 1", 0},          // + before >
        {"!0 + 1", 2},             // unary first
        {"-1 + 3", 2},             // unsigned wrap-around comes back
        {"!!5", 1},                //
        {"(((((1+1)))))*2", 4},    //
        {"3 >= 3 && 3 <= 3", 1},   //
        {"4 != 4 || 0 == 0", 1},   //
        {"18446744073709551615 + 2 >= 1", 1},
    };
    for (const auto& [expression, value] : cases) {
        // Six is the highest form count accepted, as seven is refused below, so it leaves the
        // widest range of results visible through Form.
        const auto rule = PluralRule::Parse(std::string("nplurals=6; plural=") + expression + ";");
        ASSERT_TRUE(rule) << expression;
        // None of the expressions mentions n, so the 0 passed is arbitrary. Form cannot return
        // more than 5 here, so a new case should have a value below 5 to be told apart from a
        // clamped one.
        EXPECT_EQ(rule->Form(0), std::min(value, 5ul)) << expression;
    }
}

TEST(PluralRuleTest, DivisionByZeroGivesZeroAndFormsAreClamped) {
    // At n = 1 the four terms are 1/0, 1%0, 1%0 and 2/0. Each must yield 0 for the sum to be 0, so
    // a division by zero neither traps nor spoils the rest of the expression.
    const auto zero = PluralRule::Parse("nplurals=3; plural=n/0 + n%0 + (n % (n-1)) + 2/(n-1);");
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->Form(1), 0u);  // n-1 is 0 too
    EXPECT_EQ(zero->Form(0), 0u);  // 0 % (2^64-1) and 2 / (2^64-1)
    // A rule that says more forms than it has: the last one.
    const auto wide = PluralRule::Parse("nplurals=2; plural=n;");
    // With two forms the last index is 1, so the value 7 for n = 7 comes back as 1 and a caller
    // can index its list of forms with the result.
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->Form(0), 0u);
    EXPECT_EQ(wide->Form(1), 1u);
    EXPECT_EQ(wide->Form(7), 1u);
}

TEST(PluralRuleTest, MalformedHeadersAreRefused) {
    // The parser's nesting limit falls between the 60 parentheses accepted at the end of this test
    // and the 100 used here.
    const std::string deepParens = "nplurals=2; plural=" + std::string(100, '(') + "n" + std::string(100, ')') + ";";
    const std::string deepNots = "nplurals=2; plural=" + std::string(100, '!') + "n;";
    // A flat chain of 100 additions is refused too, though it has no brackets. Its missing final
    // ';' is not the reason, as the Brazilian Portuguese header above parses without one.
    std::string longChain = "nplurals=2; plural=n";
    for (int i = 0; i < 100; ++i) longChain += "+n";
    std::string deepTernary = "nplurals=2; plural=";
    // The ternary groups to the right, so each round nests one level deeper in the else branch of
    // the one before.
    for (int i = 0; i < 100; ++i) deepTernary += "n==" + std::to_string(i) + " ? 0 : ";
    deepTernary += "1;";
    // Form counts 0 and 7 mark the two ends of the accepted range, 1 to 6. A number too large for
    // 64 bits is refused instead of wrapped, while 18446744073709551615, the largest that fits, is
    // accepted above.
    const std::string cases[] = {
        "",
        "   ",
        "plural=(n != 1);",
        "nplurals=2;",
        "nplurals=2; plural=;",
        "nplurals=0; plural=0;",
        "nplurals=7; plural=0;",
        "nplurals=; plural=0;",
        "nplurals=x; plural=0;",
        "nplurals=-1; plural=0;",
        "nplurals=2 plural=n!=1;",
        "nplurals=2; nplurals=2; plural=n!=1;",
        "nplurals=2; plural=n!=1; plural=0;",
        "nplurals=2; plural=(n != 1;",
        "nplurals=2; plural=n != 1);",
        "nplurals=2; plural=m != 1;",
        "nplurals=2; plural=nn != 1;",
        "nplurals=2; plural=n != 1u;",
        "nplurals=2; plural=n != 1 junk;",
        "nplurals=2; plural=n != 1; junk",
        "nplurals=2; plural=n != 1; junk=1",
        "nplurals=2; plural=n ? 1;",
        "nplurals=2; plural=n ? 1 : ;",
        "nplurals=2; plural=n = 1;",
        "nplurals=2; plural=n & 1;",
        "nplurals=2; plural=n | 1;",
        "nplurals=2; plural=n +;",
        "nplurals=2; plural=* n;",
        "nplurals=2; plural=();",
        "nplurals=2; plural=99999999999999999999999;",
        deepParens,
        deepNots,
        longChain,
        deepTernary,
    };
    for (const std::string& header : cases) EXPECT_FALSE(PluralRule::Parse(header)) << header;
    // Nesting well within the bound is fine.
    const std::string someParens = "nplurals=2; plural=" + std::string(60, '(') + "n" + std::string(60, ')') + ";";
    EXPECT_TRUE(PluralRule::Parse(someParens));
}

}  // namespace
}  // namespace ecto
