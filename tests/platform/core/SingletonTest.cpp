/*
 * Covers two ways components find each other: a registry holding one instance per type, and an
 * action that calls its subscribers. The first instance to register stays until it is destroyed,
 * and a later one loses its own object. Action subscribers are keyed by a plain address or by a
 * component, and a component's subscription ends with its object.
 */
#include "platform/core/Singleton.h"

#include <gtest/gtest.h>

#include "platform/core/Action.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

class ManagerThing : public Component {
public:
    bool ranCreation = false;
    void OnCreate() override {
        // Register returns false for a duplicate, so returning here keeps its creation work from
        // running.
        if (!Singleton<ManagerThing>::Register(*this)) return;
        ranCreation = true;
    }
};

TEST(SingletonTest, ALaterInstanceDestroysItsOwnObject) {
    test::TestEngine t;
    ManagerThing& first = t.engine.CreateObject("First").Add<ManagerThing>();
    ManagerThing& second = t.engine.CreateObject("Second").Add<ManagerThing>();
    EXPECT_EQ(Singleton<ManagerThing>::Get(), &first);
    EXPECT_TRUE(first.ranCreation);
    EXPECT_FALSE(second.ranCreation);
    t.Frames(1);
    EXPECT_EQ(t.engine.Find("Second"), nullptr);
    EXPECT_NE(t.engine.Find("First"), nullptr);

    // Once the registered one is gone, the next one registers.
    t.engine.Destroy(first.Object());
    t.Frames(1);
    EXPECT_EQ(Singleton<ManagerThing>::Get(), nullptr);
    ManagerThing& third = t.engine.CreateObject("Third").Add<ManagerThing>();
    EXPECT_EQ(Singleton<ManagerThing>::Get(), &third);
}

class Listener : public Component {
public:
    int calls = 0;
};

TEST(ActionTest, SubscribersComeAndGo) {
    test::TestEngine t;
    Action<std::string> action;
    std::vector<std::string> got;
    int key = 0;
    action.Subscribe(&key, [&](std::string s) { got.push_back("a:" + s); });
    Listener& l = t.engine.CreateObject("L").Add<Listener>();
    action.Subscribe(
        l, [&l](std::string) { ++l.calls; }, "Trigger_Listen");
    // The name given at subscription is what HasHandler looks up.
    EXPECT_TRUE(action.HasHandler("Trigger_Listen"));
    action.Invoke("Rate");
    action.Unsubscribe(&key);
    action.Invoke("Share");
    EXPECT_EQ(got, (std::vector<std::string>{"a:Rate"}));
    // The component heard both Rate and Share, while the keyed handler was removed between the
    // two.
    EXPECT_EQ(l.calls, 2);

    // A destroyed subscriber is never called, and drops out.
    t.engine.Destroy(l.Object());
    t.Frames(1);
    action.Invoke("GoToShop");
    EXPECT_EQ(action.Count(), 0u);

    // A handler that unsubscribes itself mid-call does not disturb this round.
    int n = 0;
    // In the first round both handlers add one, making 2, though this one removes itself on the
    // way. In the second round just the other is left, making 3.
    action.Subscribe(&n, [&](std::string) {
        ++n;
        action.Unsubscribe(&n);
    });
    action.Subscribe(&got, [&](std::string) { ++n; });
    action.Invoke("x");
    EXPECT_EQ(n, 2);
    action.Invoke("x");
    EXPECT_EQ(n, 3);
}

}  // namespace
}  // namespace ecto
