#include <gtest/gtest.h>

#include "detectors/core/DeviceBase.h"
#include "tests/support/SkinScene.h"

namespace ecto {
namespace {

// Every skin reports its power the same way, whatever it keeps it in, so that the main
// controller can keep the screen awake while one is on.
TEST(DeviceBasePowerTest, EverySkinIsPoweredFromItsSwitchOnToItsSwitchOff) {
    struct Case {
        const char* skin;
        const char* setting;
        const char* power;
    };
    const Case cases[] = {
        {"DetectorMain", "emf_model=SceneDeviceMainNewNew", "Trigget_Click_ButtonOnOff"},
        {"DetectorMain", "emf_model=SceneDeviceMain", "Trigget_Click_ButtonOnOff"},
        {"DetectorMain", "emf_model=SceneDeviceMainNew", "Trigget_Click_ButtonOnOff"},
        {"DetectorSoviet", nullptr, "Trigger_ButtonClick_OnOff"},
        {"DetectorSPE", nullptr, "Trigger_ButtonClick_OnOff"},
        {"DetectorRadio", nullptr, "Trigget_Click_ButtonOnOff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skin) + " " + (c.setting ? c.setting : ""));
        test::SkinScene s{
            {.skin = c.skin, .settings = c.setting ? std::vector<std::string>{c.setting} : std::vector<std::string>{}}};
        const DeviceBase& device = s.Controller<DeviceBase>();
        EXPECT_FALSE(device.IsPowered());
        s.Press(c.power);
        EXPECT_TRUE(device.IsPowered()) << "during the start-up show";
        s.Seconds(4);
        EXPECT_TRUE(device.IsPowered()) << "live";
        s.Press(c.power);
        s.Frames(1);
        EXPECT_FALSE(device.IsPowered());
    }
}

}  // namespace
}  // namespace ecto
