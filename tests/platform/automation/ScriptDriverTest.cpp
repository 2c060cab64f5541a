/*
 * Feeds script command lines to a ScriptDriver and checks both the JSON answer and what the
 * command did to a small scene. The fixture owns the engine, the scene and the driver, whose step
 * hook runs one engine frame, so engine time moves only when a test or a command steps it. Tests
 * talk to the driver through Do, Ok and ErrorOf, which parse one answer and check its ok field,
 * then look at click counters, the drag probe or the clock for the effect. The driver keeps state
 * between lines: an expect reads the answer of an earlier command, so the order of lines within a
 * test matters.
 */
#include "platform/automation/ScriptDriver.h"

#include <gtest/gtest.h>

#include <cmath>

#include <chrono>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Button.h"
#include "platform/core/Canvas.h"
#include "platform/core/EventRecorder.h"
#include "platform/core/Image.h"
#include "platform/core/OpacityGroup.h"
#include "platform/core/Slider.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Text.h"
#include "platform/core/TouchArea.h"
#include "platform/prefs/PrefStore.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

using Json = nlohmann::json;

// Records the drag events and arrow-key moves it gets.
class DragProbe : public Component, public PointerHandler {
public:
    // Counts and positions are kept apart so a test can check that a drag begins and ends once,
    // however many moves lie between. The positions arrive in layout units from the centre, not in
    // the pixels a script writes.
    int begins = 0, ends = 0;
    std::vector<Vec2> drags;
    std::vector<MoveDirection> moves;
    bool TakesDrag() const override { return true; }
    bool TakesMove() const override { return true; }
    void OnBeginDrag(const PointerEvent&) override { ++begins; }
    void OnDrag(const PointerEvent& e) override { drags.push_back(e.position); }
    void OnEndDrag(const PointerEvent&) override { ++ends; }
    void OnMove(MoveDirection d) override { moves.push_back(d); }
};

// The default screen is 540 x 960 pixels for the 1080 x 1920 layout: half a pixel per unit, the
// layout's centre at pixel (270, 480).
struct ScriptDriverTest : ::testing::Test {
    // Declaration order matters here: e refers into t and driver is built from e, so t has to come
    // first. Destruction runs the other way, so the driver goes before the engine it uses.
    test::TestEngine t;
    Engine& e = t.engine;
    int backClicks = 0, frontClicks = 0, twinClicks = 0;
    bool stuck = false;  // a pending check that never clears while set
    std::vector<std::string> shots;
    // Set when the scene is built and owned by the Pad object, so it is valid only while
    // Scene_Test stays loaded.
    DragProbe* probe = nullptr;
    // The screenshot hook only notes the path and reports success, so no image is written. The
    // short timeout keeps a sync on work that never finishes from holding up the test run.
    ScriptDriver driver{e, DriverHooks{.stepFrame = [this] { e.Step(); },
                                       .screenshot =
                                           [this](const std::string& p) {
                                               shots.push_back(p);
                                               return true;
                                           },
                                       .syncTimeoutSeconds = 0.05}};

    // The position is an offset from the parent's centre: GO_Content at (100, 50) under a popup at
    // (0, -300) ends up at (100, -250).
    static SceneObject& Rect(SceneBuild& b, const char* name, SceneObject* parent, Vec2 at, Vec2 size) {
        SceneObject& o = b.Create(name, parent);
        o.transform.MakeRect({.anchoredPosition = at, .sizeDelta = size});
        return o;
    }
    // The handler keeps a reference to count, so the counter must outlive the button; the
    // fixture's own members are passed for that reason. At half a pixel per unit the 300 x 120
    // rectangle is 150 x 60 pixels on screen.
    static Button& ButtonAt(SceneBuild& b, const char* name, SceneObject* parent, Vec2 at, const char* handler,
                            int& count) {
        SceneObject& o = Rect(b, name, parent, at, {300, 120});
        o.Add<Image>();
        Button& button = o.Add<Button>();
        button.Bind(handler, [&count] { ++count; });
        return button;
    }

