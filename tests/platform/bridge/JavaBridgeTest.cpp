// The Java bridge itself: what it records, what it refuses (unknown classes, methods and
// objects, stale handles), and how messages from the Java side reach a scene object.
#include "platform/bridge/JavaBridge.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/bridge/BridgeMessageTarget.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

using nlohmann::json;

class Listener : public Component, public BridgeMessageTarget {
public:
    std::vector<std::string> got;
    bool ReceiveBridgeMessage(std::string_view method, const std::string& value) override {
        if (method != "CallBackTrace") return false;
        got.push_back(value);
        return true;
    }
};

class JavaBridgeTest : public ::testing::Test {
protected:
    test::TestEngine t;
    Engine& e = t.engine;
    JavaBridge& jb = JavaBridge::Of(e);
    void SetUp() override { e.Recorder().SetEnabled(true); }
    std::vector<json> Bridge() { return test::TakeEvents(e, "bridge"); }
};

TEST_F(JavaBridgeTest, OneBridgePerEngineAndAFreshOneForTheNextEngine) {
    EXPECT_EQ(&JavaBridge::Of(e), &jb);
    jb.DefineStatic("x.Only", "here", [](std::span<const JavaValue>) { return JavaValue{"yes"}; });
    test::TestEngine other;
    EXPECT_NE(&JavaBridge::Of(other.engine), &jb);
    EXPECT_EQ(JavaBridge::Of(other.engine).CallStatic("x.Only", "here").Text(), "");
}

TEST_F(JavaBridgeTest, AStaticCallIsRecordedWithItsArgumentsAndReachesItsMethod) {
    std::vector<std::string> seen;
    jb.DefineStatic("x.Greeter", "Greet", [&](std::span<const JavaValue> args) {
        for (auto& a : args) seen.push_back(a.Text());
        return JavaValue{"hello"};
    });
    EXPECT_EQ(jb.CallStatic("x.Greeter", "Greet", {"a \"b\"", ""}).Text(), "hello");
    EXPECT_EQ(seen, (std::vector<std::string>{"a \"b\"", ""}));
    EXPECT_EQ(Bridge(), std::vector<json>{json::parse(
                            R"({"type":"bridge","class":"x.Greeter","method":"Greet","args":["a \"b\"",""]})")});
}

TEST_F(JavaBridgeTest, UnknownClassesMethodsAndObjectsAreOneLogLineAndARecordEach) {
    jb.DefineStatic("x.Known", "Static", [](std::span<const JavaValue>) { return JavaValue{"s"}; });
    const JavaObject obj = jb.NewObject("x.Known");
    const JavaObject gone = jb.NewObject("x.Known");
    jb.DeleteObject(gone);
    const JavaObject reused = jb.NewObject("x.Other");  // takes the freed slot
    ASSERT_EQ(reused.index, gone.index);
    struct Case {
        std::function<JavaValue()> call;
        std::string log;
    } cases[] = {
        {[&] { return jb.CallStatic("x.Nowhere", "Run", {"1"}); },
         "Java bridge: no class x.Nowhere (call to Run dropped)"},
        {[&] { return jb.CallStatic("x.Known", "Missing"); }, "Java bridge: x.Known has no static method Missing"},
        {[&] { return jb.Call(obj, "Static"); }, "Java bridge: x.Known has no method Static"},
        {[&] { return jb.Call({}, "Any"); }, "Java bridge: call to Any on a null object dropped"},
        // The old handle must not reach the object now living in its slot.
        {[&] { return jb.Call(gone, "Any"); }, "Java bridge: call to Any on an object that is gone dropped"},
    };
    for (auto& c : cases) {
        e.GetLog().TakeLines();
        const JavaValue v = c.call();
        EXPECT_EQ(v.Text(), "");
        EXPECT_FALSE(v.IsObject());
        EXPECT_EQ(e.GetLog().TakeLines(), std::vector<std::string>{c.log});
        EXPECT_EQ(Bridge().size(), 1u) << c.log;
    }
}

TEST_F(JavaBridgeTest, ObjectArgumentsAndCallsOnObjectsNameTheirClass) {
    JavaObject self;
    jb.DefineMethod("x.Thing", "Use", [&](JavaObject s, std::span<const JavaValue> args) {
        self = s;
        return args.empty() ? JavaValue{} : JavaValue{args[0].Object()};
    });
    const JavaObject a = jb.NewObject("x.Thing"), b = jb.NewObject("x.Part");
    EXPECT_EQ(jb.Call(a, "Use", {b}).Object(), b);
    EXPECT_EQ(self, a);
    auto rec = Bridge();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0]["class"], "x.Thing");
    EXPECT_EQ(rec[0]["object"], a.index);
    EXPECT_EQ(rec[0]["args"][0], "<x.Part #" + std::to_string(b.index) + ">");
}

TEST_F(JavaBridgeTest, AMessageArrivesOnTheNextFrameAtEveryReceiverOfTheNamedObject) {
    SceneObject& o = e.CreateObject("Receiver");
    Listener& first = o.Add<Listener>();
    Listener& second = o.Add<Listener>();
    t.Frames(1);
    jb.SendMessage("Receiver", "CallBackTrace", "hi");
    EXPECT_TRUE(e.HasPendingAsync());
    EXPECT_TRUE(first.got.empty());  // the Java side answers later, never inside the call
    t.Frames(1);
    EXPECT_EQ(first.got, std::vector<std::string>{"hi"});
    EXPECT_EQ(second.got, std::vector<std::string>{"hi"});
    EXPECT_EQ(
        Bridge(),
        std::vector<json>{json::parse(R"({"type":"bridge","to":"Receiver","message":"CallBackTrace","args":["hi"]})")});
}

TEST_F(JavaBridgeTest, AMessageToAMissingObjectOrWithNoHandlerIsLoggedAndDropped) {
    e.CreateObject("Receiver").Add<Listener>();
    t.Frames(1);
    e.GetLog().TakeLines();
    jb.SendMessage("Nobody", "CallBackTrace", "x");
    jb.SendMessage("Receiver", "CallBackWeather", "rain");
    t.Frames(1);
    EXPECT_EQ(e.GetLog().TakeLines(),
              (std::vector<std::string>{"Java bridge: message CallBackTrace dropped: no object named Nobody",
                                        "Java bridge: message CallBackWeather to Receiver has no receiver"}));
    EXPECT_FALSE(e.HasPendingAsync());
}

}  // namespace
}  // namespace ecto
