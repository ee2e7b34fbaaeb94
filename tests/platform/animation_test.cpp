/*
 * Plays short clips on an animation player and checks their events, end callbacks, looping and
 * switching. Playing a clip yields a state that holds its time and callbacks; world ticks of 0.1 s
 * move it on and fire what was passed. One state is current at a time, and playing another clip
 * stops it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_player.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"

namespace Platform {
namespace {

class AnimationTest : public ::testing::Test {
  protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Tick(0.1f);
        }
    }
    World world;
    AnimationPlayer* player = world.CreateEntity("sprite")->AddComponent<AnimationPlayer>();
    std::shared_ptr<AnimationClip> idle = std::make_shared<AnimationClip>("Idle", 0.5f, true);
    std::shared_ptr<AnimationClip> dissolve = std::make_shared<AnimationClip>("Dissolve", 0.3f);
};

TEST_F(AnimationTest, AClipThatDoesNotLoopStopsAtItsEndAfterItsEndCallback) {
    dissolve->events = {{0.15f, "Half"}};
    std::vector<std::string> seen;
    player->onEvent += [&](const std::string& name) { seen.push_back(name); };
    AnimationState* state = player->Play(dissolve);
    // The text records whether the state still counts as playing inside the callback. The result
    // is "end", so it has already stopped by then.
    state->events.OnEnd += [&] { seen.push_back(state->isPlaying ? "end playing" : "end"); };
    Frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Half"}));
    EXPECT_NEAR(state->normalizedTime(), 2.0f / 3, 1e-5f);
    // These frames would reach 0.4 s, but the time is held at the clip's length of 0.3 s.
    Frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Half", "end"}));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FLOAT_EQ(state->time, 0.3f);
}

TEST_F(AnimationTest, ALoopingClipRunsItsEndCallbackOnEveryLoopAtItsSpeed) {
    int ends = 0;
    AnimationState* state = player->Play(idle);
    state->events.OnEnd += [&] { ++ends; };
    // Set after Play, and it still applies to the clip that is running.
    player->speed = 2;
    Frames(5);  // half a second of game time at speed 2: two loops of 0.5 s
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(AnimationTest, PlayGoesOnPlayFromStartRewindsAndTryPlayFindsClipsByName) {
    player->clips = {idle, dissolve};
    AnimationState* state = player->Play(idle);
    Frames(2);
    // Playing the current clip again keeps its state and time; only PlayFromStart rewinds it.
    EXPECT_EQ(player->Play(idle), state);
    EXPECT_FLOAT_EQ(state->time, 0.2f);
    player->PlayFromStart(idle);
    EXPECT_EQ(state->time, 0);
    AnimationState* other = player->TryPlay("Dissolve");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(player->current(), other);
    EXPECT_FALSE(state->isPlaying);
    // An unknown name gives null and leaves the running clip alone.
    EXPECT_EQ(player->TryPlay("Walk"), nullptr);
    EXPECT_EQ(player->current(), other);
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->Play(nullptr), nullptr);
}

}  // namespace
}  // namespace Platform
