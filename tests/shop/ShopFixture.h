#pragma once
// The real main scene and the real skin selector, with stand-in detector scenes: the selector
// opened as the app opens it ("GoToShop" from the detector on screen), and the primary pointer
// driven in window pixels.
#include <string>
#include <vector>

#include "app/EntertainmentNotice.h"
#include "app/ManagerApp.h"
#include "platform/prefs/PrefStore.h"
#include "shop/SceneShop.h"
#include "tests/app/ShellFixture.h"
#include "ui/PopUpLoader.h"

namespace ecto::test {

class ShopTest : public ShellTest {
protected:
    static constexpr float kY = 1000;  // a height of the strip in a 1080 x 1920 window

    void SetUp() override {
        ShellTest::SetUp();
        e.Scenes().Register("Scene_Shop", BuildSceneShop);
        RegisterFakeSkin(e, "DetectorSoviet");  // "DetectorSPE" has no scene here
    }
    // Starts the app in a window of that size and opens the selector.
    void Open(int width = 1080, int height = 1920) {
        e.GetScreen().SetSize(width, height);
        e.Prefs().SetInt(EntertainmentNotice::kKeyShown, 1);  // no first-start notice over the strip
        Start();
        Detector(ManagerApp::Instance()->currentSelectedSkin)->callBackSkin.Invoke("GoToShop");
        t.Frames(3);
        t.Seconds(SceneShop::kPressDelaySeconds);
        ASSERT_NE(Selector(), nullptr);
        ASSERT_TRUE(Selector()->IsShown());
    }
    SceneShop* Selector() {
        SceneObject* o = e.Find("SceneShop");
        return o ? o->Get<SceneShop>() : nullptr;
    }
    float ScrollX() { return Selector()->RT_RowsContainer->transform.AnchoredPosition().x; }
    int Centre() { return Selector()->IndexOf(Selector()->centerRow.Get()); }
    float MessageAlpha() { return Selector()->Image_Message->Alpha(); }
    POPUP_STATE LoaderState() { return PopUpLoader::Instance()->popUpState; }

    void Down(float x) {
        e.Ui().Queue({PointerInput::Type::Down, 0, {x, kY}});
        e.Step();
    }
    void MoveTo(float x) {
        e.Ui().Queue({PointerInput::Type::Move, 0, {x, kY}});
        e.Step();
    }
    void Up(float x) {
        e.Ui().Queue({PointerInput::Type::Up, 0, {x, kY}});
        e.Step();
    }
    // A drag from x0 to x1 in `steps` moves, one per frame, then the release; the strip then
    // settles.
    void Drag(float x0, float x1, int steps = 10) {
        Down(x0);
        for (int i = 1; i <= steps; ++i) MoveTo(x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(steps));
        Up(x1);
    }
    void Settle() { t.Seconds(SceneShop::kScrollSeconds + 0.05); }
};

}  // namespace ecto::test
