/*
 * Ticks a world by hand and checks that MoveWithDirection shifts its entity's transform along the
 * normalised direction, by speed times the scaled frame time. No body is attached, so the position
 * comes from the component alone. A table of directions shares one test, and a separate test
 * covers the time scale.
 */
#include "gameplay/move/move_with_direction.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "support/vec_expect.h"

namespace GamePlay::Func {
namespace {

using TestSupport::ExpectNear;

struct DirectionCase {
    glm::vec3 dir;
    glm::vec3 afterHalfASecond;  // at speed 10, from the origin
};

class MoveWithDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(MoveWithDirectionTest, MovesAlongTheNormalisedDirectionEveryFrame) {
    Platform::World world;
    Platform::Entity* bullet = world.CreateEntity("bullet");
    bullet->AddComponent<MoveWithDirection>([](MoveWithDirection& m) {
        m.dir = GetParam().dir;
        m.speed = 10;
    });
    for (int i = 0; i < 5; ++i) {
        world.Tick(0.1f);
    }
    ExpectNear(bullet->transform().position(), GetParam().afterHalfASecond);
}

// The length of the direction drops out: (3, 4, 0) and (0.3, 0.4, 0) both become (0.6, 0.8, 0),
// and speed 10 over five ticks of 0.1 s makes that (3, 4, 0).
INSTANTIATE_TEST_SUITE_P(
    Directions, MoveWithDirectionTest,
    ::testing::Values(DirectionCase{{3, 4, 0}, {3, 4, 0}},
                      DirectionCase{{0.3f, 0.4f, 0}, {3, 4, 0}},
                      DirectionCase{{0, 0, -2}, {0, 0, -5}},
                      // zero, and below the engine's vector equality: stands still
                      DirectionCase{{0, 0, 0}, {0, 0, 0}},
                      DirectionCase{{1e-6f, 0, 0}, {0, 0, 0}}));

TEST(MoveWithDirectionClockTest, StandsStillAtTimeScaleZero) {
    Platform::World world;
    Platform::Entity* bullet = world.CreateEntity("bullet");
    bullet->AddComponent<MoveWithDirection>([](MoveWithDirection& m) {
        m.dir = {1, 0, 0};
        m.speed = 10;
    });
    world.time().setTimeScale(0);
    world.Tick(0.5f);
    EXPECT_EQ(bullet->transform().position(), glm::vec3(0));
    // At scale 0.5 the tick of 0.5 s counts as 0.25 s, so speed 10 covers 2.5 units.
    world.time().setTimeScale(0.5f);
    world.Tick(0.5f);
    ExpectNear(bullet->transform().position(), {2.5f, 0, 0});
}

}  // namespace
}  // namespace GamePlay::Func
