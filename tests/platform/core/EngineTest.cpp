/*
 * Drives an engine frame by frame and checks the order of component lifecycle calls, scene loading
 * and unloading, deferred destruction, hierarchy, cloning, rect placement, seeded random ranges
 * and the screen-awake wish. Journal components append a line per lifecycle call to a vector the
 * fixture owns, and the tests compare positions in it. LoadAdditive and Unload hand back an
 * operation at once, whose outcome is checked after frames have been stepped. Time moves when a
 * test calls Step or Frames, so a check between two such calls sees one definite moment.
 */
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Template.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

// Writes each lifecycle step into a shared journal.
class Journal : public Component {
public:
    explicit Journal(std::vector<std::string>& j) : _j(j) {}
    void OnCreate() override { _j.push_back("create " + Object().Name()); }
    void OnFirstFrame() override { _j.push_back("first " + Object().Name()); }
    void OnFrame() override { _j.push_back("frame " + Object().Name()); }
    void OnDestroyed() override { _j.push_back("destroyed " + Object().Name()); }

private:
    // Held by reference, so the vector has to outlive the component, including the destroyed line
    // written during teardown.
    std::vector<std::string>& _j;
};

struct EngineTest : ::testing::Test {
    std::vector<std::string> j;  // outlives the engine, whose teardown still writes to it
    test::TestEngine t;
    // Refers into t, so it must stay declared after it: members are initialized in declaration
    // order.
    Engine& e = t.engine;
    // Position of the first matching line, or SIZE_MAX when there is none. A missing line
    // therefore compares as later than any real one, and EXPECT_LT fails if its left-hand line was
    // never written.
    size_t IndexOf(const std::string& s) {
        auto it = std::find(j.begin(), j.end(), s);
        return it == j.end() ? SIZE_MAX : static_cast<size_t>(it - j.begin());
    }
};

TEST_F(EngineTest, EveryCreationStepOfASceneBeforeAnyFirstFrame) {
    e.Scenes().Register("Scene_A", [&](SceneBuild& b) {
        SceneObject& a = b.Create("A");
        a.Add<Journal>(j);
        SceneObject& hidden = b.Create("Hidden", &a);
        hidden.Add<Journal>(j);
        // Switched off after the journal was added, yet no create line appears: creation waits
        // until the builder has returned, which is also why "built" is the first entry.
        hidden.SetActive(false);
        b.Create("B").Add<Journal>(j);
        j.push_back("built");
    });
    auto op = e.Scenes().LoadAdditive("Scene_A");
    // The call merely queues the load; the builder runs in the next step.
    EXPECT_FALSE(op->IsDone());
    e.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->scene.Valid());
    e.Step();
    EXPECT_EQ(IndexOf("built"), 0u);
    EXPECT_LT(IndexOf("create B"), IndexOf("first A"));
    EXPECT_LT(IndexOf("first A"), IndexOf("frame A"));
    EXPECT_EQ(IndexOf("create Hidden"), SIZE_MAX);  // inactive: not created yet

    // Activation runs the overdue OnCreate at once, without a step, while OnFirstFrame waits for
    // the next frame.
    e.Find("Hidden")->SetActive(true);
    EXPECT_NE(IndexOf("create Hidden"), SIZE_MAX);
    e.Step();
    EXPECT_NE(IndexOf("first Hidden"), SIZE_MAX);
}

TEST_F(EngineTest, LoadingAnUnknownSceneLogsAndCompletesEmpty) {
    auto op = e.Scenes().LoadAdditive("Scene_Nowhere");
    t.Frames(2);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->scene.Valid());
    ASSERT_FALSE(e.GetLog().Lines().empty());
    EXPECT_NE(e.GetLog().Lines().back().find("Scene_Nowhere"), std::string::npos);
}

TEST_F(EngineTest, ALoadWaitsForItsScenesFilesAndReportsHowMuchHasArrived) {
    e.Scenes().Register("Scene_Skin", [&](SceneBuild& b) { b.Create("Scene_Skin"); });
    e.Scenes().Register("Scene_Plain", [&](SceneBuild& b) { b.Create("Scene_Plain"); });
    float arrived = 0;
    std::vector<std::string> asked;
    // The gate answers with the fraction of the scene's files that has arrived, or a negative
    // number for a scene that has none to wait for. It reads arrived by reference, so the test
    // moves the load along by changing that variable between frames.
    e.Scenes().SetContentGate([&](const std::string& scene) {
        asked.push_back(scene);
        return scene == "Scene_Skin" ? arrived : -1.0f;
    });
    auto skin = e.Scenes().LoadAdditive("Scene_Skin");
    auto plain = e.Scenes().LoadAdditive("Scene_Plain");
    auto unknown = e.Scenes().LoadAdditive("Scene_Nowhere");
    t.Frames(2);
    // A scene without files of its own, and an unknown one, complete as ever.
    EXPECT_TRUE(plain->IsDone());
    EXPECT_EQ(plain->progress, -1);
    EXPECT_TRUE(unknown->IsDone());
    EXPECT_FALSE(skin->IsDone());
    // While the gate reports less than 1 the builder has not run, so no object of the scene can be
    // found.
    EXPECT_EQ(e.Find("Scene_Skin"), nullptr);
    arrived = 0.5f;
    t.Frames(1);
    EXPECT_FALSE(skin->IsDone());
    EXPECT_EQ(skin->progress, 0.5f);
    arrived = 1;
    t.Frames(1);
    EXPECT_TRUE(skin->IsDone());
    EXPECT_EQ(skin->progress, 1);
    EXPECT_NE(e.Find("Scene_Skin"), nullptr);
    // An unregistered name is settled without consulting the gate.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "Scene_Nowhere"), 0);
}

