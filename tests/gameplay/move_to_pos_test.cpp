/*
 * Moves an item with MoveToPos on a real physics body and reads back its position, velocity and
 * events. A test arms the mover with Move, then steps fixed frames. The fixture counts onMoveEnd
 * and collects the shares given to onPer, so a test sees how often and with which values they
 * fired. Each case starts with the item at (1, 1), speed 5 and no move under way.
 */
#include "gameplay/move/move_to_pos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "move_scene.h"

namespace GamePlay::Func {
namespace {

using Platform::Rigidbody2D;

class MoveToPosTest : public Testing::MoveScene {
  protected:
    void SetUp() override {
        MoveScene::SetUp();
        item = Mover("item", {1, 1});
        mover = item->AddComponent<MoveToPos>([&](MoveToPos& m) {
            m.moveSpeed = 5;
            m.onMoveEnd += [this] { ++ends; };
            m.onPer += [this](float p) { pers.push_back(p); };
        });
    }
    Rigidbody2D& body() const { return *item->GetComponent<Rigidbody2D>(); }

    Platform::Entity* item = nullptr;
    MoveToPos* mover = nullptr;
    int ends = 0;
    std::vector<float> pers;
};

TEST_F(MoveToPosTest, IsIdleUntilMoveArmsIt) {
    EXPECT_TRUE(mover->isMoveEnd);
    EXPECT_EQ(mover->targetPos, glm::vec2(0));
    EXPECT_EQ(mover->body2D.get(), &body());
    Step(5);
    EXPECT_EQ(item->transform().position(), glm::vec3(1, 1, 0));
    EXPECT_TRUE(pers.empty());
}

TEST_F(MoveToPosTest, MoveSamplesTheStartAndTheDistance) {
    mover->Move({4, 5});
    EXPECT_FALSE(mover->isMoveEnd);
    EXPECT_EQ(mover->curPos, glm::vec2(1, 1));
    // The offset from (1, 1) to (4, 5) is (3, 4), whose length is exactly 5, so the distance needs
    // no tolerance.
    EXPECT_EQ(mover->dir(), glm::vec2(3, 4));
    EXPECT_EQ(mover->total, 5);
}

TEST_F(MoveToPosTest, ReachesThePointWithTheShareFallingFromOneToZero) {
    mover->Move({4, 5});
    // At 5 units per second a step covers 0.1, so the way takes about 50 steps. The rest of the 70
    // show that the end is raised just once.
    Step(70);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(mover->isMoveEnd);
    EXPECT_EQ(body().velocity(), glm::vec2(0));
    EXPECT_LE(glm::distance(glm::vec2(item->transform().position()), glm::vec2(4, 5)), 0.05f);
    // Guards the front and back reads below against an empty list.
    ASSERT_GT(pers.size(), 40u);
    EXPECT_NEAR(pers.front(), 0.98f, 1e-3f);  // one step of 0.1 units out of 5
    for (size_t i = 1; i < pers.size(); ++i) {
        EXPECT_LT(pers[i], pers[i - 1]);
    }
    EXPECT_LE(pers.back(), 0.01f);
}

TEST_F(MoveToPosTest, APointWithinFiveHundredthsEndsInTheNextFrame) {
    mover->moveSpeed = 1;
    // The 0.04 units left are more than one step at speed 1 covers (0.02), so the end must come
    // from the tolerance and not from arriving.
    mover->Move({1.04f, 1});
    Step();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(body().velocity(), glm::vec2(0));
    Step(3);
    EXPECT_EQ(ends, 1);
}

TEST_F(MoveToPosTest, AMoveToWhereItStandsEndsAtOnceWithoutNotANumber) {
    // The distance is 0 here, so a share taken as way left over total would be 0 / 0; it has to
    // come out as 0.
    mover->Move({1, 1});
    EXPECT_EQ(mover->total, 0);
    Step();
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(pers.size(), 1u);
    EXPECT_EQ(pers[0], 0);
    EXPECT_TRUE(Finite(body().velocity()));
    EXPECT_TRUE(Finite(glm::vec2(item->transform().position())));
}

TEST_F(MoveToPosTest, MoveDoesNotEnableAndStopDisables) {
    mover->setEnabled(false);
    // The move is armed while the component is off and is kept until it is enabled, when it runs
    // without a second Move.
    mover->Move({4, 5});
    Step(5);
    EXPECT_EQ(item->transform().position(), glm::vec3(1, 1, 0));
    mover->setEnabled(true);
    Step(5);
    EXPECT_GT(item->transform().position().x, 1);
    mover->Stop();
    EXPECT_TRUE(mover->isMoveEnd);
    EXPECT_FALSE(mover->enabled());
    EXPECT_EQ(body().velocity(), glm::vec2(0));
    // Stop breaks the move off without raising onMoveEnd.
    EXPECT_EQ(ends, 0);
}

TEST_F(MoveToPosTest, StandsStillAtTimeScaleZero) {
    mover->Move({4, 5});
    world.time().setTimeScale(0);
    Step(10);
    EXPECT_EQ(item->transform().position(), glm::vec3(1, 1, 0));
}

}  // namespace
}  // namespace GamePlay::Func