    // Loads the scene and runs one frame, so a test body starts with objects in place. Tests that
    // compare frames or time therefore take their own starting value instead of assuming zero.
    ScriptDriverTest() {
        // Reads stuck anew on each call, so a test can turn endless pending work on in the middle
        // of its run.
        e.AddPendingCheck([this] { return stuck; });
        e.Scenes().Register("Scene_Test", [this](SceneBuild& b) {
            SceneObject& canvas = b.Create("Canvas");
            canvas.Add<Canvas>();
            canvas.transform.MakeRect({});
            canvas.transform.SetRootSize({1080, 1920});
            // Back spans x -150..150 and Front 50..350, drawn later: each centre is its own.
            ButtonAt(b, "Button_Back", &canvas, {0, 300}, "Click_Back", backClicks);
            // The two buttons overlap from x 50 to 150, where Front, drawn later, is on top.
            // Back's centre at x 0 lies left of Front, and Front's centre at x 200 lies right of
            // Back, so a touch at either centre is unambiguous.
            ButtonAt(b, "Button_Front", &canvas, {200, 300}, "Click_Front", frontClicks);
            // Spans x -100..100 around Back's centre and comes after both buttons, so once active
            // it takes the touch meant for Back. It has an Image and no button, which is enough to
            // be hit. It starts inactive so that other tests can press Back.
            SceneObject& cover = Rect(b, "Cover", &canvas, {0, 300}, {200, 200});
            cover.Add<Image>();
            cover.SetActive(false);
            // Both twins share one handler name and one counter, which makes the bare name
            // ambiguous; only a path in front tells them apart.
            ButtonAt(b, "Twin_A", &canvas, {-300, -600}, "Click_Twin", twinClicks);
            ButtonAt(b, "Twin_B", &canvas, {300, -600}, "Click_Twin", twinClicks);
            // Counts into twinClicks as well, so a zero there shows that neither a twin nor this
            // inactive button was clicked.
            ButtonAt(b, "Hidden", &canvas, {0, 0}, "Click_Hidden", twinClicks).Object().SetActive(false);
            // The opacities in this scene, 0.5, 0.25 and 0.75, are exact in binary, so the tests
            // can compare them with == after the trip through JSON.
            Rect(b, "Label", &canvas, {0, -100}, {600, 80}).Add<Text>("Hello").color.a = 0.5f;
            SceneObject& suggest = Rect(b, "PopUp_Suggest", &canvas, {0, -300}, {800, 400});
            suggest.Add<OpacityGroup>().alpha = 0.25f;
            // The same name is used again under PopUp_Rate, so GO_Content alone matches two
            // objects and needs its parent's name in front.
            Rect(b, "GO_Content", &suggest, {100, 50}, {200, 100});
            SceneObject& rate = Rect(b, "PopUp_Rate", &canvas, {0, 0}, {800, 400});
            rate.SetActive(false);
            Rect(b, "GO_Content", &rate, {0, 0}, {200, 100});
            SceneObject& pad = Rect(b, "Pad", &canvas, {0, 700}, {1000, 300});
            pad.Add<Image>();
            probe = &pad.Add<DragProbe>();
            // Made without a parent or a rectangle, so it is a second root in the tree and get has
            // no anchored position to report for it.
            SceneObject& needle = b.Create("Needle");
            needle.transform.SetLocalPosition({10, 20});
            needle.transform.SetLocalRotation(-90);
            needle.transform.SetLocalScale({2, 1});
            needle.Add<SpriteRenderer>("emf/needle").color.a = 0.75f;
        });
        e.Scenes().LoadNow("Scene_Test");
        e.Step();
    }

    // Parses with exceptions turned off: text that is not JSON gives a discarded value, which is
    // no object, and the failure then shows the raw text. Returning the whole answer leaves it to
    // the caller to decide whether ok should be true.
    Json Do(std::string_view line) {
        std::string text = driver.Execute(line);
        Json j = Json::parse(text, nullptr, false);
        EXPECT_TRUE(j.is_object()) << "not one JSON object: " << text;
        return j;
    }
    // Runs a command that must succeed.
    Json Ok(std::string_view line) {
        // The fallback is false here and true in ErrorOf, so an answer without an ok field fails
        // in both helpers.
        Json j = Do(line);
        EXPECT_EQ(j.value("ok", false), true) << line << " -> " << j.dump();
        return j;
    }
    // Gives an empty string when the answer has no error field, so a comparison with the expected
    // message fails instead of throwing.
    std::string ErrorOf(std::string_view line) {
        Json j = Do(line);
        EXPECT_EQ(j.value("ok", true), false) << line << " -> " << j.dump();
        return j.value("error", std::string());
    }
};

TEST_F(ScriptDriverTest, PressTouchesTheCentreOfTheBoundButton) {
    Json j = Ok("press Click_Back");
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 0);  // Front overlaps Back, but not at Back's centre
    EXPECT_EQ(j["cmd"], "press");
    EXPECT_EQ(j["handler"], "Click_Back");
    EXPECT_EQ(j["object"], "Button_Back");
    EXPECT_EQ(j["hit"], "Button_Back");
    EXPECT_EQ(j["clicked"], true);
    EXPECT_EQ(j["x"], 270);  // (0, 300) units: the centre column, 150 px above the middle
    EXPECT_EQ(j["y"], 330);

    // Front's centre is pixel (370, 330). Back ends at pixel 345, so this touch cannot reach it,
    // and backClicks stays at 1.
    Ok("press Click_Front");
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);
}

