/*
 * Steps a homing mover through hand-sized frames and checks how far it goes, how its flight clock
 * runs and when it reports its end. The fixture puts target and mover both at the origin, so a
 * test first moves the target and then ticks the world. Distance is read as the change in x, which
 * is why the targets lie on the x axis.
 */
#include "gameplay/move/smooth_move_to_target.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "support/vec_expect.h"

namespace GamePlay::Func {
namespace {

class SmoothMoveToTargetTest : public ::testing::Test {
  protected:
    // The distance covered by one frame of `dt` seconds.
    float Frame(float dt = 0.25f) {
        const float before = item->transform().position().x;
        world.Tick(dt);
        return item->transform().position().x - before;
    }

    Platform::World world;
    Platform::Entity* hero = world.CreateEntity("hero");
    Platform::Entity* item = world.CreateEntity("item");
    int ends = 0;
    SmoothMoveToTarget* flight = item->AddComponent<SmoothMoveToTarget>([&](SmoothMoveToTarget& m) {
        m.speed = 2;
        m.target = hero;
        m.OnMoveEnd += [this] { ++ends; };
    });
};

TEST_F(SmoothMoveToTargetTest, GainsFourUnitsPerSecondForEverySecondFlownAndRestartsWhenEnabled) {
    // Far enough away that no frame here starts near it, so the end count stays zero.
    hero->transform().setPosition({100, 0, 0});
    EXPECT_FLOAT_EQ(Frame(), 0.5f);  // 2 units a second
    Frame();
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(flight->moveDeltaTime, 1);
    // The speed is 2 + 4 x 1 = 6, so 0.25 s covers 1.5. A frame uses the clock as it stood before
    // that frame, which is why the first one still ran at 2.
    EXPECT_FLOAT_EQ(Frame(), 1.5f);  // 6 units a second after 1 s of flight
    flight->setEnabled(false);
    // Disabling clears the clock at once, without waiting for a tick.
    EXPECT_EQ(flight->moveDeltaTime, 0);
    EXPECT_EQ(Frame(), 0);
    flight->setEnabled(true);
    EXPECT_FLOAT_EQ(Frame(), 0.5f);
    EXPECT_EQ(ends, 0);
}

TEST_F(SmoothMoveToTargetTest, ReportsTheEndInEveryFrameThatStartsNearTheTarget) {
    hero->transform().setPosition({0.05f, 0, 0});
    world.Tick(0.01f);
    world.Tick(0.01f);
    world.Tick(0.01f);
    EXPECT_EQ(ends, 3);
    hero->transform().setPosition({5, 0, 0});
    world.Tick(0.01f);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(flight->moveDir(), glm::vec3(flight->dir, 0));
}

TEST_F(SmoothMoveToTargetTest, OnTheTargetItStaysPutAndWithoutATargetItIsIdle) {
    // Both stand at the origin, so there is no direction to normalize; a NaN would fail the
    // comparison.
    world.Tick(0.25f);
    EXPECT_EQ(item->transform().position(), glm::vec3(0));
    EXPECT_EQ(ends, 1);
    hero->transform().setPosition({3, 0, 0});
    world.DestroyImmediate(hero);
    world.Tick(0.25f);
    EXPECT_EQ(item->transform().position(), glm::vec3(0));
}

TEST_F(SmoothMoveToTargetTest, StandsStillAtTimeScaleZero) {
    hero->transform().setPosition({100, 0, 0});
    world.time().setTimeScale(0);
    // A frame without game time advances neither the position nor the clock.
    world.Tick(0.25f);
    EXPECT_EQ(item->transform().position(), glm::vec3(0));
    EXPECT_EQ(flight->moveDeltaTime, 0);
}

}  // namespace
}  // namespace GamePlay::Func
