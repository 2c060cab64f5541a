#include "app/base/Common.h"

#include <gtest/gtest.h>

#include "platform/core/Clock.h"

namespace ecto {
namespace {

TEST(CommonTest, TimeIsWholeUtcSecondsAndElapsedCountsBothWays) {
    Clock clock;
    clock.UseFixed(1.0 / 60, 1767225600.75);
    EXPECT_EQ(Common::TimeCurrent(clock), 1767225600);  // truncated, not rounded
    const int32_t now = Common::TimeCurrent(clock);
    EXPECT_EQ(Common::SecondsElapsed(clock, now + 5), 5);  // a stamp in the future
    EXPECT_EQ(Common::SecondsElapsed(clock, now - 9), 9);
}

}  // namespace
}  // namespace ecto
