/*
 * Builds a button with two child images in a test scene and checks that it starts off, and that
 * TurnOn swaps which image is visible through alpha, 1 against 0.
 */
#include "detectors/core/ButtonOnOff.h"

#include <gtest/gtest.h>

#include "tests/support/WidgetScene.h"

namespace ecto {
namespace {

TEST(ButtonOnOffTest, ShowsPassiveFromCreationAndSwapsLooks) {
    test::WidgetScene s;
    ButtonOnOff* button = nullptr;
    s.Build([&](SceneBuild& b) {
        SceneObject& o = b.Create("Button_OnOff");
        button = &o.Add<ButtonOnOff>();
        // Both images are wired inside the build callback, before the checks read their alphas.
        button->Image_Passive = &b.Create("Image_Passive", &o).Add<Image>();
        button->Image_Active = &b.Create("Image_Active", &o).Add<Image>();
    });
    EXPECT_FALSE(button->isOn);
    EXPECT_FLOAT_EQ(button->Image_Passive->Alpha(), 1);
    EXPECT_FLOAT_EQ(button->Image_Active->Alpha(), 0);
    button->TurnOn();
    EXPECT_TRUE(button->isOn);
    EXPECT_FLOAT_EQ(button->Image_Passive->Alpha(), 0);
    EXPECT_FLOAT_EQ(button->Image_Active->Alpha(), 1);
}

}  // namespace
}  // namespace ecto
