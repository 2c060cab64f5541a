// The share card: 1080 x 1920 whatever the screen, the detector as the user last saw it, without
// the app's own buttons, badge, overlays and banner, over a caption band with the skin's name,
// the date and "For entertainment only".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/EntertainmentNotice.h"
#include "app/SceneMain.h"
#include "platform/bridge/CommonHelperStandIn.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/SdlBridgeHost.h"
#include "scenes/Scenes.h"
#include "services/ManagerSocial.h"
#include "tests/support/PngImage.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

namespace fs = std::filesystem;

class ShareCardTest : public ::testing::Test {
protected:
    test::TestEngine t;
    Engine& e = t.engine;
    fs::path folder = fs::temp_directory_path() / ("ecto_share_card_" + std::to_string(::getpid()));

    void SetUp() override {
        fs::remove_all(folder);
        e.SetAssetRoot(ECTO_TEST_ASSET_DIR);
        e.Prefs().SetInt(EntertainmentNotice::kKeyShown, 1);
        RegisterScenes(e);
    }
    void TearDown() override { fs::remove_all(folder); }
    SceneObject& Object(const std::string& name) {
        SceneObject* o = e.Find(name);
        if (!o) ADD_FAILURE() << "no object " << name;
        return *o;
    }
};

TEST_F(ShareCardTest, IsFullSizeInAWideWindowAndShowsOnlyTheDetector) {
    OffscreenRenderer out(e, 900, 500);
    ASSERT_TRUE(out.IsValid());
    auto host = SdlBridgeHost::ForOffscreen(e, out);
    auto* helper = JavaBridge::Of(e).StandIn<CommonHelperStandIn>();
    ASSERT_NE(helper, nullptr);
    helper->SetCardFolder(folder.string());
    e.Scenes().LoadNow(kMainSceneName);
    t.Seconds(2);  // the detector loaded, the banner up

    // What the card keeps: the detector and its own controls, not the app's.
    const SceneMain& main = *SceneMain::Instance();
    struct Case {
        const char* object;
        bool kept;
    };
    const Case cases[] = {{"Needle", true},         {"Led0", true},          {"Button_OnOff", true},
                          {"Glass", true},          {"Button_Share", false}, {"Button_GoToShop", false},
                          {"Button_Sugest", false}, {"Badge", false},        {"Button_Sound", false},
                          {"AdsBanner", false},     {"Text_Action", false}};
    for (const Case& c : cases) EXPECT_EQ(main.OnShareCard(Object(c.object)), c.kept) << c.object;

    ManagerSocial::Instance()->ShareFacebook();
    ASSERT_FALSE(helper->LastCard().empty());
    test::PngImage card(helper->LastCard());
    ASSERT_TRUE(card.Valid());
    EXPECT_EQ(card.Width(), 1080);
    EXPECT_EQ(card.Height(), 1920);
    // The caption band: dark, with a brass rule along its top; the detector's brass above it.
    const test::Rgb band = card.At(1000, 1850), rule = card.At(540, 1702), body = card.At(540, 1000);
    EXPECT_LT(band.r + band.g + band.b, 60);
    EXPECT_GT(rule.r, 150);
    EXPECT_GT(body.r, 120);
    const std::vector<std::string> caption = helper->CardCaption(e);
    ASSERT_EQ(caption.size(), 3u);
    EXPECT_EQ(caption[0], "EMF Meter");
    EXPECT_EQ(caption[1], "2026-01-01");  // the fixed clock's day
    EXPECT_EQ(caption[2], "For entertainment only");
}

}  // namespace
}  // namespace ecto
