/*
 * Builds a bulb with separate lit and unlit child objects and checks that exactly one of them is
 * active, the unlit one once the scene is built and the lit one after On().
 */
#include "detectors/core/ItemBulb.h"

#include <gtest/gtest.h>

#include "tests/support/WidgetScene.h"

namespace ecto {
namespace {

TEST(ItemBulbTest, OffFromTheFirstFrame) {
    test::WidgetScene s;
    ItemBulb* bulb = nullptr;
    s.Build([&](SceneBuild& b) {
        SceneObject& o = b.Create("Bulb");
        bulb = &o.Add<ItemBulb>();
        bulb->GO_On = &b.Create("GO_On", &o);
        bulb->GO_Off = &b.Create("GO_Off", &o);
    });
    EXPECT_FALSE(bulb->GO_On->ActiveSelf());
    EXPECT_TRUE(bulb->GO_Off->ActiveSelf());
    bulb->On();
    EXPECT_TRUE(bulb->GO_On->ActiveSelf());
    EXPECT_FALSE(bulb->GO_Off->ActiveSelf());
}

}  // namespace
}  // namespace ecto