// Destroys another object from its update.
class Killer : public Component {
public:
    Ref<SceneObject> victim;
    void OnFrame() override {
        if (victim) GetEngine().Destroy(*victim);
    }
};

TEST_F(EngineTest, DestroyDuringAnotherUpdateIsDeferredToFrameEnd) {
    SceneObject& k = e.CreateObject("Killer");
    SceneObject& v = e.CreateObject("Victim");
    // The child gets its journal before the parent does, but the destroyed lines come child first
    // because the hierarchy decides that order.
    e.CreateObject("VictimChild", &v).Add<Journal>(j);
    v.Add<Journal>(j);
    k.Add<Killer>().victim = &v;
    Ref<SceneObject> weak = &v;
    e.Step();
    // Killer runs first and queues the victim, which still gets this frame's update.
    EXPECT_NE(IndexOf("frame Victim"), SIZE_MAX);
    EXPECT_LT(IndexOf("destroyed VictimChild"), IndexOf("destroyed Victim"));
    EXPECT_FALSE(weak.Valid());
    EXPECT_EQ(e.Find("Victim"), nullptr);
    e.Step();  // nothing left to touch
}

// A base that leaves OnFrame alone, and a component whose override calls that base's version
// (which is Component's): its per-frame work is its own, so it runs every frame, not once.
class FramelessBase : public Component {};
class CallsItsBase : public FramelessBase {
public:
    int frames = 0;
    void OnFrame() override {
        FramelessBase::OnFrame();
        ++frames;
    }
};
// Decided from the type at compile time, so what an override calls while running has no influence
// on it.
static_assert(!Component::HasOwnFrame<FramelessBase>());
static_assert(Component::HasOwnFrame<CallsItsBase>());

TEST_F(EngineTest, AnOnFrameThatCallsItsBaseRunsEveryFrame) {
    CallsItsBase& c = e.CreateObject("C").Add<CallsItsBase>();
    e.Step();
    // Taken as a baseline because the first step is only required to run OnFrame at least once;
    // after it the count must grow by exactly one per frame.
    const int first = c.frames;
    EXPECT_GE(first, 1);
    t.Frames(10);
    EXPECT_EQ(c.frames, first + 10);
}

TEST_F(EngineTest, UnloadKeepsObjectsMarkedToSurvive) {
    e.Scenes().Register("Scene_Main", [&](SceneBuild& b) {
        b.Create("Manager").KeepAcrossScenes();
        b.Create("Camera");
    });
    SceneHandle main = e.Scenes().LoadNow("Scene_Main");
    e.Scenes().Register("Scene_Skin", [&](SceneBuild& b) { b.Create("Scene_Skin").Add<Journal>(j); });
    auto load = e.Scenes().LoadAdditive("Scene_Skin");
    // The load must have finished before load->scene is passed to Unload below.
    t.Frames(2);
    ASSERT_NE(e.Find("Scene_Skin"), nullptr);
    auto unload = e.Scenes().Unload(load->scene);
    auto unloadMain = e.Scenes().Unload(main);
    t.Frames(2);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_TRUE(unloadMain->IsDone());
    EXPECT_EQ(e.Find("Scene_Skin"), nullptr);
    EXPECT_EQ(e.Find("Camera"), nullptr);
    EXPECT_NE(e.Find("Manager"), nullptr);
    EXPECT_NE(IndexOf("destroyed Scene_Skin"), SIZE_MAX);
}

TEST_F(EngineTest, ActiveInHierarchyFollowsParents) {
    SceneObject& root = e.CreateObject("Root");
    SceneObject& mid = e.CreateObject("Mid", &root);
    SceneObject& leaf = e.CreateObject("Leaf", &mid);
    leaf.Add<Journal>(j);
    t.Frames(1);
    root.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_TRUE(leaf.ActiveSelf());
    // Drops the lines from the frame in which the leaf was still active, which would otherwise
    // satisfy the search.
    j.clear();
    t.Frames(2);
    EXPECT_EQ(IndexOf("frame Leaf"), SIZE_MAX);
    root.SetActive(true);
    t.Frames(1);
    EXPECT_NE(IndexOf("frame Leaf"), SIZE_MAX);
}

