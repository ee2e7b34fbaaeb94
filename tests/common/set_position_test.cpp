/*
 * Checks how SetPosition moves an entity to its target tick by tick: a jump without a delay, a
 * partial step with one, and no movement when the target is null or destroyed.
 */
#include "common/trans/set_position.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "support/vec_expect.h"

namespace Common::Trans {
namespace {

using TestSupport::ExpectNear;

class SetPositionTest : public ::testing::Test {
  protected:
    // Member initialisers run in declaration order, so the world has to come first and the
    // component last.
    Platform::World world;
    Platform::Entity* leader = world.CreateEntity("leader");
    Platform::Entity* follower = world.CreateEntity("follower");
    SetPosition* follow = follower->AddComponent<SetPosition>();
};

TEST_F(SetPositionTest, WithoutADelayTheObjectJumpsOntoItsTarget) {
    follow->target = leader;
    leader->transform().setPosition({4, -2, 1});
    world.Tick(0.1f);
    EXPECT_EQ(follower->transform().position(), glm::vec3(4, -2, 1));
    EXPECT_EQ(follow->pos, glm::vec3(4, -2, 1));
}

struct BlendCase {
    float delay;
    float afterTwoFrames;  // x, following a target at x 8 from 0
};

class SetPositionBlendTest : public SetPositionTest,
                             public ::testing::WithParamInterface<BlendCase> {};

TEST_P(SetPositionBlendTest, ADelayBlendsTheWayFrameByFrameClampedToOne) {
    follow->target = leader;
    follow->delay = GetParam().delay;
    leader->transform().setPosition({8, 0, 0});
    world.Tick(0.1f);
    world.Tick(0.1f);
    ExpectNear(follower->transform().position(), {GetParam().afterTwoFrames, 0, 0});
}

// The delay is the share of the remaining distance covered per frame, clamped to 0..1. From 0
// towards 8, 0.5 gives 4 then 6, 0.25 gives 2 then 3.5, 3 acts as 1, and -1 acts as 0.
INSTANTIATE_TEST_SUITE_P(Delays, SetPositionBlendTest,
                         ::testing::Values(BlendCase{0.5f, 6}, BlendCase{0.25f, 3.5f},
                                           BlendCase{3, 8}, BlendCase{-1, 0}));

TEST_F(SetPositionTest, WithoutATargetOrWithAGoneOneItStays) {
    follower->transform().setPosition({1, 1, 0});
    world.Tick(0.1f);
    follow->target = leader;
    // The target is destroyed before a tick has used it, so a follower still at (1, 1) shows that
    // a dead reference is ignored.
    world.DestroyImmediate(leader);
    world.Tick(0.1f);
    EXPECT_EQ(follower->transform().position(), glm::vec3(1, 1, 0));
}

}  // namespace
}  // namespace Common::Trans
