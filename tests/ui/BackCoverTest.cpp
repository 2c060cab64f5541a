#include "ui/BackCover.h"

#include <gtest/gtest.h>

#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

constexpr Color kBlack{0, 0, 0, 0.8f};

class BackCoverTest : public ::testing::Test {
protected:
    test::TestEngine t;
    Engine& e = t.engine;
    SceneObject& parent = e.CreateObject("Canvas");
    SceneObject& sibling = e.CreateObject("Content", &parent);
    void SetUp() override {
        parent.transform.MakeRect({});
        t.Frames(2);  // frame 1 has no time: start after an ordinary frame
    }
    Ref<BackCover> Make(float speed) { return &BackCover::Create(kBlack, parent, speed); }
};

TEST_F(BackCoverTest, FadesInBehindItsSiblingsOverAboutOneOverSpeedSeconds) {
    Ref<BackCover> cover = Make(2);  // half a second
    EXPECT_EQ(cover->Object().SiblingIndex(), 0);
    EXPECT_EQ(cover->Object().transform.Rect().anchorMax, (Vec2{1, 1}));
    EXPECT_TRUE(cover->inAction);
    t.Seconds(0.25);
    EXPECT_NEAR(cover->image->color.a, 0.4f, 0.05f);
    t.Seconds(0.3);
    EXPECT_FALSE(cover->inAction);
    EXPECT_EQ(cover->image->color, kBlack);
}

TEST_F(BackCoverTest, CreateWhileOneExistsReturnsItUnchanged) {
    Ref<BackCover> first = Make(2);
    BackCover& again = BackCover::Create({1, 0, 0, 1}, parent, 50);
    EXPECT_EQ(&again, first.Get());
    t.Seconds(1);
    EXPECT_EQ(first->image->color, kBlack);
}

TEST_F(BackCoverTest, DestroyIsIgnoredWhileFadingAndThenFadesOutAndRemovesTheCover) {
    Ref<BackCover> cover = Make(4);
    t.Frames(2);
    BackCover::Destroy();  // still fading in
    EXPECT_EQ(cover->Direction(), 1);
    t.Seconds(0.3);
    BackCover::Destroy();
    EXPECT_EQ(cover->Direction(), -1);
    t.Seconds(0.3);
    EXPECT_FALSE(cover.Valid());
    EXPECT_EQ(BackCover::Instance(), nullptr);
    EXPECT_NE(&BackCover::Create(kBlack, parent, 4), nullptr);  // a new one can be made
}

TEST_F(BackCoverTest, StartDestructionReversesTheFadeFromWhereItIs) {
    Ref<BackCover> cover = Make(1);
    t.Seconds(0.5);
    float reached = cover->LineValue();
    cover->StartDestruction();
    t.Seconds(reached * 0.5);
    ASSERT_TRUE(cover.Valid());
    EXPECT_NEAR(cover->LineValue(), reached * 0.5f, 0.03f);
    t.Seconds(reached * 0.5 + 0.05);
    EXPECT_FALSE(cover.Valid());
}

// A speed whose first frame step already reaches the end finishes the fade at once, so the
// cover shows its colour and can still be taken away.
TEST_F(BackCoverTest, AFirstStepThatReachesTheEndFinishesAtOnce) {
    t.Frames(1);
    Ref<BackCover> cover = Make(120);  // 2 per frame of 1/60 s
    EXPECT_FALSE(cover->inAction);
    EXPECT_EQ(cover->image->color, kBlack);
    BackCover::Destroy();
    t.Frames(2);
    EXPECT_FALSE(cover.Valid());
}

TEST(BackCoverFirstFrameTest, ACoverMadeInAFrameWithoutTimeStillFadesIn) {
    test::TestEngine t;
    SceneObject& parent = t.engine.CreateObject("Canvas");
    Ref<BackCover> cover = &BackCover::Create(kBlack, parent, 2);  // before the first frame: no frame time yet
    t.Seconds(0.6);
    ASSERT_TRUE(cover.Valid());
    EXPECT_FALSE(cover->inAction);
    EXPECT_EQ(cover->image->color, kBlack);
}

}  // namespace
}  // namespace ecto
