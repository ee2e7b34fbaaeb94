/*
 * Checks the control of the global time scale: pauses held by a count, timed slow-downs and
 * freezes, easing back, and the change of the hosting controller between scenes. Pauses and
 * effects share static state, while a live controller in the world carries the effects forward on
 * each tick. Effects are measured in real time, since game time stands still during a freeze. The
 * last fixture adds the link from app events and the back key to the pause button.
 */
#include "gameplay/stage/time_scale_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "gameplay/stage/app_pause.h"
#include "platform/core/world.h"
#include "platform/input/input_source.h"

namespace GamePlay::Func {
namespace {

using Self = TimeScaleController;
constexpr float kDt = 1.0f / 60;

class TimeScaleTest : public ::testing::Test {
  protected:
    // The state is static and outlives each test's world, so it is all put back before the new
    // controller is created. The tick then lets the controller start before a test asks for an
    // effect.
    void SetUp() override {
        Self::paused = false;
        Self::realTimeDelay = 0;
        Self::baseRealTimeDelay = 0;
        Self::delayInProgress = false;
        Self::originalTimeScale = 1;
        Self::easeOut = false;
        Self::timeScaleAtPause = 1;
        Self::instance = nullptr;
        Self::_PauseRefCount = 0;
        controller = world.CreateEntity("TimeScale")->AddComponent<Self>();
        world.Tick(kDt);
    }
    float Scale() { return world.time().timeScale(); }
    // Ticks until the scale is back at 1; returns the real time that took.
    float RealTimeUntilRestored(int maxFrames = 200) {
        float elapsed = 0;
        for (int i = 0; i < maxFrames && Scale() < 1; ++i) {
            world.Tick(kDt);
            elapsed += kDt;
        }
        return elapsed;
    }