TEST_F(ScriptDriverTest, ACoveringObjectTakesThePress) {
    e.Find("Cover")->SetActive(true);
    // Uses Do because the press has to fail: a button was found and touched, but the click did not
    // arrive. The answer still names the object that was hit, so a script can tell what was in the
    // way.
    Json j = Do("press Click_Back");
    EXPECT_EQ(j["ok"], false);
    EXPECT_EQ(j["hit"], "Cover");
    EXPECT_EQ(j["clicked"], false);
    EXPECT_EQ(j["error"], "the touch at the centre of Button_Back went to Cover, and the button was not clicked");
    EXPECT_EQ(backClicks, 0);
    // A script that means to show the cover blocks the button says so.
    j = Ok("fails press Click_Back");
    // The fails command succeeds because the inner press failed, and it carries the whole inner
    // answer under answer. That nesting is why the expect below reads answer.error and not error.
    EXPECT_EQ(j["answer"]["hit"], "Cover");
    Ok("expect answer.error contains \"went to Cover\"");
    EXPECT_EQ(backClicks, 0);
}

TEST_F(ScriptDriverTest, PressFindsExactlyOneUsableButton) {
    // The new button is not disabled itself; the opacity group on the same object makes it
    // unusable. This covers a different refusal from Hidden, which is inactive.
    e.Find("PopUp_Suggest")->Get<OpacityGroup>()->interactable = false;
    e.Find("Canvas")->FindChild("PopUp_Suggest")->Add<Button>().Bind("Click_Grouped", [] {});
    struct Case {
        const char* line;
        const char* error;
    };
    // Twin/Click_Twin lists no candidates because Twin is not the whole name of an object. The
    // last two lines have an empty handler or an empty path, so they are refused for their form.
    const Case cases[] = {
        {"press Click_Nowhere", "no active, interactable button is bound to Click_Nowhere"},
        {"press Click_Hidden",
         "no active, interactable button is bound to Click_Hidden (inactive or not interactable: Canvas/Hidden)"},
        {"press Click_Grouped",
         "no active, interactable button is bound to Click_Grouped (inactive or not interactable: "
         "Canvas/PopUp_Suggest)"},
        {"press Click_Twin",
         "2 active, interactable buttons are bound to Click_Twin: Canvas/Twin_A, Canvas/Twin_B; put the object's path "
         "in front to pick one (Canvas/Twin_A/Click_Twin)"},
        {"press Twin/Click_Twin", "no active, interactable button is bound to Twin/Click_Twin"},
        {"press Twin_B/", "a handler is a name, optionally after the path of its object: Button_Other/Button_Click"},
        {"press /Click_Twin",
         "a handler is a name, optionally after the path of its object: Button_Other/Button_Click"},
    };
    // Taken before the loop, so a single frame run by one of the refused presses would show up as
    // a difference.
    const int64_t frame = e.Frame();
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.line), c.error);
    EXPECT_EQ(e.Frame(), frame) << "a press that finds no button runs no frame";
    EXPECT_EQ(twinClicks, 0);
}

// A path in front of the handler picks one of several controls bound to the same name.
TEST_F(ScriptDriverTest, APathPicksOneOfSeveralButtonsWithOneHandler) {
    // The end of the path is enough here, while the next press gives it in full. The shared
    // counter reaches 2 only if both presses clicked, and the path fields show which twin took
    // each.
    Json j = Ok("press Twin_B/Click_Twin");
    EXPECT_EQ(j["path"], "Canvas/Twin_B");
    EXPECT_EQ(j["hit"], "Twin_B");
    EXPECT_EQ(Ok("press Canvas/Twin_A/Click_Twin")["path"], "Canvas/Twin_A");
    EXPECT_EQ(twinClicks, 2);
}

