/*
 * Follows the hero's input through to its motion. The controller merges keys and stick into one
 * direction and a speed rate, and the movement turns these on fixed steps into body velocity,
 * facing, animation and the hub's move events. Key presses need a tick before they count, while a
 * stick value is read at once, so many tests tick once before they measure. Later cases stick,
 * reverse or disable the hero, or take away the script environment or the controller.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "hero_world.h"
#include "platform/anim/animation_state.h"

namespace BattleTest {
namespace {

using Platform::KeyCode;
using ::testing::ElementsAre;

class PlayerTest : public HeroWorld {
  protected:
    // Holds `key` from the next frame's input phase on; the direction counts from the fixed
    // steps of the frame after.
    void Hold(KeyCode key) { input().PressKey(key); }
    void Release(KeyCode key) { input().ReleaseKey(key); }
    // The stick deflected by `value` at half speed (0.5 at its tension dead zone and below).
    void Stick(glm::vec2 value) {
        stick->tensionDeadZone = glm::length(value);
        stick->input = value;
    }
    std::string Playing() const {
        const Platform::AnimationState* state = animator->current();
        // With no animation current the name is empty, so a comparison fails instead of reading
        // through null.
        return state ? state->clip()->name() : "";
    }
    // Counts the raises of one of the hub's events without arguments.
    int* Count(Common::Event::Event<>& event) {
        // Each counter is allocated on its own, so the pointers held by the listener and the test
        // stay valid when the vector grows.
        counters.push_back(std::make_unique<int>(0));
        int* counter = counters.back().get();
        event.AddListener([counter] { ++*counter; });
        return counter;
    }

    std::vector<std::unique_ptr<int>> counters;
};

TEST_F(PlayerTest, KeysHeldWhileTheStickIsIdleGiveTheKeyDirectionAtFullRate) {
    Hold(KeyCode::W);
    Hold(KeyCode::D);
    // W and D add up to (1, 1), which normalised is 0.7071 on each axis.
    Tick();
    glm::vec2 dir = controller->ControlDir();
    EXPECT_NEAR(dir.x, 0.7071f, 1e-4f);
    EXPECT_NEAR(dir.y, 0.7071f, 1e-4f);
    EXPECT_FLOAT_EQ(controller->SpeedRate(), 1);
}

TEST_F(PlayerTest, TheStickWinsNormalisedWithItsOwnRate) {
    Hold(KeyCode::A);
    Tick();
    // Points away from the held A key, so the direction tells which input won. The rate still
    // follows the key until it is released, and only then drops to the stick's 0.5.
    Stick({0.2f, 0.2f});
    glm::vec2 dir = controller->ControlDir();
    EXPECT_NEAR(dir.x, 0.7071f, 1e-4f);
    EXPECT_NEAR(dir.y, 0.7071f, 1e-4f);
    EXPECT_FLOAT_EQ(controller->SpeedRate(), 1) << "a key direction is held";
    Release(KeyCode::A);
    Tick();
    EXPECT_FLOAT_EQ(controller->SpeedRate(), 0.5f);
}

TEST_F(PlayerTest, AStickOfAlmostNoLengthCountsAsIdle) {
    Hold(KeyCode::S);
    Tick();
    // Normalised, this would be (1, 0); getting the S key's (0, -1) shows that it counts as no
    // input.
    stick->input = {1e-6f, 0};
    EXPECT_EQ(controller->ControlDir(), glm::vec2(0, -1));
}

TEST_F(PlayerTest, WithNeitherInputTheDirectionIsZero) {
    // With both inputs gone the rate is still 1, so it is the zero direction that keeps the hero
    // standing.
    controller->joystickCtrl = nullptr;
    controller->keyDirCtrl = nullptr;
    EXPECT_EQ(controller->ControlDir(), glm::vec2(0));
    EXPECT_FLOAT_EQ(controller->SpeedRate(), 1);
}

TEST_F(PlayerTest, TheStickToTheRightAtHalfRateMovesTheHeroAndMirrorsIt) {
    // The stick's length of 0.2 affects only the rate: the direction is normalised, so the speed
    // is 4 * 0.5 = 2.
    heroSpeed = 4;
    Stick({0.2f, 0});
    Tick();
    glm::vec2 velocity = body->velocity();
    EXPECT_FLOAT_EQ(velocity.x, 2);
    EXPECT_FLOAT_EQ(velocity.y, 0);
    // Facing is -1 to the right and 1 to the left, and the avatar's x scale of 2 takes its sign.
    EXPECT_EQ(env->characterFacing, -1);
    EXPECT_EQ(avatar->transform().localScale(), glm::vec3(-2, 2, 1));
    EXPECT_EQ(Playing(), "move");
    Stick({-0.2f, 0});
    Tick();
    EXPECT_EQ(env->characterFacing, 1);
    EXPECT_EQ(avatar->transform().localScale(), glm::vec3(2, 2, 1));
}

TEST_F(PlayerTest, StraightUpKeepsTheFacingAndIdlePlaysAtRest) {
    Tick();
    EXPECT_EQ(Playing(), "idle");
    EXPECT_EQ(body->velocity(), glm::vec2(0));
    // Set by hand to the value that is not the starting one, so a reset of the facing by upward
    // motion would be noticed.
    env->characterFacing = -1;
    Hold(KeyCode::W);
    Tick(2);
    EXPECT_EQ(env->characterFacing, -1);
    EXPECT_FLOAT_EQ(body->velocity().y, 3);
}

TEST_F(PlayerTest, AtThreeUnitsPerSecondAUnitIsCountedEvery17Steps) {
    int* units = Count(env->gameEvent.PlayerMovePerUnit);
    Hold(KeyCode::D);
    Tick();  // takes the key
    // A step covers 3 * 0.02 = 0.06 units: 16 steps make 0.96 and the 17th brings it to 1.02, past
    // the unit.
    Tick(16);
    EXPECT_EQ(*units, 0);
    Tick();
    EXPECT_EQ(*units, 1);
    Tick(16);
    EXPECT_EQ(*units, 1);
    Tick();
    EXPECT_EQ(*units, 2) << "the overshoot is dropped at every reset";
}

TEST_F(PlayerTest, StartingAndStoppingRaiseTheirEventsAndStandingCountsSeconds) {
    int* starts = Count(env->gameEvent.PlayerStartMove);
    int* stops = Count(env->gameEvent.PlayerStopMove);
    int* still = Count(env->gameEvent.PlayerStop1Sec);
    // 45 steps are 0.9 s and seven more make 1.04 s, so the second ends between the two checks.
    Tick(45);
    EXPECT_EQ(*still, 0);
    Tick(7);
    EXPECT_EQ(*still, 1) << "one second standing";
    Hold(KeyCode::D);
    Tick(3);
    EXPECT_EQ(*starts, 1);
    EXPECT_TRUE(move->isMoving());
    Tick(100);
    EXPECT_EQ(*still, 1) << "no count while moving";
    Release(KeyCode::D);
    // The first tick takes the release and the second stands still, so the fresh one-second count
    // has lost one step.
    Tick(2);
    EXPECT_EQ(*stops, 1);
    EXPECT_FLOAT_EQ(move->stopCount, 1 - 0.02f);
    // The 0.98 s left need 49 steps; 52 go past that but are too few to complete another second.
    Tick(52);
    EXPECT_EQ(*still, 2);
    EXPECT_EQ(*starts, 1);
}

// `rate` scales the time added; `after` is the stick time expected once AddStickTime has run.
struct StickCase {
    float stickTime;
    float rate;
    float added;
    float after;
};

class StickTime : public PlayerTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickTime, GrowsOnlyWhenBelowTheTimeAdded) {
    move->stickTime = GetParam().stickTime;
    move->stickTimeReduceRate = GetParam().rate;
    move->AddStickTime(GetParam().added);
    EXPECT_FLOAT_EQ(move->stickTime, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Table, StickTime,
                         ::testing::Values(StickCase{0.5f, 1, 1, 1.5f}, StickCase{1.2f, 1, 1, 1.2f},
                                           StickCase{0, 0.5f, 1, 0.5f},
                                           StickCase{0.4f, 0.5f, 1, 0.9f},
                                           StickCase{0.6f, 0.5f, 1, 0.6f}));

TEST_F(PlayerTest, StuckTheHeroStandsUnlessStoppingIsCancelled) {
    Hold(KeyCode::D);
    Tick();
    // Enough for five steps. One passes here and one under cannotStop, so the last five ticks are
    // sure to use it up.
    move->stickTime = 0.1f;
    Tick();
    EXPECT_EQ(body->velocity(), glm::vec2(0));
    EXPECT_FLOAT_EQ(move->moveSpeed(), 0);
    // Lifts the halt while stick time is still left, so the speed returns before the time runs
    // out.
    move->cannotStop.count = 1;
    Tick();
    EXPECT_FLOAT_EQ(body->velocity().x, 3);
    move->cannotStop.count = 0;
    Tick(5);  // the stick time has run out
    EXPECT_LE(move->stickTime, 0);
    EXPECT_FLOAT_EQ(body->velocity().x, 3);
}

TEST_F(PlayerTest, ReversedTheHeroMovesAgainstTheInputButFacesIt) {
    Hold(KeyCode::D);
    Tick();
    move->reverseTime = 1;
    Tick();
    EXPECT_FLOAT_EQ(body->velocity().x, -3);
    // -1 is facing right, the side of the D key, although the body moves left.
    EXPECT_EQ(env->characterFacing, -1);
    move->cannotReverse.count = 1;
    Tick();
    EXPECT_FLOAT_EQ(body->velocity().x, 3);
}

TEST_F(PlayerTest, DisablingTheMovementStopsTheBody) {
    Hold(KeyCode::D);
    Tick(2);
    // No tick follows, so the velocity must be zeroed by the disabling itself; no later step would
    // clear it.
    move->setEnabled(false);
    EXPECT_EQ(body->velocity(), glm::vec2(0));
}

TEST_F(PlayerTest, WithoutAScriptEnvironmentTheHeroStandsAndItIsLoggedOnce) {
    Hold(KeyCode::D);
    Tick();
    scripts->Dispose();
    // Only what the next ten ticks log should count; an error on each step would give more than
    // the one expected.
    log.Clear();
    Tick(10);
    EXPECT_EQ(body->velocity(), glm::vec2(0));
    std::vector<std::string> errors = log.Texts(Platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("no script environment"));
    EXPECT_EQ(Playing(), "move") << "the rest of the step goes on";
}

TEST_F(PlayerTest, WithoutAControllerTheHeroStandsAndItIsLoggedOnce) {
    Tick();  // the stick's start (it has no canvas here) is logged
    env->controller = nullptr;
    log.Clear();
    // Five ticks meet the null controller, yet the error may appear only once.
    Tick(5);
    EXPECT_EQ(body->velocity(), glm::vec2(0));
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace BattleTest
