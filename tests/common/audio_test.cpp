/*
 * Plays sound effects and music on a silent output and checks which sources sound, at what volume
 * and pitch, and when they are given back. An effect takes a source from the manager's pool or
 * uses one passed by the caller, and the copies that sound are counted by effect name in
 * SoundsPlaying, which is shared by the tests. Random draws are scripted where an exact value
 * matters. Sounds and fades advance through world ticks in real time, which some tests prove by
 * setting the time scale to 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/audio/audio_manager.h"
#include "common/audio/play_sfx_on_enable.h"
#include "common/audio/play_sound_effect.h"
#include "common/audio/sound_effect_asset.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

namespace Common::Audio {
namespace {

using Platform::AudioClip;
using Platform::AudioSource;
using Platform::Entity;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Random;
using Platform::World;
using Order = SoundEffectAsset::SoundClipPlayOrder;

// The frequency ratio of one semitone, the twelfth root of 2 cut to five decimals. Twelve of them
// give about 1.99993, which is why comparisons allow a small tolerance.
constexpr double kSemitone = 1.05946;

// A silent clip of `seconds`.
std::unique_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    constexpr int kRate = 8000;
    // One channel at 8000 samples a second, so 0.5 s becomes 4000 zero samples.
    std::vector<float> samples(static_cast<size_t>(seconds * kRate), 0.0f);
    return AudioClip::FromSamples(name, 1, kRate, samples);
}

// A manager on the silent output with its music source on a child, and an effect "shot" of one
// clip of 0.5 s.
class AudioTest : public ::testing::Test {
  protected:
    // The output is opened before anything can play, and the music source is made before the
    // manager because the configuring lambda hands it over. The 0.8 written there is the volume
    // the fade tests expect to return to.
    void SetUp() override {
        world.GetSystem<Platform::AudioSystem>().OpenSilent();
        Entity* root = world.CreateEntity("Audio");
        music = world.CreateEntity("Music", root)->AddComponent<AudioSource>();
        manager = root->AddComponent<AudioManager>([&](AudioManager& configured) {
            configured.musicSource = music;
            configured._musicVolume = 0.8f;
        });
        effect.setName("shot");
        effect.clips = {shot.get()};
    }
    // The random generator is one shared instance, so scripted draws left over from a test would
    // be handed to the next one.
    void TearDown() override { Random::Instance().ClearScript(); }
    // Ticks of `seconds` of real time each.
    void Ticks(int count, float seconds = 0.1f) {
        for (int i = 0; i < count; ++i) {
            world.Tick(seconds);
        }
    }
    int Playing() const {
        // Uses find because operator[] would insert a zero entry and so change the map that
        // another test expects to be empty.
        auto it = SoundEffectAsset::SoundsPlaying.find("shot");
        return it == SoundEffectAsset::SoundsPlaying.end() ? 0 : it->second;
    }

    World world;
    AudioSource* music = nullptr;
    AudioManager* manager = nullptr;
    std::unique_ptr<AudioClip> shot = Clip("shot", 0.5f);
    // Ten seconds outlasts the ticks of the music tests, so when the music stops there it is the
    // fade or pause that did it and not the end of the clip.
    std::unique_ptr<AudioClip> song = Clip("song", 10);
    SoundEffectAsset effect;
};

TEST_F(AudioTest, TheManagerPublishesItselfAndPoolsSourcesOnSoundChildren) {
    EXPECT_EQ(AudioManager::Instance(), manager);
    AudioSource* source = effect.Play();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->entity().name(), "Sound");
    EXPECT_EQ(source->entity().parent(), &manager->entity());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip().get(), shot.get());
    EXPECT_EQ(Playing(), 1);

    Entity* second = world.CreateEntity("Audio2");
    // The first manager still exists here. The newer one takes over as the instance, and its
    // arrival empties the counts, which stood at 1.
    auto* replacement = second->AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance(), replacement);
    EXPECT_TRUE(SoundEffectAsset::SoundsPlaying.empty());
}

TEST_F(AudioTest, AtMostLenMaxCopiesSoundAndEachIsReleasedAfterItsClipInRealTime) {
    // The second round runs at time scale 0, where scaled time stands still; sounds must be
    // released there just as in the first.
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        world.time().setTimeScale(timeScale);
        ASSERT_EQ(Playing(), 0);
        for (int i = 0; i < 10; ++i) {
            ASSERT_NE(effect.Play(), nullptr);
        }
        EXPECT_EQ(effect.Play(), nullptr);
        EXPECT_EQ(Playing(), 10);
        // At 0.2 s the ten clips of 0.5 s still sound, so another copy is refused; at 0.6 s they
        // have ended and their sources are back in the pool.
        Ticks(2);
        EXPECT_EQ(effect.Play(), nullptr);
        Ticks(4);
        EXPECT_EQ(Playing(), 0);
        EXPECT_EQ(manager->sourcePool.queue.size(), 10u);
        ASSERT_NE(effect.Play(), nullptr);
        // Lets the extra copy finish, so that the next round starts from a count of 0.
        Ticks(6);
    }
    // Two rounds of eleven sounds still need just ten sources, which shows that the pool reuses
    // them.
    EXPECT_EQ(manager->entity().transform().childCount(), 11u);  // the music and ten sources
}

TEST_F(AudioTest, ClipsFollowThePlayOrder) {
    auto second = Clip("b", 0.1f);
    auto third = Clip("c", 0.1f);
    const std::vector<AudioClip*> clips = {shot.get(), second.get(), third.get()};
    struct Case {
        const char* name;
        Order order;
        std::vector<double> draws;
        std::vector<int> expected;
    };
    // The lists begin with clip 0 whatever the order. For random, the scripted draws 2, 1 and 0
    // then show up as the second, third and fourth clip.
    const std::vector<Case> cases = {
        {"in order", Order::in_order, {}, {0, 1, 2, 0}},
        {"reverse", Order::reverse, {}, {0, 2, 1, 0}},
        {"random", Order::random, {2, 1, 0}, {0, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundEffectAsset asset;
        asset.clips = {clips.begin(), clips.end()};
        asset.playOrder = c.order;
        for (double draw : c.draws) {
            // Script adds to the draws already waiting: if it replaced them, the 2 and the 1 would
            // be lost before the first clip is asked for.
            Random::Instance().Script({draw});
        }
        for (int index : c.expected) {
            EXPECT_EQ(asset.GetAudioClip().get(), clips[index]);
        }
    }
    // Without clips the result is an empty handle and the index stays at 0.
    SoundEffectAsset none;
    EXPECT_FALSE(none.GetAudioClip());
    EXPECT_EQ(none.playIndex, 0);
}

TEST_F(AudioTest, SemitonesAreDrawnFromTheLowestUpToButNotIncludingTheHighest) {
    effect.useSemitones = true;
    effect.semitones = {-2, 2};
    effect.playOrder = Order::in_order;  // no draw for the clip: volume, then semitones
    // This test starts 204 sounds without a single tick, so none is released in between and the
    // usual limit of ten would refuse most of them.
    effect.lenMax = 1000;
    auto* own = world.CreateEntity("Own")->AddComponent<AudioSource>();
    for (int semitones : {-2, -1, 0, 1}) {
        // The 0.5 goes to the volume and the second number to the semitones; -2 gives a pitch of
        // about 0.891.
        Random::Instance().Script({0.5, static_cast<double>(semitones)});
        ASSERT_EQ(effect.Play(own), own);
        EXPECT_NEAR(own->pitch(), std::pow(kSemitone, semitones), 1e-5);
    }
    // Unscripted draws: with four equally likely values, missing one in 200 tries is practically
    // impossible. Equal semitones give the same float, so the set counts distinct draws.
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
        effect.Play(own);
        seen.insert(own->pitch());
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_NEAR(*seen.rbegin(), kSemitone, 1e-5);  // 2 semitones never comes out
}

TEST_F(AudioTest, TheEffectsVolumeScalesTheDrawnVolume) {
    manager->setSFXVolume(0.5f);
    // A range of one point makes the draw certain, so the result is 0.8 * 0.5 = 0.4.
    effect.volume = {0.8f, 0.8f};
    AudioSource* source = effect.Play();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    // The extra volume is added before scaling: (0.8 + 0.1) * 0.5 = 0.45. Added afterwards it
    // would give 0.5.
    EXPECT_FLOAT_EQ(effect.Play(nullptr, 0.1f)->volume(), 0.45f);
}

TEST_F(AudioTest, APitchNotAbove0IsLoggedOnceAndSkipsTheSound) {
    effect.pitch = {0, 0};
    LogCapture log;
    EXPECT_EQ(effect.Play(), nullptr);
    effect.pitch = {-1, -1};
    EXPECT_EQ(effect.Play(), nullptr);
    effect.pitch = {1, 1};
    // The range is valid now, but the last argument shifts the pitch: 1 + -1 = 0, which is refused
    // like the two before. The three failures share one log entry, with the text of the first.
    EXPECT_EQ(effect.Play(nullptr, 0, -1), nullptr);
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Contains("pitch 0 is not a number above 0"));
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(manager->sourcePool.queue.size(), 1u);  // the source went back at once
    AudioSource* source = effect.Play();
    EXPECT_NE(source, nullptr);
    // The valid sound takes that same source out again, which leaves the pool empty.
    EXPECT_TRUE(manager->sourcePool.queue.empty());
}

TEST_F(AudioTest, MissingClipsAndAMissingManagerAreLoggedAndPlayNothing) {
    LogCapture log;
    effect.clips.clear();
    EXPECT_EQ(effect.Play(), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Missing sound clips for shot"});

    auto gone = Clip("gone", 0.1f);
    effect.clips = {gone.get()};
    // The list still has an entry but the clip behind it is gone, a different failure from the
    // empty list above and with its own message.
    gone.reset();
    EXPECT_EQ(effect.Play(), nullptr);
    EXPECT_TRUE(log.Contains("the clip to play is missing"));
    // The source taken for the failed sound was put back.
    EXPECT_EQ(manager->sourcePool.queue.size(), 1u);

    effect.clips = {shot.get()};
    world.DestroyImmediate(&manager->entity());
    EXPECT_EQ(effect.Play(), nullptr);
    EXPECT_TRUE(log.Contains("no AudioManager"));
    auto* own = world.CreateEntity("Own")->AddComponent<AudioSource>();
    EXPECT_EQ(effect.Play(own), own);  // a caller's source needs no manager
    EXPECT_FLOAT_EQ(own->volume(), 0.5f);
    // Counting and release work without a manager too: the 0.5 s clip is counted at once and gone
    // after 0.6 s of ticks.
    EXPECT_EQ(Playing(), 1);
    Ticks(6);
    EXPECT_EQ(Playing(), 0);
}

TEST_F(AudioTest, PlaySoundEffectPlaysItsEffectWhenSet) {
    auto* player = world.CreateEntity("Button")->AddComponent<PlaySoundEffect>();
    player->PlaySound();
    EXPECT_EQ(Playing(), 0);
    player->soundFX = &effect;
    player->PlaySound();
    EXPECT_EQ(Playing(), 1);
}

TEST_F(AudioTest, PlaySfxOnEnablePlaysItsEffectEachTimeItsObjectIsEnabled) {
    Entity* door = world.CreateEntity("Door");
    // The object is inactive before the component is added, so adding it plays nothing and the
    // first sound comes from SetActive.
    door->SetActive(false);
    door->AddComponent<PlaySfxOnEnable>([&](PlaySfxOnEnable& p) { p.soundFX = &effect; });
    EXPECT_EQ(Playing(), 0);
    door->SetActive(true);
    EXPECT_EQ(Playing(), 1);
    door->SetActive(false);
    door->SetActive(true);
    // No tick has passed since the first sound, so both copies are still counted.
    EXPECT_EQ(Playing(), 2);
    world.CreateEntity("Quiet")->AddComponent<PlaySfxOnEnable>();  // no effect: nothing plays
    EXPECT_EQ(Playing(), 2);
}

TEST_F(AudioTest, SyncPitchAndSemitonesConvertsEitherWay) {
    effect.useSemitones = true;
    effect.semitones = {-2, 12};
    effect.SyncPitchAndSemitones();
    EXPECT_NEAR(effect.pitch.x, std::pow(kSemitone, -2), 1e-5);
    EXPECT_NEAR(effect.pitch.y, std::pow(kSemitone, 12), 1e-4);
    // The flag picks the direction. With it off, pitches become whole semitones: 0.5 is an octave
    // down, -12, and 1.5 is about 7.02, stored as 7.
    effect.useSemitones = false;
    effect.pitch = {0.5f, 1.5f};
    effect.SyncPitchAndSemitones();
    EXPECT_EQ(effect.semitones, glm::ivec2(-12, 7));
}

TEST_F(AudioTest, FadeInRisesInRealTimeAndStopMusicFadeJumpsToTheMusicVolume) {
    world.time().setTimeScale(0);
    manager->PlayMusic(song.get(), 1.0f);
    EXPECT_TRUE(music->isPlaying());
    // At 0.3 s of a fade lasting 1 s the volume lies strictly between silence and 0.8, although
    // the time scale is 0.
    Ticks(3);
    const float rising = music->volume();
    EXPECT_GT(rising, 0.0f);
    EXPECT_LT(rising, 0.8f);
    manager->StopMusicFade();
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);

    // The music is already at full volume, so a new fade-in first has to drop it.
    manager->FadeInMusic(0.5f);
    EXPECT_LT(music->volume(), 0.8f);
    Ticks(10);
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);
}

TEST_F(AudioTest, FadeOutKeepsFadingThroughResumeThenPausesAtTheMusicVolume) {
    manager->PlayMusic(song.get(), 0);
    manager->FadeOutMusic(1.0f);
    Ticks(2);
    const float falling = music->volume();
    EXPECT_LT(falling, 0.8f);
    manager->Resume();  // the music is playing: nothing to resume
    Ticks(2);
    EXPECT_LT(music->volume(), falling);
    // Two more seconds carry the fade of 1 s past its end. The volume is put back once the music
    // is paused, so a later Resume is heard at the music volume.
    Ticks(20);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);
    manager->Resume();
    EXPECT_TRUE(music->isPlaying());  // it was paused, not stopped
}

TEST_F(AudioTest, FadesOf0SecondsOrLessEndAtOnce) {
    manager->PlayMusic(song.get(), 0);
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);
    // A negative length acts like 0: the music is paused within the call, without a tick, and its
    // volume is already restored.
    manager->FadeOutMusic(-1);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);
    manager->FadeInMusic(0);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);
}

TEST_F(AudioTest, VolumesPauseResumeAndTheLowPassFilterActOnTheMusic) {
    manager->PlayMusic(song.get(), 0);
    manager->setMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
    // Values above 1 are cut to 1.
    manager->setMusicVolume(1.5f);
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 1.0f);
    manager->SetLowPassFilter(true);
    EXPECT_TRUE(music->lowPassEnabled());
    manager->Pause();
    EXPECT_FALSE(music->isPlaying());
    manager->Resume();
    EXPECT_TRUE(music->isPlaying());

    // A manager without a music source logs one error for each of the two calls instead of
    // failing.
    auto* bare = world.CreateEntity("Bare")->AddComponent<AudioManager>();
    LogCapture log;
    bare->PlayMusic(song.get(), 1);
    bare->FadeOutMusic(1);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    EXPECT_TRUE(log.Contains("no musicSource is set"));
}

}  // namespace
}  // namespace Common::Audio
