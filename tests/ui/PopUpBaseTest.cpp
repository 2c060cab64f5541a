/*
 * Tests the pop-up base class and two pop-ups built on it, a loading overlay and an OK box.
 * PopUpRig builds the same small object tree for each of them, and the tests then drive Activate
 * and Hide, let time pass and check state, opacity, content visibility and button interactivity. A
 * table of starting points and events covers the state changes, including the ones that interrupt
 * a running fade. The loader tests go through its static calls, which act on the loader built by
 * the fixture.
 */
#include "ui/PopUpBase.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>

#include "platform/core/Button.h"
#include "tests/support/TestEngine.h"
#include "ui/PopUpLoader.h"
#include "ui/PopUpOk.h"

namespace ecto {
namespace {

using S = POPUP_STATE;

// A pop-up with the wiring every scene gives one: content, its opacity group and a button.
template <class T>
struct PopUpRig {
    T* popUp = nullptr;
    SceneObject* content = nullptr;
    OpacityGroup* group = nullptr;
    Button* button = nullptr;

    // Nests root, content, opacity group and button in that order. Content is what gets switched
    // on and off, the group carries the alpha that fades, and the button is the one entry in the
    // pop-up's list.
    explicit PopUpRig(Engine& e, const std::string& name = "PopUp") {
        SceneObject& root = e.CreateObject(name);
        root.SetActive(false);  // wired before its creation step, as a scene does
        popUp = &root.Add<T>();
        content = &e.CreateObject("GO_Content", &root);
        group = &e.CreateObject("CG_Content", content).Add<OpacityGroup>();
        button = &e.CreateObject("Button_Close", &group->Object()).Add<Button>();
        popUp->GO_Content = content;
        popUp->CG_Content = group;
        popUp->AddButtonToList(button->Object());
        root.SetActive(true);
    }
};

class PopUpTest : public ::testing::Test {
protected:
    test::TestEngine t;
    Engine& e = t.engine;
    // Members are initialised in the order they are declared: the rig needs the engine, and p is
    // bound to the pop-up the rig has made.
    PopUpRig<PopUpBase> rig{e};
    PopUpBase& p = *rig.popUp;
    void SetUp() override { t.Frames(1); }  // frame 1 has no time before it
    void Fade() { t.Seconds(PopUpBase::kFadeSeconds); }
};

TEST_F(PopUpTest, StartsHiddenAndPassive) {
    EXPECT_EQ(p.popUpState, S::PASSIVE);
    EXPECT_FALSE(rig.content->ActiveSelf());
}

// The state table, row by row: how the pop-up got where it is, the event, the state at once
// and once every fade has run out.
struct Row {
    // Also becomes part of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Brings the pop-up to its starting point; it gets the engine too because one of them has to
    // let frames pass.
    std::function<void(PopUpBase&, test::TestEngine&)> from;
    std::function<void(PopUpBase&)> event;
    // The state directly after the event, and the state half a second later.
    S now, settled;
    bool shownAfter;
};
// Prints the row's name on a failure, as the std::function members have no readable form.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

void FadingIn(PopUpBase& p, test::TestEngine&) { p.Activate(true); }
void Active(PopUpBase& p, test::TestEngine&) { p.Activate(false); }
void Passive(PopUpBase&, test::TestEngine&) {}
// Activation without animation is complete at once, so the fade-out can begin with no frame in
// between. The state stays ACTIVE while it runs.
void FadingOutFromActive(PopUpBase& p, test::TestEngine&) {
    p.Activate(false);
    p.Hide(true);
}
void FadingOutFromFadingIn(PopUpBase& p, test::TestEngine& t) {
    p.Activate(true);
    // Two of the six fade-in frames pass, so the fade-out begins from a partly visible group.
    t.Frames(2);
    p.Hide(true);
}

// PopUpTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class PopUpTableTest : public PopUpTest, public ::testing::WithParamInterface<Row> {};

TEST_P(PopUpTableTest, StateFollowsTheTable) {
    const Row& row = GetParam();
    rig.button->interactable = false;  // as a previous Hide leaves it
    row.from(p, t);
    row.event(p);
    EXPECT_EQ(p.popUpState, row.now);
    // Five times the tenth of a second that a fade takes, so any fade started by the row has
    // ended.
    t.Seconds(0.5);
    EXPECT_EQ(p.popUpState, row.settled);
    EXPECT_EQ(rig.content->ActiveSelf(), row.shownAfter);
    if (row.shownAfter) {
        EXPECT_FLOAT_EQ(rig.group->alpha, 1);
    }
    // Holds for each row: buttons end up enabled only when the pop-up settles as ACTIVE, and rows
    // that end PASSIVE must leave them disabled even after an earlier activation.
    EXPECT_EQ(rig.button->interactable, row.settled == S::ACTIVE);
}

auto ActivateAnim = [](PopUpBase& p) { p.Activate(true); };
auto ActivateNow = [](PopUpBase& p) { p.Activate(false); };
auto HideAnim = [](PopUpBase& p) { p.Hide(true); };
auto HideNow = [](PopUpBase& p) { p.Hide(false); };

INSTANTIATE_TEST_SUITE_P(
    Rows, PopUpTableTest,
    ::testing::Values(
        Row{"PassiveActivateAnim", Passive, ActivateAnim, S::IN_PROCESS, S::ACTIVE, true},
        Row{"PassiveActivateNow", Passive, ActivateNow, S::ACTIVE, S::ACTIVE, true},
        Row{"FadingInActivateAnim", FadingIn, ActivateAnim, S::IN_PROCESS, S::ACTIVE, true},
        Row{"FadingInActivateNow", FadingIn, ActivateNow, S::ACTIVE, S::ACTIVE, true},
        Row{"ActiveActivate", Active, ActivateAnim, S::ACTIVE, S::ACTIVE, true},
        Row{"ActiveHideAnim", Active, HideAnim, S::ACTIVE, S::PASSIVE, false},
        Row{"FadingInHideAnim", FadingIn, HideAnim, S::IN_PROCESS, S::PASSIVE, false},
        Row{"ActiveHideNow", Active, HideNow, S::PASSIVE, S::PASSIVE, false},
        Row{"FadingInHideNow", FadingIn, HideNow, S::PASSIVE, S::PASSIVE, false},
        Row{"PassiveHide", Passive, HideAnim, S::PASSIVE, S::PASSIVE, false},
        // A fade-out keeps the state it began from: from ACTIVE, Activate does nothing...
        Row{"FadingOutFromActiveActivate", FadingOutFromActive, ActivateAnim, S::ACTIVE, S::PASSIVE, false},
        // ...from IN_PROCESS, it starts a new fade-in.
        Row{"FadingOutFromFadingInActivate", FadingOutFromFadingIn, ActivateAnim, S::IN_PROCESS, S::ACTIVE, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopUpTest, FadeInTakesATenthOfASecondAndEnablesTheButtonsAtTheEnd) {
    p.Hide(false);
    rig.button->interactable = false;  // as the last Hide leaves it
    p.Activate(true);
    // An animated activation puts the alpha at 0 immediately, before any frame has run.
    EXPECT_FLOAT_EQ(rig.group->alpha, 0);
    t.Frames(5);
    EXPECT_EQ(p.popUpState, S::IN_PROCESS);
    EXPECT_FALSE(rig.button->interactable);
    EXPECT_GT(rig.group->alpha, 0.5f);
    t.Frames(1);  // 6 frames of 1/60 s
    EXPECT_EQ(p.popUpState, S::ACTIVE);
    EXPECT_TRUE(rig.button->interactable);
}

TEST_F(PopUpTest, HideDuringFadeInFadesOutFromWhereItWasAndNeverEnablesTheButtons) {
    rig.button->interactable = false;
    p.Activate(true);
    t.Frames(3);
    // Halfway through the six frames. The fade-out must continue from this value, so one frame
    // later the alpha lies between 0 and it; a jump to full opacity first would fail.
    float reached = rig.group->alpha;
    p.Hide(true);
    t.Frames(1);
    EXPECT_LT(rig.group->alpha, reached);
    EXPECT_GT(rig.group->alpha, 0);
    Fade();
    EXPECT_EQ(p.popUpState, S::PASSIVE);
    // Only a finished fade-in enables the buttons, and this one was cut short.
    EXPECT_FALSE(rig.button->interactable);
    EXPECT_FALSE(rig.content->ActiveSelf());
}

TEST_F(PopUpTest, AddButtonToListIgnoresObjectsWithoutAButton) {
    p.AddButtonToList(e.CreateObject("Label"));
    // The one entry is the button added by the rig; the label added nothing.
    EXPECT_EQ(p.arrayButtons.size(), 1u);
    p.EnableButtons(false);
    EXPECT_FALSE(rig.button->interactable);
}

// ---- the loading overlay ----------------------------------------------------------------------

class LoaderTest : public ::testing::Test {
protected:
    test::TestEngine t;
    Engine& e = t.engine;
    PopUpRig<PopUpLoader> rig{e, "PopUpLoader"};
    PopUpLoader& loader = *rig.popUp;
    // Declared after the rig because its parent is looked up through the rig's group; that parent
    // is the content object.
    Text& text = e.CreateObject("Text_Message", rig.group->Object().Parent()).Add<Text>();
    SceneObject& dots = e.CreateObject("LoaderDots", rig.content);
    void SetUp() override {
        loader.Text_Message = &text;
        loader.LoaderDots = &dots;
        t.Frames(1);
    }
};

TEST_F(LoaderTest, MessageWhileShownKeepsTheOldTextAndDotsButMessageAndHideReplacesIt) {
    PopUpLoader::Message("Loading", true);
    t.Seconds(0.2);
    // The overlay is fully shown by now, so neither the new text nor the request for no dots takes
    // effect.
    PopUpLoader::Message("Other", false);
    EXPECT_EQ(text.text, "Loading");
    EXPECT_TRUE(dots.ActiveSelf());
    // Unlike Message, this replaces the text of a shown overlay, but the dots stay as they were.
    PopUpLoader::MessageAndHide("Done", 1);
    EXPECT_EQ(text.text, "Done");
    EXPECT_TRUE(dots.ActiveSelf());
}

TEST_F(LoaderTest, MessageAndHideRemovesItOnTimeEvenAfterALaterMessage) {
    PopUpLoader::MessageAndHide("Saved", 1.2f);
    t.Seconds(0.5);
    // Neither this hide nor the next message cancels the timer that is already running.
    loader.Hide(false);
    PopUpLoader::Message("Loading", true);  // shows it again before the timer runs out
    // 1.15 s after MessageAndHide, just short of its 1.2 s.
    t.Seconds(0.65);
    EXPECT_NE(loader.popUpState, S::PASSIVE);
    // These 0.05 s are half a fade, so content that is already inactive shows that no fade was
    // used.
    t.Seconds(0.05);  // 1.2 s after MessageAndHide: gone at once, without a fade
    EXPECT_EQ(loader.popUpState, S::PASSIVE);
    EXPECT_FALSE(rig.content->ActiveSelf());
}

TEST_F(LoaderTest, HideSLeavesAShownLoaderButRemovesOneStillFadingIn) {
    PopUpLoader::Message("Loading", true);
    t.Seconds(0.2);
    PopUpLoader::HideS(true);
    t.Seconds(0.2);
    EXPECT_EQ(loader.popUpState, S::ACTIVE);

    // Hides at once, so the next Message starts a new fade-in and HideS meets the overlay while
    // still IN_PROCESS.
    loader.Hide(false);
    PopUpLoader::Message("Loading", true);
    PopUpLoader::HideS(true);
    t.Seconds(0.2);
    EXPECT_EQ(loader.popUpState, S::PASSIVE);
}

TEST_F(LoaderTest, HiddenAtOnceWhileFadingInItStaysHiddenUntilTheNextMessage) {
    PopUpLoader::Message("Loading", false);
    EXPECT_FALSE(dots.ActiveSelf());
    loader.Hide(false);
    // Longer than a fade-in: the interrupted one must not finish later and bring the overlay back.
    t.Seconds(0.3);
    EXPECT_EQ(loader.popUpState, S::PASSIVE);
    EXPECT_FALSE(rig.content->ActiveSelf());
    PopUpLoader::Message("Loading", true);
    t.Seconds(0.2);
    EXPECT_EQ(loader.popUpState, S::ACTIVE);
    EXPECT_TRUE(dots.ActiveSelf());
}

TEST(LoaderSingletonTest, StaticCallsWithoutALoaderDoNothing) {
    // No loader object is created, so the static calls find no instance.
    test::TestEngine t;
    PopUpLoader::Message("Loading", true);
    PopUpLoader::MessageAndHide("x", 1);
    PopUpLoader::HideS(false);
    EXPECT_EQ(PopUpLoader::Instance(), nullptr);
}

// ---- the OK pop-up ----------------------------------------------------------------------------

class PopUpOkTest : public ::testing::Test {
protected:
    test::TestEngine t;
    Engine& e = t.engine;
    PopUpRig<PopUpOk> rig{e, "PopUpOk"};
    PopUpOk& ok = *rig.popUp;
    Text& message = e.CreateObject("Text_Message", rig.content).Add<Text>();
    Text& caption = e.CreateObject("Text_Ok", rig.content).Add<Text>();
    void SetUp() override {
        ok.Text_Message = &message;
        ok.Text_Ok = &caption;
        t.Frames(1);
    }
};

TEST_F(PopUpOkTest, ShowsOneMessageAtATimeAndClosesOnlyOnceFullyShown) {
    int closed = 0;
    ok.callBackClosed.Subscribe(&closed, [&] { ++closed; });
    ok.ActivateWithMessage("First", "OK");
    ok.ActivateWithMessage("Second", "Fine");  // ignored: already showing
    EXPECT_EQ(message.text, "First");
    EXPECT_EQ(caption.text, "OK");
    ok.Button_Close();  // ignored during the fade-in
    EXPECT_EQ(ok.popUpState, S::IN_PROCESS);
    // Twice the fade-in time, after which the box is ACTIVE and accepts the close.
    t.Seconds(0.2);
    ok.Button_Close();
    // Closing skips the fade-out: the state is PASSIVE within the same call.
    EXPECT_EQ(ok.popUpState, S::PASSIVE);
    EXPECT_FALSE(rig.content->ActiveSelf());
    // The refused close during the fade-in must not have notified the subscriber.
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace ecto
