/*
 * Drives the clip, sequence and particle components on one sprite and checks which clip plays,
 * what is logged and how often callbacks fire. The fixture builds the world, the sprite and its
 * AnimationPlayer; a test then adds the component under test, usually with a lambda that fills its
 * fields. Time moves in ticks of 0.1 s, so the clip lengths are whole multiples of that step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/animation/clip_player_by_name.h"
#include "common/animation/play_particle_on_event.h"
#include "common/animation/sequence_play.h"
#include "common/event/event_target.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Common::Animation {
namespace {

using Platform::AnimationClip;

std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop = false) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

class AnimationComponentsTest : public ::testing::Test {
  protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Tick(0.1f);
        }
    }
    // Initialisers run in declaration order and build on one another: the sprite needs the world
    // and the player needs the sprite, so this order must stay.
    Platform::World world;
    Platform::Entity* sprite = world.CreateEntity("sprite");
    Platform::AnimationPlayer* player = sprite->AddComponent<Platform::AnimationPlayer>();
};

TEST_F(AnimationComponentsTest, TheFirstClipOfANameWinsAndUnnamedClipsTakeTheirOwnName) {
    auto first = Clip("idle_a", 1);
    auto second = Clip("idle_b", 1);
    auto dissolve = Clip("Dissolve", 1);
    auto* byName = sprite->AddComponent<ClipPlayerByName>([&](ClipPlayerByName& c) {
        c.anis = {{"Idle", first}, {"Idle", second}, {"", dissolve}, {"Walk", nullptr}};
    });
    // The lambda sets no player, so the component has taken the one on its own entity.
    EXPECT_EQ(byName->anierComp.get(), player);
    // The names are read after both hooks have run, so the checks do not tell which of the two
    // fills in the empty name from its clip.
    byName->OnBeforeSave();
    byName->OnAfterLoad();
    EXPECT_EQ(byName->anis[2].name, "Dissolve");
    EXPECT_EQ(byName->anis[3].name, "Walk");  // no clip: left as it is
    Platform::AnimationState* state = byName->Play("Idle");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->clip(), first);
    byName->PlayVoid("Dissolve");
    EXPECT_EQ(player->current()->clip(), dissolve);
}

TEST_F(AnimationComponentsTest, AMissingClipIsLoggedAndPlaysNothing) {
    auto* byName = sprite->AddComponent<ClipPlayerByName>();
    // The capture has to exist before the first Play. Two failed calls give two messages, so a
    // repeated miss is logged again.
    Platform::LogCapture log;
    EXPECT_EQ(byName->Play("Run"), nullptr);
    byName->PlayVoid("Run");
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
              (std::vector<std::string>{"动画 Run 不存在", "动画 Run 不存在"}));
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(AnimationComponentsTest, ASequenceReportsEachStepAndEndsAfterItsLastClip) {
    int nexts = 0, ends = 0;
    // The first step is reported while the component is being added, so handlers attached after
    // AddComponent would miss it.
    auto* sequence = sprite->AddComponent<SequencePlay>([&](SequencePlay& s) {
        s.clips = {Clip("a", 0.2f), Clip("b", 0.2f), Clip("c", 0.2f)};
        s.OnNext += [&] { ++nexts; };
        s.OnEnd += [&] { ++ends; };
    });
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(player->current()->name(), "a");
    // Two ticks use up the 0.2 s of "a"; the four after that use up "b" and "c", which makes three
    // steps and one end.
    Frames(2);
    EXPECT_EQ(sequence->index(), 1);
    EXPECT_EQ(player->current()->name(), "b");
    Frames(4);
    EXPECT_EQ(nexts, 3);
    EXPECT_EQ(ends, 1);
    Frames(4);
    EXPECT_EQ(ends, 1);
    // Enabled again, it starts over without doubling its end callbacks.
    sequence->setEnabled(false);
    sequence->setEnabled(true);
    // Six ticks are one whole run of 0.6 s, so the steps go from 3 to 6; a doubled end callback
    // would give 3 ends instead of 2.
    Frames(6);
    EXPECT_EQ(nexts, 6);
    EXPECT_EQ(ends, 2);
}

TEST_F(AnimationComponentsTest, ALoopingLastClipNeverEndsAndNoClipsOnlyReportTheFirstStep) {
    int nexts = 0, ends = 0;
    sprite->AddComponent<SequencePlay>([&](SequencePlay& s) {
        s.clips = {Clip("a", 0.2f), Clip("loop", 0.2f, true)};
        s.OnNext += [&] { ++nexts; };
        s.OnEnd += [&] { ++ends; };
    });
    // Two seconds is far beyond the 0.4 s of both clips, yet the looping last one keeps the end
    // from being reported.
    Frames(20);
    EXPECT_EQ(nexts, 2);
    EXPECT_EQ(ends, 0);

    Platform::Entity* empty = world.CreateEntity("empty");
    auto* emptyPlayer = empty->AddComponent<Platform::AnimationPlayer>();
    int emptyNexts = 0;
    empty->AddComponent<SequencePlay>([&](SequencePlay& s) { s.OnNext += [&] { ++emptyNexts; }; });
    EXPECT_EQ(emptyNexts, 1);
    EXPECT_FALSE(emptyPlayer->isPlaying());
}

TEST_F(AnimationComponentsTest, AParticleStartsWhenAListenedNameFires) {
    auto* hub = sprite->AddComponent<Common::Event::EventTarget>();
    auto* effect = sprite->AddComponent<Platform::ParticleSystem>();
    // The lambda names no hub; the events come from the EventTarget on the same sprite, which is
    // added before this component.
    sprite->AddComponent<PlayParticleOnEvent>([&](PlayParticleOnEvent& p) {
        p.particle = effect;
        p.listenOnAwake = true;
        p.eventNames.listens = {"OnHit"};
    });
    hub->Trigger("OnDead");
    EXPECT_FALSE(effect->isPlaying());
    hub->Trigger("OnHit");
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(effect->playCount(), 1);
}

}  // namespace
}  // namespace Common::Animation
