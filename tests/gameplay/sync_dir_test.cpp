/*
 * Checks that an object turns to face the way its mover is heading, for a straight mover and for a
 * homing one. The mover is added before the component that follows it, and one tick carries the
 * direction into the rotation. Each expected angle is the heading minus 90 degrees plus the
 * offset, brought into 0 to 360, on the selected axis alone.
 */
#include <gtest/gtest.h>

#include "gameplay/move/sync_dir_move_with_dir.h"
#include "gameplay/move/sync_dir_with_smooth_move_dir.h"
#include "platform/core/world.h"

namespace GamePlay::Func {
namespace {

using Common::Func::ENUM_ASIX;

class SyncDirTest : public ::testing::Test {
  protected:
    Platform::World world;
    Platform::Entity* bullet = world.CreateEntity("bullet");
};

TEST_F(SyncDirTest, FacesTheDirectionOfTheDirectionMoverWhileItIsEnabled) {
    auto* mover = bullet->AddComponent<MoveWithDirection>([](MoveWithDirection& m) {
        m.dir = {-2, 0, 7};
        m.speed = 1;
    });
    auto* sync = bullet->AddComponent<SyncDirMoveWithDir>([](SyncDirMoveWithDir& s) {
        s.offset = 10;
        // The two axes that are not selected take their values from here, so x and y stay 1 and 2.
        s.angle = {1, 2, 3};
        s.asixFuncs.sub = ENUM_ASIX::Z;
    });
    // Nobody assigned the mover; it was found on the same object.
    EXPECT_EQ(sync->moveToTarget.get(), mover);
    world.Tick(0.1f);
    // Heading -x is 180 degrees, and 180 - 90 + 10 = 100. The z part of the direction plays no
    // role.
    EXPECT_EQ(bullet->transform().localEulerAngles(), glm::vec3(1, 2, 100));
    mover->setEnabled(false);
    // Changed while the mover is off, so the old angle must hold until it is on again. Then -90 -
    // 90 + 10 = -170, read as 190.
    mover->dir = {0, -1, 0};
    world.Tick(0.1f);
    EXPECT_EQ(bullet->transform().localEulerAngles(), glm::vec3(1, 2, 100));
    mover->setEnabled(true);
    world.Tick(0.1f);
    EXPECT_EQ(bullet->transform().localEulerAngles(), glm::vec3(1, 2, 190));
}

TEST_F(SyncDirTest, FacesTheDirectionOfTheSmoothMoverOnTheSelectedAxis) {
    Platform::Entity* hero = world.CreateEntity("hero");
    hero->transform().setPosition({5, 0, 0});
    bullet->AddComponent<SmoothMoveToTarget>([&](SmoothMoveToTarget& m) {
        m.target = hero;
        m.speed = 1;
    });
    bullet->AddComponent<SyncDirWithSmoothMoveDir>(
        [](SyncDirWithSmoothMoveDir& s) { s.asixFuncs.sub = ENUM_ASIX::Y; });
    world.Tick(0.1f);
    EXPECT_EQ(bullet->transform().localEulerAngles(), glm::vec3(0, 270, 0));
}

TEST_F(SyncDirTest, WithoutAMoverNothingTurns) {
    // A non-zero start makes any write to the rotation visible.
    bullet->transform().setLocalEulerAngles({0, 0, 45});
    bullet->AddComponent<SyncDirMoveWithDir>();
    world.Tick(0.1f);
    EXPECT_EQ(bullet->transform().localEulerAngles(), glm::vec3(0, 0, 45));
}

}  // namespace
}  // namespace GamePlay::Func