    Platform::World world;
    Self* controller = nullptr;
};

TEST_F(TimeScaleTest, ThePauseIsHeldByAReferenceCountAndResumesAtThePreviousScale) {
    Self::setCurrentTimeScale(0.5f);
    Self::originalTimeScale = 0.5f;
    // Two holders pause, so one release is not enough; only the step from 1 to 0 resumes, at 0.5
    // and not at 1.
    Self::setPauseRefCount(2);
    EXPECT_TRUE(Self::paused);
    EXPECT_EQ(Scale(), 0);
    Self::setPauseRefCount(1);
    EXPECT_EQ(Scale(), 0);
    Self::setPauseRefCount(0);
    EXPECT_FALSE(Self::paused);
    EXPECT_EQ(Scale(), 0.5f);
    // A count below zero is kept at zero, so a surplus release cannot swallow the next pause.
    Self::setPauseRefCount(-3);
    EXPECT_EQ(Self::PauseRefCount(), 0);
    EXPECT_FALSE(Self::paused);
}

TEST_F(TimeScaleTest, AHitStopFreezesForItsFramesOfRealTimeThenRestoresTheScale) {
    Self::FreezeForFrames(6, true);
    EXPECT_EQ(Scale(), 0);
    EXPECT_FLOAT_EQ(Self::baseRealTimeDelay, 6 * 0.01666f);
    EXPECT_TRUE(Self::delayInProgress);
    // The first frame's real time counts at once; five more frames leave it just below zero.
    for (int i = 0; i < 5; ++i) {
        world.Tick(kDt);
        EXPECT_EQ(Scale(), 0) << i;
    }
    // 0.09996 s minus six frames of 1/60 s is about -0.00004 s. The scale returns only on the tick
    // that finds the time used up, hence this sixth tick.
    world.Tick(kDt);
    EXPECT_EQ(Scale(), 1);
    EXPECT_FALSE(Self::delayInProgress);
    const double gameTime = world.time().time();
    world.Tick(kDt);
    EXPECT_GT(world.time().time(), gameTime);
}

TEST_F(TimeScaleTest, EffectsWithoutIgnoringEarlierOnesMergeIntoTheRunningOne) {
    struct Case {
        float request, remaining;
    };
    // With 0.2 s left, a request of 0.5 s is added and gives 0.7 s, while one of 0.1 s, shorter
    // than what is left, changes nothing.
    for (Case c : {Case{0.5f, 0.7f}, Case{0.1f, 0.2f}}) {
        SCOPED_TRACE(c.request);
        // Ends the effect of the previous case, so that each starts from a clean scale and delay.
        Self::StopTimeScaleDelay();
        world.Tick(kDt);
        // The first step counts the current frame's real time at once.
        Self::SetTimeScaleDelayOverRealTime(0.2f + kDt, 0.5f, false, true);
        ASSERT_NEAR(Self::realTimeDelay, 0.2f, 1e-5f);
        Self::SetTimeScaleDelayOverRealTime(c.request, 0.2f, false, false);
        EXPECT_NEAR(Self::realTimeDelay, c.remaining, 1e-5f);
        EXPECT_EQ(Scale(), 0.2f);  // lowered to the smaller scale
    }
}

TEST_F(TimeScaleTest, PausingDuringAHitStopHoldsItsTimeAndResumesFrozen) {
    Self::FreezeForFrames(6, true);
    world.Tick(kDt);
    float left = Self::realTimeDelay;
    Self::setPauseRefCount(1);
    for (int i = 0; i < 30; ++i) {
        world.Tick(kDt);
    }
    // Exact equality: thirty paused frames take nothing off the remaining time, although real time
    // passes.
    EXPECT_EQ(Self::realTimeDelay, left);
    Self::setPauseRefCount(0);
    // Releasing the pause returns to the frozen scale, not to 1, because the hit stop is still
    // running.
    EXPECT_EQ(Scale(), 0);
    EXPECT_NEAR(RealTimeUntilRestored(), 5 * kDt, 1e-4f);
}

TEST_F(TimeScaleTest, TheStandardEffectCrawlsThenEasesBackAlongTheSquareRoot) {
    Self::StandardFreezeIntoEaseOutTimeScale();
    EXPECT_EQ(Scale(), 0.01f);
    float crawl = 0;
    // The second condition bounds the loop, so an effect that never leaves this phase fails the
    // check below instead of hanging.
    while (Self::delayInProgress && crawl < 1) {
        EXPECT_EQ(Scale(), 0.01f);
        world.Tick(kDt);
        crawl += kDt;
    }
    while (!Self::easeOut && crawl < 1) {
        world.Tick(kDt);
    }
    EXPECT_NEAR(crawl, 0.35f, 2 * kDt);
    // Halfway through the ease the scale is 0.01 + 0.99 x (1 - sqrt(0.5)), about 0.30.
    while (Self::realTimeDelay > 0.25f + 1e-6f) {
        world.Tick(kDt);
    }
    world.Tick(kDt);
    // The scale was set from the time left before this tick took its share, so one frame is added
    // back.
    float r = (Self::realTimeDelay + kDt) / 0.5f;
    EXPECT_NEAR(Scale(), 1 + (0.01f - 1) * std::sqrt(r), 1e-4f);
    EXPECT_NEAR(Scale(), 0.30f, 0.03f);
    EXPECT_NEAR(RealTimeUntilRestored(), 0.25f, 2 * kDt);
}

TEST_F(TimeScaleTest, AHitStopDuringAnotherEffectRunsItsWholeLength) {
    Self::SetTimeScaleDelayOverRealTime(2, 0.5f, false, true);
    world.Tick(kDt);
    Self::FreezeForFrames(12, false);
    float frozen = 0;
    while (Scale() == 0 && frozen < 1) {
        world.Tick(kDt);
        frozen += kDt;
    }
    // The hit stop replaces the 2 s effect rather than merging with it: about 0.2 s frozen, then
    // straight to 1 and not to 0.5.
    EXPECT_NEAR(frozen, 12 * 0.01666f, kDt);
    EXPECT_EQ(Scale(), 1);
}

TEST_F(TimeScaleTest, AnEffectEndedByASceneChangeDoesNotLeaveTheScaleFrozen) {
    Platform::Scene& battle = world.CreateScene("battle");
    world.SetActiveScene(battle);
    // The fixture's controller lies outside the battle scene and would survive the unload, so it
    // makes way for one inside it.
    world.DestroyImmediate(&controller->entity());
    auto* host = world.CreateEntity("TimeScale")->AddComponent<Self>();
    ASSERT_EQ(Self::instance.get(), host);
    world.Tick(kDt);
    // About one second, so the effect is still running when its scene is unloaded.
    Self::FreezeForFrames(60, true);
    world.Tick(kDt);
    world.UnloadScene(battle);
    // Nothing ticks after the unload; losing the host itself restores the scale.
    EXPECT_EQ(Scale(), 1);
    EXPECT_FALSE(Self::delayInProgress);
    auto* next = world.CreateEntity("TimeScale")->AddComponent<Self>();
    world.Tick(kDt);
    Self::FreezeForFrames(3, true);
    EXPECT_EQ(Self::instance.get(), next);
    EXPECT_NEAR(RealTimeUntilRestored(), 3 * kDt, 1e-4f);
}

TEST_F(TimeScaleTest, TheControllerOfAReplacingSceneHostsTheEffectsOnceTheOldSceneIsGone) {
    Platform::Scene& first = world.CreateScene("battle");
    world.SetActiveScene(first);
    world.DestroyImmediate(&controller->entity());
    auto* old = world.CreateEntity("TimeScale")->AddComponent<Self>();
    world.Tick(kDt);
    ASSERT_EQ(Self::instance.get(), old);
    // A scene load creates the new scene's objects first and unloads the old scene after.
    Platform::Scene& second = world.CreateScene("battle");
    world.SetActiveScene(second);
    // Created while the old controller still holds the instance. No tick may come before the
    // unload, as a controller that finds another one in place on its first tick destroys its
    // object.
    auto* next = world.CreateEntity("TimeScale")->AddComponent<Self>();
    world.UnloadScene(first);
    world.Tick(kDt);
    EXPECT_EQ(Self::instance.get(), next);
    Self::FreezeForFrames(3, true);
    EXPECT_NEAR(RealTimeUntilRestored(), 3 * kDt, 1e-4f);
}

TEST_F(TimeScaleTest, ASecondControllerDestroysItsOwnObject) {
    Platform::Entity* extra = world.CreateEntity("extra");
    extra->AddComponent<Self>();
    world.Tick(kDt);
    // The whole object goes, not just the component, so a controller should not share an object
    // with anything that must stay.
    EXPECT_EQ(world.Find("extra"), nullptr);
    EXPECT_EQ(Self::instance.get(), controller);
}

TEST_F(TimeScaleTest, EffectsNeedALiveInstanceAndNonFiniteScalesAreRefused) {
    // NaN is ignored and the scale stays at 1, while a negative value is raised to 0.
    Self::setCurrentTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Scale(), 1);
    Self::setCurrentTimeScale(-2);
    EXPECT_EQ(Scale(), 0);
    Self::setCurrentTimeScale(1);
    world.DestroyImmediate(&controller->entity());
    // An effect needs a controller to carry it, so the call throws instead of freezing a scale
    // that nobody would restore.
    EXPECT_THROW(Self::FreezeForFrames(3, true), std::logic_error);
}

class AppPauseTest : public TimeScaleTest {
  protected:
    // The base set-up runs first, because the pause count it clears decides whether the button is
    // pressed.
    void SetUp() override {
        TimeScaleTest::SetUp();
        Platform::Entity* hud = world.CreateEntity("hud");
        button = hud->AddComponent<Platform::UI::Button>();
        button->onClick += [this] { ++clicks; };
        appPause = hud->AddComponent<AppPause>([this](AppPause& p) { p.btnPause = button; });
        world.Tick(kDt);
    }
    Platform::UI::Button* button = nullptr;
    AppPause* appPause = nullptr;
    int clicks = 0;
};

TEST_F(AppPauseTest, GoingToTheBackgroundPressesPauseOnlyWhenNoPauseIsHeld) {
    // False means coming back to the foreground, which must not press anything.
    world.SendAppPause(false);
    EXPECT_EQ(clicks, 0);
    Self::setPauseRefCount(1);
    world.SendAppPause(true);
    EXPECT_EQ(clicks, 0);
    Self::setPauseRefCount(0);
    world.SendAppPause(true);
    EXPECT_EQ(clicks, 1);
}

TEST_F(AppPauseTest, TheBackKeyOpensThePauseMenuUnderTheSameRule) {
    auto& input = world.GetSystem<Platform::InputSource>();
    input.TapKey(Platform::KeyCode::Escape);
    world.Tick(kDt);
    EXPECT_EQ(clicks, 1);
    // One tap counts for one frame only, so a second tick adds no click.
    world.Tick(kDt);
    EXPECT_EQ(clicks, 1);
    Self::setPauseRefCount(1);
    input.TapKey(Platform::KeyCode::Escape);
    world.Tick(kDt);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace GamePlay::Func