// Every kind of control with named handlers is pressed through the touch path and lists its
// names in `get`: a touch area (its down and up), a slider (one step on, back to the lowest from
// the top).
TEST_F(ScriptDriverTest, PressAndGetReachTouchAreasAndSliders) {
    // The handlers below hold references to these locals while the controls live on in the scene,
    // so nothing may press them after the body returns.
    int downs = 0, ups = 0;
    std::vector<float> values;
    SceneObject& canvas = *e.Find("Canvas");
    SceneObject& area = e.CreateObject("Swipe", &canvas);
    // The area covers y -900..-800 and the slider below covers -500..-400. The twins lie between
    // them at -660..-540, so no other button sits over either centre.
    area.transform.MakeRect({.anchoredPosition = {0, -850}, .sizeDelta = {400, 100}});
    area.Add<Image>();
    TouchArea& touch = area.Add<TouchArea>();
    touch.BindDown("Trigger_Down", [&downs] { ++downs; });
    touch.BindUp("Trigger_Up", [&ups] { ++ups; });
    SceneObject& track = e.CreateObject("Mode", &canvas);
    track.transform.MakeRect({.anchoredPosition = {0, -450}, .sizeDelta = {440, 100}});
    track.Add<Image>();
    Slider& slider = track.Add<Slider>();
    slider.maxValue = 2;
    slider.wholeNumbers = true;
    // Starting at 1 without a notification keeps values empty, so the list later holds only what
    // the presses caused.
    slider.SetValueWithoutNotify(1);
    // The last argument is the name that get lists and press looks up.
    slider.onValueChanged.Subscribe(
        this, [&values](float v) { values.push_back(v); }, "Trigger_SliderChange");
    e.Step();

    EXPECT_EQ(Ok("get Swipe")["handlers"], Json::array({"Trigger_Down", "Trigger_Up"}));
    EXPECT_EQ(Ok("get Mode")["handlers"], Json::array({"Trigger_SliderChange"}));
    EXPECT_EQ(Ok("get Mode")["interactable"], true);
    // Pressing either name sends a whole touch, down and up, so both handlers run each time. Two
    // presses therefore leave both counters at 2.
    Json j = Ok("press Trigger_Up");
    EXPECT_EQ(j["object"], "Swipe");
    EXPECT_EQ(j["clicked"], true);
    Ok("press Trigger_Down");
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    // From 1 the presses go to 2, the maximum, then wrap to 0, then reach 1 again, which gives the
    // list {2, 0, 1}.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Ok("press Trigger_SliderChange")["path"], "Canvas/Mode");
    EXPECT_EQ(values, (std::vector<float>{2, 0, 1}));
    slider.interactable = false;
    EXPECT_EQ(ErrorOf("press Trigger_SliderChange"),
              "no active, interactable button is bound to Trigger_SliderChange (inactive or not interactable: "
              "Canvas/Mode)");
}

TEST_F(ScriptDriverTest, GetReportsAnObjectsState) {
    Json label = Ok("get Label");
    EXPECT_EQ(label["path"], "Canvas/Label");
    EXPECT_EQ(label["active"], true);
    EXPECT_EQ(label["position"], Json::array({0, -100}));
    EXPECT_EQ(label["anchored"], Json::array({0, -100}));
    EXPECT_EQ(label["text"], "Hello");
    EXPECT_EQ(label["opacity"], 0.5);
    // Asks whether the key exists, since label["handlers"] on a non-const Json would add a null
    // entry and hide the difference. An object without a control leaves these fields out.
    EXPECT_FALSE(label.contains("interactable"));
    EXPECT_FALSE(label.contains("handlers"));

    Json content = Ok("get PopUp_Suggest/GO_Content");
    EXPECT_EQ(content["position"], Json::array({100, -250}));  // through its parent
    // The parent's group has alpha 0.25, yet this is null: opacity comes from the object's own
    // components and is not inherited.
    EXPECT_EQ(content["opacity"], nullptr);
    EXPECT_EQ(content["text"], nullptr);
    EXPECT_EQ(Ok("get PopUp_Suggest")["opacity"], 0.25);  // an opacity group's alpha

    Json needle = Ok("get Needle");
    EXPECT_EQ(needle["rotation"], 270);  // -90 reads in [0, 360)
    EXPECT_EQ(needle["scale"], Json::array({2, 1}));
    EXPECT_EQ(needle["anchored"], nullptr);
    EXPECT_EQ(needle["opacity"], 0.75);

    Json hidden = Ok("get PopUp_Rate/GO_Content");  // inactive objects are found too
    // The object's own switch is on but its parent is off, so active and activeSelf differ. For
    // Hidden below it is the object's own switch that is off.
    EXPECT_EQ(hidden["active"], false);
    EXPECT_EQ(hidden["activeSelf"], true);
    Json button = Ok("get Hidden");
    EXPECT_EQ(button["activeSelf"], false);
    // Nothing switched the button's own flag off; being inactive is enough to make it report
    // false.
    EXPECT_EQ(button["interactable"], false);
    EXPECT_EQ(button["handlers"], Json::array({"Click_Hidden"}));
}

TEST_F(ScriptDriverTest, NamesMatchTheEndOfAPathByWholeNames) {
    struct Case {
        const char* name;
        const char* pathOrError;
    };
    const Case cases[] = {
        {"GO_Content", "2 objects match GO_Content: Canvas/PopUp_Suggest/GO_Content, Canvas/PopUp_Rate/GO_Content"},
        {"PopUp_Suggest/GO_Content", "Canvas/PopUp_Suggest/GO_Content"},
        {"Canvas/PopUp_Rate/GO_Content", "Canvas/PopUp_Rate/GO_Content"},
        {"Suggest/GO_Content", "no object named Suggest/GO_Content"},  // a name is matched whole
        {"Content", "no object named Content"},
        {"Nowhere", "no object named Nowhere"},
        {"/Label", "an object name must not be empty or start or end with '/'"},
    };
    // The expected text is a path for names that resolve and an error message for the rest, so the
    // ok field picks which one to compare.
    for (const Case& c : cases) {
        Json j = Do(std::string("get ") + c.name);
        EXPECT_EQ(j.value("ok", false) ? j["path"] : j["error"], c.pathOrError) << c.name;
    }
}

