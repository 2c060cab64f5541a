#include "platform/config/AddressText.h"

#include <gtest/gtest.h>

namespace ecto {
namespace {

TEST(AddressTextTest, UserInformationIsDroppedAndNothingElse) {
    struct Case {
        const char* address;
        const char* shown;
    };
    const Case cases[] = {
        {"https://me:hunter2@example.org/games", "https://example.org/games"},
        {"https://me@example.org", "https://example.org"},
        {"http://me:p@ss@example.org:8443/x?y=1", "http://example.org:8443/x?y=1"},  // '@' in the password
        {"https://example.org/a@b", "https://example.org/a@b"},                      // '@' in the path only
        {"https://example.org?who=me@home", "https://example.org?who=me@home"},      // and in the query
        {"https://example.org", "https://example.org"},
        {"mailto:me@example.org", "mailto:me@example.org"},  // no authority to strip
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AddressText::WithoutUserInfo(c.address), c.shown) << c.address;
}

}  // namespace
}  // namespace ecto