TEST_F(EngineTest, SiblingOrderAndPaths) {
    SceneObject& p = e.CreateObject("Panel");
    SceneObject& a = e.CreateObject("A", &p);
    SceneObject& b = e.CreateObject("B", &p);
    e.CreateObject("Content", &b);
    // The order A, B becomes B, A, so A moves from index 0 to 1.
    a.SetAsLastSibling();
    EXPECT_EQ(p.Children().front(), &b);
    EXPECT_EQ(a.SiblingIndex(), 1);
    EXPECT_EQ(p.FindChild("B/Content")->Path(), "Panel/B/Content");
    EXPECT_EQ(p.FindChild("B/Nothing"), nullptr);
}

TEST_F(EngineTest, CloneBuildsAFreshCopyOfATemplate) {
    SceneObject& templ = e.CreateObject("PopUpOk");
    auto build = [&](SceneObject& root) {
        e.CreateObject("Text_Message", &root);
        root.Add<Journal>(j);
    };
    templ.Add<Template>(build);
    // Fills the original by hand with the same builder that Clone runs on the new root, so both
    // have their own Text_Message.
    build(templ);
    // The builder never sets a position, so finding it on the copy shows that Clone carries it
    // over.
    templ.transform.SetLocalPosition({5, 6});
    SceneObject& parent = e.CreateObject("Canvas");
    SceneObject& copy = e.Clone(templ, &parent);
    EXPECT_EQ(copy.Name(), "PopUpOk");
    EXPECT_NE(copy.FindChild("Text_Message"), templ.FindChild("Text_Message"));
    EXPECT_EQ(copy.transform.LocalPosition(), (Vec2{5, 6}));
    EXPECT_NE(copy.Get<Journal>(), nullptr);
    EXPECT_EQ(copy.Parent(), &parent);
}

TEST_F(EngineTest, RectPlacementFollowsAnchorsAndPivot) {
    SceneObject& canvas = e.CreateObject("Canvas");
    canvas.transform.MakeRect({});
    // The root is centred on the origin with y upwards: x runs from -540 to 540 and y from -960 to
    // 960.
    canvas.transform.SetRootSize({1080, 1920});
    SceneObject& corner = e.CreateObject("Corner", &canvas);
    // Top-left anchored, pivot at its own top-left, 20 units in from each edge.
    corner.transform.MakeRect({.anchorMin = {0, 1},
                               .anchorMax = {0, 1},
                               .pivot = {0, 1},
                               .anchoredPosition = {20, -20},
                               .sizeDelta = {100, 50}});
    // The anchor is the canvas corner (-540, 960); adding (20, -20) puts the pivot at (-520, 940).
    EXPECT_EQ(corner.transform.Position(), (Vec2{-520, 940}));
    SceneObject& stretch = e.CreateObject("Stretch", &canvas);
    stretch.transform.MakeRect({.anchorMin = {0, 0},
                                .anchorMax = {1, 0},
                                .pivot = {0.5f, 0},
                                .anchoredPosition = {0, 0},
                                .sizeDelta = {0, 150}});
    // sizeDelta is added to the span between the anchors: 1 * 1080 + 0 wide, 0 * 1920 + 150 high.
    EXPECT_EQ(stretch.transform.RectSize(), (Vec2{1080, 150}));
    EXPECT_EQ(stretch.transform.Position(), (Vec2{0, -960}));
}

TEST(RandomTest, RangesAndRepeatability) {
    Random a(42), b(42);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 20000; ++i) {
        int x = a.Range(1, 1000);
        // Both generators must make the same calls in the same order, or their sequences drift
        // apart.
        ASSERT_EQ(x, b.Range(1, 1000));
        ASSERT_GE(x, 1);
        ASSERT_LT(x, 1000);
        sawMin |= x == 1;
        // The integer range excludes its upper bound, so 999 is the largest value; the float check
        // below tolerates the bound itself.
        sawMaxMinusOne |= x == 999;
        float f = a.Range(-1.0f, 1.0f);
        ASSERT_EQ(f, b.Range(-1.0f, 1.0f));
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty range yields its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace ecto

namespace ecto {
namespace {

struct AwakeJournal : ScreenAwake {
    std::vector<bool> told;
    void KeepAwake(bool on) override { told.push_back(on); }
};

TEST_F(EngineTest, KeepingTheScreenAwakeIsRecordedAndToldToTheBackendOnChangesOnly) {
    e.Recorder().SetEnabled(true);
    AwakeJournal backend;
    e.KeepScreenAwake(true);
    e.KeepScreenAwake(true);
    e.SetScreenAwake(&backend);  // a backend that comes later learns the wish at once
    e.KeepScreenAwake(false);
    e.KeepScreenAwake(false);
    e.SetScreenAwake(nullptr);
    e.KeepScreenAwake(true);
    // The backend hears true on being attached and false on the change. The last true comes after
    // it was detached, so it reaches the recorder alone: two calls told, three events recorded.
    EXPECT_EQ(backend.told, (std::vector<bool>{true, false}));
    EXPECT_EQ(e.Recorder().Take(),
              (std::vector<std::string>{R"({"type":"screen_awake","on":true})", R"({"type":"screen_awake","on":false})",
                                        R"({"type":"screen_awake","on":true})"}));
}

}  // namespace
}  // namespace ecto
