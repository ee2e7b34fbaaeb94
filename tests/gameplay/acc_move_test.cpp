/*
 * Checks the homing movement of AccMove one fixed step at a time: how speed builds up and decays,
 * when reaching is reported, and how a chosen axis turns along the flight. Homing puts a bullet at
 * the origin and a target elsewhere; a test may then change fields on the returned component
 * before it steps the scene and reads positions, angles or the reached counter. The expected
 * numbers rest on a step of 0.02 s, so an acceleration of 10 adds 0.2 to the speed per step.
 */
#include "gameplay/move/acc_move.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "move_scene.h"

namespace GamePlay::Func {
namespace {

using Common::Func::ENUM_ASIX;

class AccMoveTest : public Testing::MoveScene {
  protected:
    AccMove* Homing(glm::vec2 targetAt, float drag = 0) {
        target = At("target", targetAt);
        bullet = Mover("bullet", {0, 0}, Platform::RigidbodyType2D::Kinematic);
        // Three different angles let a test see which axis was turned and that the other two were
        // kept.
        bullet->transform().setLocalEulerAngles({10, 20, 30});
        return bullet->AddComponent<AccMove>([&](AccMove& m) {
            m.target = target;
            m.acceleration = 10;
            m.drag = drag;
            m.OnReach += [this] { ++reached; };
        });
    }

    Platform::Entity* target = nullptr;
    Platform::Entity* bullet = nullptr;
    int reached = 0;
};

TEST_F(AccMoveTest, WithoutDragItGainsAccelerationTimesTheStepEveryStep) {
    AccMove* acc = Homing({100, 0});
    EXPECT_EQ(acc->angle, glm::vec3(10, 20, 30));
    float travelled = 0;
    for (int step = 1; step <= 10; ++step) {
        Step();
        EXPECT_NEAR(acc->speed, 0.2f * step, 1e-5f) << "step " << step;
        // A step moves by the speed already raised in that step, so ten steps cover 0.2 * 0.02 *
        // (1 + ... + 10) = 0.22.
        travelled += 0.2f * step * 0.02f;
    }
    EXPECT_NEAR(bullet->transform().position().x, travelled, 1e-4f);
    EXPECT_NEAR(bullet->transform().position().y, 0, 1e-6f);
    EXPECT_EQ(acc->dir.y, 0);
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(bullet->transform().localEulerAngles(), glm::vec3(10, 20, 30));  // not turning
}

TEST_F(AccMoveTest, DragKeepsEToTheMinusDragTimesTheStepOfTheSpeed) {
    AccMove* acc = Homing({100, 0}, 5);
    Step();
    // The gain comes before the decay, which therefore covers it too: 0.2 * e^-0.1 is about 0.181.
    EXPECT_FLOAT_EQ(acc->speed, 0.2f * std::exp(-5 * 0.02f));
    EXPECT_NEAR(acc->vector.x, acc->speed, 1e-7f);
}

TEST_F(AccMoveTest, ReportsReachingInEveryStepWithinRange) {
    AccMove* acc = Homing({0.3f, 0});
    // Without acceleration the bullet stays 0.3 away, so checkRange alone decides: lowering it to
    // 0.2 ends the reports.
    acc->acceleration = 0;
    Step(4);
    EXPECT_EQ(reached, 4);
    acc->checkRange = 0.2f;
    Step();
    EXPECT_EQ(reached, 4);
}

TEST_F(AccMoveTest, OnItsTargetWithNoSpeedNothingBecomesNotANumber) {
    AccMove* acc = Homing({0, 0});
    acc->updateAngle = true;
    acc->asixFuncs.sub = ENUM_ASIX::Z;
    Step(3);
    EXPECT_EQ(acc->vector, glm::vec2(0));
    EXPECT_EQ(acc->speed, 0);
    EXPECT_TRUE(Finite(glm::vec2(bullet->transform().position())));
    EXPECT_EQ(acc->angle.z, 360);  // no turn
}

TEST_F(AccMoveTest, ADestroyedTargetLeavesItIdle) {
    AccMove* acc = Homing({100, 0});
    Step(2);
    world.DestroyImmediate(target);
    // Taken by value once the bullet has speed, so the later comparison shows that it does not
    // coast on.
    const glm::vec3 at = bullet->transform().position();
    Step(3);
    EXPECT_EQ(bullet->transform().position(), at);
    EXPECT_FALSE(acc->target);
}

// Headings count counterclockwise from straight up: left is 90, down 180, right 270, and up reads
// as 360. The offset is added to that, so right with -90 gives 180 and up-left (45) with 5 gives
// 50.
struct HeadingCase {
    glm::vec2 targetAt;
    ENUM_ASIX axis;
    float offset;
    glm::vec3 angles;  // from (10, 20, 30)
};

class AccMoveHeadingTest : public AccMoveTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(AccMoveHeadingTest, TurnsTheSelectedAxisAlongTheVelocity) {
    const HeadingCase& c = GetParam();
    AccMove* acc = Homing(c.targetAt);
    acc->updateAngle = true;
    acc->angleOffset = c.offset;
    acc->asixFuncs.sub = c.axis;
    Step();
    const glm::vec3 angles = bullet->transform().localEulerAngles();
    EXPECT_NEAR(angles.x, c.angles.x, 1e-3f);
    EXPECT_NEAR(angles.y, c.angles.y, 1e-3f);
    EXPECT_NEAR(angles.z, c.angles.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Headings, AccMoveHeadingTest,
                         ::testing::Values(HeadingCase{{0, 50}, ENUM_ASIX::Z, 0, {10, 20, 360}},
                                           HeadingCase{{-50, 0}, ENUM_ASIX::Z, 0, {10, 20, 90}},
                                           HeadingCase{{0, -50}, ENUM_ASIX::Z, 0, {10, 20, 180}},
                                           HeadingCase{{50, 0}, ENUM_ASIX::Z, -90, {10, 20, 180}},
                                           HeadingCase{{-50, 0}, ENUM_ASIX::X, 0, {90, 20, 30}},
                                           HeadingCase{{-50, 50}, ENUM_ASIX::Y, 5, {10, 50, 30}}));

}  // namespace
}  // namespace GamePlay::Func
