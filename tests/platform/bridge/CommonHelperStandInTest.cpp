// The desktop CommonHelper: pages go to the browser opener, and a share leaves a card in the
// pictures folder (a temporary one here), the text and the card's path on the clipboard record,
// and a notice on screen. The card is drawn by the headless renderer, as in a scripted run.
#include "platform/bridge/CommonHelperStandIn.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/bridge/BridgeHost.h"
#include "platform/bridge/ShareToast.h"
#include "platform/core/OpacityGroup.h"
#include "platform/core/Text.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/SdlBridgeHost.h"
#include "tests/support/PngImage.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

class CommonHelperStandInTest : public ::testing::Test {
protected:
    test::TestEngine t;
    Engine& e = t.engine;
    fs::path root = MakeRoot();
    fs::path pictures = root / "Pictures";
    ScopedEnv env{"XDG_PICTURES_DIR", pictures.string()};
    JavaBridge& jb = JavaBridge::Of(e);

    static fs::path MakeRoot() {
        std::string pattern = (fs::temp_directory_path() / "ecto-share-XXXXXX").string();
        return mkdtemp(pattern.data());
    }
    void SetUp() override {
        e.SetAssetRoot(ECTO_TEST_ASSET_DIR);
        e.Recorder().SetEnabled(true);
        jb.Opener().SetProgram("true");  // never a real browser
    }
    ~CommonHelperStandInTest() override {
        jb.Opener().Reap(true);
        fs::remove_all(root);
    }
    void Share(const std::string& text) { jb.CallStatic(CommonHelperStandIn::kClassName, "IntentShare", {text}); }
    std::vector<json> Events(const std::string& type) { return test::TakeEvents(e, type); }
    std::vector<fs::path> Cards() {
        std::vector<fs::path> out;
        if (fs::exists(pictures))
            for (auto& f : fs::directory_iterator(pictures)) out.push_back(f.path());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(CommonHelperStandInTest, EachShareWritesItsOwnFullSizeCardAndPutsTextAndPathOnTheClipboard) {
    OffscreenRenderer renderer(e, 360, 640);
    ASSERT_TRUE(renderer.IsValid());
    auto host = SdlBridgeHost::ForOffscreen(e, renderer);
    t.Frames(1);
    const std::string text = "#ectometer #ghosthunting #paranormal\nhttps://example.org/games/appShare/ectometer";
    Share(text);
    Share(text);  // the same second on the virtual clock: the first card must survive
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 2u);
    for (const fs::path& card : cards) {
        EXPECT_EQ(card.extension(), ".png");
        test::PngImage png(card.string());
        ASSERT_TRUE(png.Valid()) << card << ": " << IMG_GetError();
        EXPECT_EQ(png.Width(), SdlBridgeHost::kCardWidth);  // whatever the screen's size
        EXPECT_EQ(png.Height(), SdlBridgeHost::kCardHeight);
    }
    // Each clipboard text is the share text, a line break and that share's own card.
    const auto clips = Events("clipboard");
    ASSERT_EQ(clips.size(), 2u);
    std::vector<fs::path> clipped;
    for (const json& clip : clips) {
        const std::string all = clip["text"];
        ASSERT_EQ(all.rfind(text + "\n", 0), 0u) << all;
        clipped.emplace_back(all.substr(text.size() + 1));
        EXPECT_EQ(clip["desktop"], false);  // headless: recorded only
    }
    std::sort(clipped.begin(), clipped.end());
    EXPECT_EQ(clipped, cards);
    EXPECT_EQ(jb.StandIn<CommonHelperStandIn>()->LastCard(),
              clips[1]["text"].get<std::string>().substr(text.size() + 1));
}

TEST_F(CommonHelperStandInTest, TheNoticeSaysWhereTheCardWentThenFadesAndGoes) {
    OffscreenRenderer renderer(e);
    auto host = SdlBridgeHost::ForOffscreen(e, renderer);
    Share("look");
    t.Frames(1);
    SceneObject* toast = e.Find(ShareToast::kObjectName);
    ASSERT_NE(toast, nullptr);
    const SceneObject* label = toast->FindChild("Panel_Message/Text_Message");
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->Get<Text>()->text.find(pictures.string()), std::string::npos) << label->Get<Text>()->text;
    t.Seconds(ShareToast::kShowSeconds + ShareToast::kFadeSeconds / 2);
    ASSERT_NE(e.Find(ShareToast::kObjectName), nullptr);
    const float alpha = toast->Get<OpacityGroup>()->alpha;
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    t.Seconds(ShareToast::kFadeSeconds);
    t.Frames(1);
    EXPECT_EQ(e.Find(ShareToast::kObjectName), nullptr);
}