TEST_F(ScriptDriverTest, PrefReadsTheStoredValueAndItsType) {
    e.Prefs().SetInt("Count", -3);
    e.Prefs().SetInt("Min", INT32_MIN);
    e.Prefs().SetFloat("Volume", 0.0f);
    e.Prefs().SetFloat("Gain", 0.1f);
    e.Prefs().SetString("Skin", "DetectorMain");
    e.Prefs().SetString("Empty", "");
    struct Case {
        const char* key;
        Json value;
        Json type;
    };
    // Gain is stored as a float and must read as 0.1, not as the widened 0.10000000149. JSON
    // numbers compare by value, so 0.0 equals 0 and only the type field tells a float from an int.
    // Empty and Missing must differ too: an empty string with a type, against null for both.
    const Case cases[] = {
        {"Count", -3, "int"},          {"Min", INT32_MIN, "int"},          {"Volume", 0.0, "float"},
        {"Gain", 0.1, "float"},        {"Skin", "DetectorMain", "string"}, {"Empty", "", "string"},
        {"Missing", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Json j = Ok(std::string("pref ") + c.key);
        EXPECT_EQ(j["key"], c.key);
        EXPECT_EQ(j["value"], c.value) << c.key;
        EXPECT_EQ(j["type"], c.type) << c.key;
    }
}

// A float stored as NaN or an infinity is still a float: it reads as its caller's default,
// which the answer says, rather than passing for an empty string.
TEST_F(ScriptDriverTest, PrefOfANonFiniteFloatReportsAFloatReadAsItsDefault) {
    // JSON has no number for NaN or infinity, so value is null and the stored field carries the
    // text instead. The type is what separates this from a missing key, where it is null as well.
    e.Prefs().SetFloat("Gain", NAN);
    e.Prefs().SetFloat("Far", -INFINITY);
    for (const auto& [key, stored] : {std::pair{"Gain", "nan"}, std::pair{"Far", "-inf"}}) {
        Json j = Ok(std::string("pref ") + key);
        EXPECT_EQ(j["type"], "float") << key;
        EXPECT_EQ(j["value"], nullptr) << key;
        EXPECT_EQ(j["stored"], stored) << key;
        EXPECT_EQ(j["reads_as_default"], true) << key;
    }
}

TEST_F(ScriptDriverTest, EventsAreReturnedAsRecordedAndThenCleared) {
    EXPECT_TRUE(e.Recorder().Enabled());
    // Drops whatever was recorded while the scene loaded, so the count below covers just the two
    // records added here.
    e.Recorder().Take();
    e.Recorder().Record(JsonLine().Str("type", "sound").Str("clip", "emf_bip1_sound").Bool("loop", false).Done());
    e.Recorder().Record(JsonLine().Str("type", "url").Str("url", "https://example.org/").Done());
    Json j = Ok("events");
    EXPECT_EQ(j["count"], 2);
    // Objects compare by their members, so key order does not matter, but the order of the two
    // events does.
    EXPECT_EQ(j["events"], Json::parse(R"([{"type":"sound","clip":"emf_bip1_sound","loop":false},
                                           {"type":"url","url":"https://example.org/"}])"));
    // Checks the answer already given and records nothing itself, so the empty list below shows
    // that the first events command did the clearing.
    Ok("expect events contains \"emf_bip1_sound\"");
    EXPECT_EQ(Ok("events")["events"], Json::array());
}

TEST_F(ScriptDriverTest, ExpectChecksTheLastAnswerThatWasNotAnExpect) {
    // Has to come first in the test, while the fresh driver has no answer to check.
    EXPECT_EQ(ErrorOf("expect ok == true"), "nothing to check yet: expect follows the command it checks");
    Ok("get Label");
    Ok("expect active == true");
    Ok("expect position[1] < -10");  // still the get, not the expect before
    Json j = Do("expect text == \"Goodbye\"");
    EXPECT_EQ(j["ok"], false);
    EXPECT_EQ(j["cmd"], "expect");
    EXPECT_EQ(j["actual"], "Hello");
    EXPECT_EQ(j["error"], "expected text == \"Goodbye\", but text is \"Hello\"");
    Ok("expect name == \"Label\"");  // a failed expect does not replace the answer either

    Ok("pref Nothing");
    // A missing pref still answers with a value field that holds null, which is why this passes; a
    // field that is absent altogether would fail the comparison.
    Ok("expect value == null");
    Do("get Nowhere");
    Ok("expect error contains \"no object\"");  // the last answer, even a failed one
}

TEST_F(ScriptDriverTest, TimeCommandsRunWholeFrames) {
    const double start = t.Now();
    // Engine frames last 1/60 s, so one second takes 60 of them.
    Json j = Ok("wait 1");
    EXPECT_EQ(j["frames"], 60);
    EXPECT_NEAR(t.Now() - start, 1.0, 1e-9);
    j = Ok("frames 3");
    EXPECT_EQ(j["frame"], e.Frame());

    // Both clock commands are checked against this one reading, which shows that they add up:
    // +3600 and then -86400 leave the wall clock 82800 s behind.
    const double utc = e.GetClock().UtcSeconds();
    Ok("clock +3600");
    EXPECT_NEAR(e.GetClock().UtcSeconds() - utc, 3600, 1e-6);
    Ok("clock -86400");
    EXPECT_NEAR(e.GetClock().UtcSeconds() - utc, 3600 - 86400, 1e-6);
    EXPECT_NEAR(t.Now() - start, 1.0 + 3.0 / 60, 1e-9) << "moving the wall clock runs no frame";
}

TEST_F(ScriptDriverTest, SyncRunsUntilAsyncWorkIsDoneOrGivesUp) {
    e.Scenes().Register("Scene_Later", [](SceneBuild& b) { b.Create("LaterRoot"); });
    // The load is left pending here. Only the frames that sync runs can finish it, and finding
    // LaterRoot afterwards proves that they did.
    e.Scenes().LoadAdditive("Scene_Later");
    Json j = Ok("sync");
    EXPECT_EQ(j["pending"], false);
    EXPECT_GE(j["frames"], 1);
    Ok("get LaterRoot");

    EXPECT_EQ(Ok("sync")["frames"], 1);  // nothing pending: one frame, for work a frame would start
    // Giving up is not an error: sync answers ok with pending still true, so a script that depends
    // on the work has to check that field.
    stuck = true;
    j = Ok("sync");
    EXPECT_EQ(j["pending"], true);
    EXPECT_GE(j["frames"], 1);
}

// Outside work that takes real time (a server answering after 0.2 s): headless, `sync` waits
// for it without moving app time, so what a script times after it does not depend on the
// server. Flat-out frames would have turned those 0.2 s into minutes of app time.
TEST_F(ScriptDriverTest, SyncWaitsForOutsideWorkWithoutMovingAppTime) {
    // Measured on the real clock, because the point is work that takes real time while engine time
    // stands still.
    const auto answerAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    bool answered = false;
    int64_t handedOverOnFrame = -1;
    // This phase plays the server and the input phase below plays the code that picks up its
    // answer. Both capture locals by reference, so the engine must not step once the test body has
    // returned.
    e.AddAsyncPhase([&] {
        if (!answered && std::chrono::steady_clock::now() >= answerAt) answered = true;
    });
    e.AddPendingCheck([&] { return !answered; });
    e.AddInputPhase([&] {
        if (answered && handedOverOnFrame < 0) handedOverOnFrame = e.Frame();
    });
    // The fixture's driver would give up after 0.05 s, before the 0.2 s answer arrives, so this
    // test needs one with more patience.
    ScriptDriver patient{e, DriverHooks{.stepFrame = [this] { e.Step(); }, .syncTimeoutSeconds = 5}};
    const double before = e.GetClock().Time();
    const int64_t frameBefore = e.Frame();
    Json j = Json::parse(patient.Execute("sync"));
    EXPECT_EQ(j["pending"], false) << j.dump();
    EXPECT_TRUE(answered);
    // One frame before the wait and one after it make two. Running frames throughout the 0.2 s
    // would go far past that limit and past the time limit below.
    EXPECT_LE(j["frames"].get<int64_t>(), 2) << j.dump();
    EXPECT_LE(e.GetClock().Time() - before, 2.0 / 60 + 1e-9);
    EXPECT_EQ(handedOverOnFrame, frameBefore + 2) << "the answer is taken up on the frame after it came";
}

TEST_F(ScriptDriverTest, PointerCommandsGoThroughTheEventSystem) {
    Json j = Ok("tap Button_Front");
    EXPECT_EQ(j["hit"], "Button_Front");
    EXPECT_EQ(frontClicks, 1);

    // Raw down and up at Back's centre: a click, with the frame between them.
    Ok("down 270 330");
    // A down alone is no click; the button's handler runs only when the up arrives over it.
    EXPECT_EQ(backClicks, 0);
    EXPECT_EQ(Ok("up 270 330")["hit"], "Button_Back");
    EXPECT_EQ(backClicks, 1);

    // Pad spans pixels 20..520 across, 55..205 down. Half a second is 30 moves at 1/60 s.
    j = Ok("drag 100 130 400 130 0.5");
    EXPECT_EQ(j["hit"], "Pad");
    EXPECT_EQ(j["frames"], 32);  // down, 30 moves, up
    EXPECT_EQ(probe->begins, 1);
    EXPECT_EQ(probe->ends, 1);
    ASSERT_FALSE(probe->drags.empty());
    // The script gives pixels and the probe gets layout units: x is (400 - 270) / 0.5 = 260, and y
    // is (480 - 130) / 0.5 = 700 because pixel rows count downwards. The tolerance allows for
    // float rounding.
    EXPECT_NEAR(probe->drags.back().x, (400 - 270) / 0.5f, 1e-3);  // the last move lands on the end
    EXPECT_NEAR(probe->drags.back().y, 700, 1e-3);
}

TEST_F(ScriptDriverTest, KeysPauseAndAcceleration) {
    std::vector<std::string> keys;
    std::vector<bool> pauses;
    e.onKey.Subscribe(this, [&](std::string k) { keys.push_back(std::move(k)); });
    e.onPause.Subscribe(this, [&](bool p) { pauses.push_back(p); });
    // Arrow keys go to the selected object, so Pad has to be selected before key left can reach
    // the probe.
    e.Ui().Select(e.Find("Pad"));

    EXPECT_EQ(Ok("key left")["navigation"], true);
    Ok("key F11");
    EXPECT_EQ(probe->moves, std::vector<MoveDirection>{MoveDirection::Left});
    // Only F11 is in the list: the arrow key was used for navigation and was not passed on to
    // onKey as well.
    EXPECT_EQ(keys, std::vector<std::string>{"F11"});

    Ok("pause");
    Ok("resume");
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    Ok("accel 0.5 -1 0");
    EXPECT_EQ(e.GetInput().Acceleration(), (Vec3{0.5f, -1, 0}));
}

TEST_F(ScriptDriverTest, TreeListsLoadedScenesWithTheirObjects) {
    Json j = Ok("tree");
    // These size checks are ASSERTs because the lines after them index into the arrays, and
    // reading past the end of a const Json array is undefined.
    ASSERT_GE(j["scenes"].size(), 1u);
    const Json& scene = j["scenes"][0];
    EXPECT_EQ(scene["name"], "Scene_Test");
    ASSERT_EQ(scene["objects"].size(), 2u);  // Canvas and Needle
    const Json& canvas = scene["objects"][0];
    EXPECT_EQ(canvas["name"], "Canvas");
    // Points into j, so it holds only while j is alive and unchanged. The search goes by name, so
    // adding more children to the canvas does not break the test.
    const Json* rate = nullptr;
    for (const Json& child : canvas["children"])
        if (child["name"] == "PopUp_Rate") rate = &child;
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ((*rate)["active"], false);
    EXPECT_EQ((*rate)["children"][0]["name"], "GO_Content");
}

TEST_F(ScriptDriverTest, ScreenshotGoesToTheHook) {
    EXPECT_EQ(Ok("screenshot out/main.png")["file"], "out/main.png");
    EXPECT_EQ(shots, std::vector<std::string>{"out/main.png"});
    EXPECT_EQ(ErrorOf("screenshot out/main.jpg"), "FILE must end in .png");

    // Default hooks have no screenshot function, so the command has to answer with an error
    // instead of calling an empty one.
    ScriptDriver blind(e, {});
    Json j = Json::parse(blind.Execute("screenshot a.png"));
    EXPECT_EQ(j["error"], "this run cannot take screenshots");
}

TEST_F(ScriptDriverTest, BadLinesAnswerAnErrorAndTheSessionGoesOn) {
    struct Case {
        std::string line;
        std::string cmd;
        std::string error;  // a part of the message
    };
    // These are std::string and not const char* because one line contains a zero byte and needs
    // its length given. That byte counts as part of the word, so frames followed by it is an
    // unknown command. An overlong line is echoed as its first 32 characters and three dots, which
    // keeps the answer short.
    const std::vector<Case> cases{
        {"jump 3", "jump", "unknown command jump (commands: frames, wait,"},
        {"Frames 3", "Frames", "unknown command"},  // names are exact
        {"frames", "frames", "usage: frames N"},
        {"frames 1 2", "frames", "usage: frames N"},
        {"frames x", "frames", "N must be a whole number from 1 to 1000000"},
        {"frames 0", "frames", "N must be"},
        {"frames 1e3", "frames", "N must be"},
        {"frames 99999999999999999999999", "frames", "N must be"},
        {"wait -1", "wait", "SECONDS must be a number from 0 to 3600"},
        {"wait nan", "wait", "SECONDS must be"},
        {"wait 1e999", "wait", "SECONDS must be"},
        {"clock 0x10", "clock", "argument 1 (0x10) is not a number"},
        {"clock +1e11", "clock", "is not a number from"},
        {"down 10", "down", "usage: down X Y"},
        {"move 1 inf", "move", "argument 2 (inf) is not a number"},
        {"drag 0 0 10 10 -1", "drag", "SECONDS must be a number from 0 to 60"},
        {"accel 1 2", "accel", "usage: accel X Y Z"},
        {"accel 1 2 1000", "accel", "argument 3 (1000)"},
        {"get", "get", "usage: get NAME"},
        {"get \"unclosed", "get", "a quoted word is not closed"},
        {"get Label/", "get", "must not be empty or start or end with '/'"},
        {"tap Canvas/PopUp_Suggest", "tap", ""},  // a rectangle: fine, the negative cases follow
        {"tap Nowhere", "tap", "no object named Nowhere"},
        {"key \x01", "key", "NAME must be a key name"},
        {"screenshot", "screenshot", "usage: screenshot FILE.png"},
        {"expect", "expect", "usage: expect FIELD OP VALUE"},
        {"expect ok ?? 1", "expect", "unknown comparison ??"},
        {"expect cmd == DetectorMain", "expect", "is not JSON"},
        {"fails quit", "fails", "fails takes a command other than fails or quit"},
        {"fails frames 1", "fails", "expected frames to fail, but it succeeded"},
        {std::string(5000, 'x'), std::string(32, 'x') + "...", "the line is longer than 4096 bytes"},
        {"\xff\xfe garbage", "\xef\xbf\xbd\xef\xbf\xbd", "unknown command"},  // not UTF-8: replaced, still JSON
        {std::string("frames\0 1", 9), std::string("frames\0", 7), "unknown command"},
    };
    for (const Case& c : cases) {
        Json j = Do(c.line);
        // An empty error marks a line that must succeed, and the remaining checks do not apply to
        // it.
        if (c.error.empty()) {
            EXPECT_EQ(j["ok"], true) << j.dump();
            continue;
        }
        EXPECT_EQ(j["ok"], false) << c.line;
        EXPECT_EQ(j["cmd"], c.cmd) << c.line;
        EXPECT_NE(j.value("error", std::string()).find(c.error), std::string::npos) << c.line << " -> " << j.dump();
    }
    // The same driver has just refused the bad lines above and must still run a good one. The
    // refused "fails quit" must not have asked it to quit either.
    EXPECT_EQ(Ok("frames 1")["frames"], 1);
    EXPECT_FALSE(driver.QuitRequested());
}

TEST_F(ScriptDriverTest, RunAnswersEachCommandLineUntilQuit) {
    std::istringstream in(
        "\xEF\xBB\xBF# a demo\r\n"
        "\n"
        "   # indented comment\n"
        "frames 2\r\n"
        "get Nowhere\n"
        "press Click_Back\n"
        "quit\n"
        "press Click_Back\n");
    std::ostringstream out;
    // The byte order mark, the carriage returns, the blank line and the comments produce no
    // answer, so eight lines give four. The result is 0 even though get Nowhere failed: a failed
    // command does not change what Run returns.
    EXPECT_EQ(driver.Run(in, out), 0);
    EXPECT_TRUE(driver.QuitRequested());
    std::istringstream lines(out.str());
    std::vector<Json> answers;
    for (std::string l; std::getline(lines, l);) answers.push_back(Json::parse(l));
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0]["cmd"], "frames");
    EXPECT_EQ(answers[1]["ok"], false);
    EXPECT_EQ(answers[2]["clicked"], true);
    EXPECT_EQ(answers[3]["cmd"], "quit");
    EXPECT_EQ(backClicks, 1) << "nothing after quit runs";
}

TEST_F(ScriptDriverTest, ALastLineWithoutNewlineRunsAndOverlongLinesAreRefused) {
    // The long line must give exactly one error, with its remainder dropped and not run as further
    // commands. The second line ends with the input instead of a newline and still has to run;
    // there is no quit, so Run stops at the end of the stream.
    std::istringstream in(std::string(100000, 'y') + "\nframes 1");
    std::ostringstream out;
    driver.Run(in, out);
    std::istringstream lines(out.str());
    std::vector<Json> answers;
    for (std::string l; std::getline(lines, l);) answers.push_back(Json::parse(l));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["error"], "the line is longer than 4096 bytes");
    EXPECT_EQ(answers[1]["ok"], true);
}

}  // namespace
}  // namespace ecto