TEST_F(CommonHelperStandInTest, ARunWithItsOwnCardFolderLeavesThePicturesFolderAlone) {
    OffscreenRenderer renderer(e);
    auto host = SdlBridgeHost::ForOffscreen(e, renderer);
    const fs::path own = root / "run" / "share-cards";
    jb.StandIn<CommonHelperStandIn>()->SetCardFolder(own.string());
    Share("look");
    EXPECT_TRUE(Cards().empty()) << "a card reached the pictures folder";
    const auto saved = Events("share_card");
    ASSERT_EQ(saved.size(), 1u);
    const fs::path card = saved[0]["path"].get<std::string>();
    EXPECT_EQ(card.parent_path(), own);
    EXPECT_TRUE(test::PngImage(card.string()).Valid());

    // No folder of its own: no card, and still none in the pictures.
    jb.StandIn<CommonHelperStandIn>()->SetCardFolder("");
    Share("look");
    EXPECT_TRUE(Cards().empty());
    EXPECT_TRUE(Events("share_card").empty());
}

// Between reserving the card's name and writing the picture, something replaces the name with
// a link to another file. The picture must go into the file that was reserved, never through
// the link.
class SwappingHost : public BridgeHost {
public:
    SwappingHost(BridgeHost& real, fs::path victim) : _real(real), _victim(std::move(victim)) {}
    bool SaveScreenCard(int fd, const std::string& pngPath, const CardContent& content) override {
        fs::remove(pngPath);
        fs::create_symlink(_victim, pngPath);
        return _real.SaveScreenCard(fd, pngPath, content);
    }
    bool SetClipboardText(const std::string& text) override { return _real.SetClipboardText(text); }
    std::string Vibrate(int milliseconds) override { return _real.Vibrate(milliseconds); }

private:
    BridgeHost& _real;
    fs::path _victim;
};

TEST_F(CommonHelperStandInTest, TheCardGoesThroughTheFileThatReservedItsNameNotThroughALinkSwappedIn) {
    OffscreenRenderer renderer(e);
    auto host = SdlBridgeHost::ForOffscreen(e, renderer);
    const fs::path victim = root / "victim.txt";
    { std::ofstream(victim) << "keep me"; }
    SwappingHost swapping(*host, victim);
    jb.SetHost(&swapping);
    Share("look");
    jb.SetHost(host.get());
    std::ifstream in(victim);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "keep me");
}

TEST_F(CommonHelperStandInTest, WithoutAScreenTheTextStillReachesTheClipboardRecordAndNoFileIsLeft) {
    Share("just text");
    EXPECT_TRUE(Cards().empty());
    const auto clips = Events("clipboard");
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]["text"], "just text");
}

TEST_F(CommonHelperStandInTest, PagesGoToTheOpenerAndOtherSchemesAreRefused) {
    jb.CallStatic(CommonHelperStandIn::kClassName, "CreateWebView",
                  {"You May Like", "https://example.org/games/appStore/ectometer"});
    jb.CallStatic(CommonHelperStandIn::kClassName, "CreateImageForDownload", {"Wallpaper", "file:///etc/passwd"});
    const auto lines = e.GetLog().Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              "Web view \"You May Like\" opened in the browser: https://example.org/games/appStore/ectometer");
    EXPECT_EQ(lines.back(), "Not opening file:///etc/passwd: no handler for file:// on this desktop");
    const auto urls = Events("url");
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0]["url"], "https://example.org/games/appStore/ectometer");
}

TEST_F(CommonHelperStandInTest, InitHelperSendsATraceBackToTheNamedObject) {
    jb.CallStatic(CommonHelperStandIn::kClassName, "InitHelper", {"ManagerPlugin"});
    EXPECT_EQ(jb.StandIn<CommonHelperStandIn>()->ReportsTo(), "ManagerPlugin");
    bool traced = false;
    for (auto& line : e.Recorder().Events())
        if (json j = json::parse(line); j.value("message", "") == "CallBackTrace" && j["to"] == "ManagerPlugin")
            traced = true;
    EXPECT_TRUE(traced);
}

}  // namespace
}  // namespace ecto
