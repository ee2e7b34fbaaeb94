/*
 * Checks the tween system through a real World that is ticked in quarter-second steps, so the
 * expected values can be worked out by hand. A test creates tweens on the system, runs the clock
 * and then reads the transform, variable or component that the tween writes. A Ref<Tween> turns
 * false once its tween has finished or been killed, and several tests read that as the sign of its
 * end. Easing curves are checked without a world, by calling Evaluate directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_system.h"
#include "support/vec_expect.h"

namespace Platform {
namespace {

using TestSupport::ExpectNear;

// A component that a value tween reaches into.
class Gauge : public Component {
  public:
    float value = 0;
};

class TweenTest : public ::testing::Test {
  protected:
    // Ticks `seconds` of real time in steps of 0.25 s (exact in binary, so no rounding).
    void Run(float seconds) {
        // A time that is not a multiple of 0.25 is rounded up to whole steps: Run(0.3f) ticks
        // twice.
        for (float t = 0; t < seconds; t += 0.25f) {
            world.Tick(0.25f);
        }
    }
    // A linear float tween from 0 to 1 over one second, writing into `value`.
    Tween& Ramp() {
        // The start comes from the getter and not from an argument, so the ramp begins at 0 only
        // if `value` is 0 when the tween reads it.
        return tweens
            .To<float>([this] { return value; }, [this](const float& v) { value = v; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear);
    }

    // Must stay ahead of `tweens` and `hero`: members are initialised in declaration order, and
    // both are obtained from the world.
    World world;
    TweenSystem& tweens = world.GetSystem<TweenSystem>();
    Entity* hero = world.CreateEntity("hero");
    float value = 0;
};

TEST_F(TweenTest, AMoveReachesItsEndAtItsDurationAndCompletesOnce) {
    int completions = 0;
    // Held as a Ref because the tween is gone once it completes; a Ref can still be tested then, a
    // plain reference cannot.
    Ref<Tween> move =
        &tweens.Move(hero->transform(), {4, 2, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
            ++completions;
        });
    Run(0.5f);
    ExpectNear(hero->transform().position(), {2, 1, 0});
    EXPECT_TRUE(move && move->isPlaying());
    EXPECT_EQ(completions, 0);

    Run(0.5f);
    EXPECT_EQ(hero->transform().position(), glm::vec3(4, 2, 0));  // exact, not approached
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(move);
    // Another second of ticks would expose a repeated completion.
    Run(1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayEnds) {
    tweens.Move(hero->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    hero->transform().setPosition({6, 0, 0});  // moved by someone else before the tween starts
    Run(0.25f);
    EXPECT_EQ(hero->transform().position(), glm::vec3(6, 0, 0));
    // Half way from the late start at 6 to 10 is 8. A start read when the tween was created would
    // give 5.
    Run(0.5f);
    ExpectNear(hero->transform().position(), {8, 0, 0});
}

TEST_F(TweenTest, TransformTweensWriteTheirOwnChannel) {
    Entity* parent = world.CreateEntity("parent");
    parent->transform().setPosition({100, 0, 0});
    Entity* child = world.CreateEntity("child", parent);
    child->transform().setLocalPosition({1, 2, 3});
    Entity* other = world.CreateEntity("other", parent);
    Entity* lifted = world.CreateEntity("lifted", parent);
    lifted->transform().setLocalPosition({1, 2, 3});

    // Move aims at a world position, so under a parent at x = 100 a world x of 0 means a local x
    // of -100. No ease is set because only the end values are read.
    tweens.Move(child->transform(), {0, 0, 0}, 1.0f);
    tweens.LocalMove(other->transform(), {5, 5, 5}, 1.0f);
    // Drives y alone, so the local x of 1 and z of 3 must survive.
    tweens.LocalMoveY(lifted->transform(), 7, 1.0f);
    Run(1.0f);
    ExpectNear(child->transform().position(), {0, 0, 0});
    ExpectNear(child->transform().localPosition(), {-100, 0, 0});
    ExpectNear(other->transform().localPosition(), {5, 5, 5});
    ExpectNear(lifted->transform().localPosition(), {1, 7, 3});
}

TEST_F(TweenTest, RotationsTakeTheShortestArcOrTheGivenAngles) {
    Transform& t = hero->transform();
    t.setLocalEulerAngles({0, 0, 350});
    tweens.LocalRotate(t, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    float z = t.localEulerAngles().z;
    // Half of the 20 degrees from 350 to 10 lands on 0, which may read back as slightly above 0 or
    // slightly below 360. Taking the smaller of z and 360 - z accepts both.
    EXPECT_NEAR(std::min(z, 360 - z), 0, 1e-3f);  // through 0, not back through 180
    Run(0.5f);
    EXPECT_EQ(t.localEulerAngles(), glm::vec3(0, 0, 10));

    // A full turn from 30 degrees, three times over, each loop from its start.
    tweens.LocalRotate(t, {0, 0, -360}, 1.0f, RotateMode::Direct)
        .SetRelative()
        .SetLoops(3)
        .SetEase(Ease::Linear);
    // Set after the tween is made but before its first tick, so the relative turn is added to 30
    // and not to 10, giving an end of 30 - 360 = -330. At 1.25 s the second loop is a quarter
    // done: 30 - 90 = -60. The angles are expected as written, not wrapped into 0 to 360.
    t.setLocalEulerAngles({0, 0, 30});
    Run(1.25f);
    EXPECT_NEAR(t.localEulerAngles().z, -60, 1e-3f);
    Run(1.75f);
    EXPECT_EQ(t.localEulerAngles(), glm::vec3(0, 0, -330));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, ValueTweensStepThroughTheirSetter) {
    glm::vec2 size(10, 10);
    int steps = 0;
    tweens.To<glm::vec2>([&] { return size; }, [&](const glm::vec2& s) { size = s; }, {4, 2}, 1.0f)
        .SetEase(Ease::Linear)
        .OnStep([&] { ++steps; });
    Run(0.5f);
    // Each component runs on its own: half way from 10 to 4 is 7, and from 10 to 2 is 6.
    EXPECT_NEAR(size.x, 7, 1e-5f);
    EXPECT_NEAR(size.y, 6, 1e-5f);
    Run(0.5f);
    EXPECT_EQ(size, glm::vec2(4, 2));
    // One step for each of the four ticks, the finishing one included.
    EXPECT_EQ(steps, 4);
}

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(EaseTest, CurvesHaveTheirValuesAndExactEnds) {
    // InOutQuad at 0.25 is half of InQuad at 0.5, so 0.25 / 2 = 0.125. The back and elastic curves
    // leave the range 0 to 1 on their way, so code that uses a result must not assume it stays
    // inside.
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},   {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},    {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},   {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
    // Walks the enum by number, which covers the curves only while Linear is the first,
    // InOutBounce the last and no number between them is unused. The ends are compared without
    // tolerance, even for curves that overshoot in between.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0), 0.0f) << "ease " << e;
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1), 1.0f) << "ease " << e;
    }
}

// One ramp with `count` loops, where -1 repeats without end, read after `seconds`.
struct LoopCase {
    int count;
    LoopMode mode;
    float seconds;
    float expected;
    bool completed;
};

TEST_F(TweenTest, LoopsRestartOrRunBack) {
    // Under Yoyo every second pass runs from 1 back to 0. Three loops read at 2.5 s are half way
    // through the third pass, which runs forward: 0.5. An endless one read at 11.25 s is a quarter
    // into its twelfth pass, which runs back: 1 - 0.25 = 0.75.
    const LoopCase cases[] = {
        {2, LoopMode::Restart, 1.25f, 0.25f, false}, {2, LoopMode::Restart, 2.0f, 1.0f, true},
        {2, LoopMode::Yoyo, 1.25f, 0.75f, false},    {2, LoopMode::Yoyo, 2.0f, 0.0f, true},
        {3, LoopMode::Yoyo, 2.5f, 0.5f, false},      {3, LoopMode::Yoyo, 3.0f, 1.0f, true},
        {-1, LoopMode::Restart, 7.5f, 0.5f, false},  {-1, LoopMode::Yoyo, 10.25f, 0.25f, false},
        {-1, LoopMode::Yoyo, 11.25f, 0.75f, false},
    };
    for (const LoopCase& c : cases) {
        // The next ramp reads its start from here, so the end of the previous case must not carry
        // over.
        value = 0;
        int completions = 0;
        Ref<Tween> tween = &Ramp().SetLoops(c.count, c.mode).OnComplete([&] { ++completions; });
        Run(c.seconds);
        EXPECT_NEAR(value, c.expected, 1e-5f) << c.count << " loops after " << c.seconds << " s";
        EXPECT_EQ(completions, c.completed ? 1 : 0) << c.count << " loops";
        EXPECT_EQ(static_cast<bool>(tween), !c.completed);
        // An unfinished or endless tween would go on writing `value` during the next case, and its
        // callback refers to `completions`, which goes out of scope here.
        tweens.KillAll();
    }
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletes) {
    int completions = 0;
    Ref<Tween> stopped = &Ramp().OnComplete([&] { ++completions; });
    Run(0.5f);
    // A plain Kill leaves `value` where the last step put it and skips OnComplete.
    stopped->Kill();
    EXPECT_FALSE(stopped);  // gone at once
    Run(1.0f);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_EQ(completions, 0);

    value = 0;
    Ref<Tween> completed = &Ramp().SetLoops(2, LoopMode::Yoyo).OnComplete([&] { ++completions; });
    Run(0.25f);
    // Kill(true) jumps to the end of all loops, not of the current pass, which would have ended at
    // 1.
    completed->Kill(true);
    EXPECT_EQ(value, 0.0f);  // an even yoyo ends where it started
    EXPECT_EQ(completions, 1);

    // Still in its delay: the start is read, then the end written.
    Tween& delayed = tweens.Move(hero->transform(), {3, 0, 0}, 1.0f).SetDelay(5.0f);
    delayed.OnComplete([&] { ++completions; });
    delayed.Kill(true);
    // Killing again changes nothing: the count goes from 1 to 2, not to 3.
    delayed.Kill(true);
    EXPECT_EQ(hero->transform().position(), glm::vec3(3, 0, 0));
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, PausedTweensStandStillUntilPlayed) {
    Ref<Tween> tween = &Ramp();
    Run(0.25f);
    // A paused tween stays active but gains no time, so the next two seconds are not made up
    // later. After Play it goes on from 0.25 and needs 0.75 s more.
    tween->Pause();
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_TRUE(tween->isActive());
    Run(2.0f);
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    tween->Play();
    Run(0.5f);
    EXPECT_NEAR(value, 0.75f, 1e-5f);
    Run(0.25f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(tween);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZero) {
    float fade = 1;
    tweens.To<float>([&] { return fade; }, [&](const float& v) { fade = v; }, 0.0f, 1.0f)
        .SetUpdate(true);
    tweens.Move(hero->transform(), {5, 0, 0}, 1.0f);
    // Scaled time now stands still. The fade finishes because SetUpdate(true) put it on unscaled
    // time, while the move stays at its start as the one active tween.
    world.time().setTimeScale(0);
    Run(1.0f);
    EXPECT_EQ(fade, 0.0f);
    EXPECT_EQ(hero->transform().position(), glm::vec3(0));
    EXPECT_EQ(tweens.activeCount(), 1u);
}

TEST_F(TweenTest, ATargetsTweensAreFoundPausedPlayedAndKilledTogether) {
    Entity* foe = world.CreateEntity("foe");
    tweens.Move(hero->transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    tweens.LocalRotate(hero->transform(), {0, 0, 90}, 1.0f).SetEase(Ease::Linear);
    tweens.Move(foe->transform(), {8, 0, 0}, 2.0f).SetEase(Ease::Linear);
    EXPECT_EQ(tweens.TweensOf(*hero).size(), 2u);

    // The result is the number of tweens affected. The foe's tween is left alone: 8 units in 2 s
    // puts it at x = 2 after half a second.
    EXPECT_EQ(tweens.Pause(*hero), 2);
    Run(0.5f);
    EXPECT_EQ(hero->transform().position(), glm::vec3(0));
    ExpectNear(foe->transform().position(), {2, 0, 0});
    EXPECT_EQ(tweens.Play(*hero), 2);
    Run(0.25f);
    ExpectNear(hero->transform().position(), {1, 0, 0});

    EXPECT_EQ(tweens.Kill(*hero), 2);
    EXPECT_TRUE(tweens.TweensOf(*hero).empty());
    EXPECT_EQ(tweens.TweensOf(*foe).size(), 1u);
    Run(0.25f);
    ExpectNear(hero->transform().position(), {1, 0, 0});
    EXPECT_EQ(tweens.KillAll(), 1);
}

TEST_F(TweenTest, ATweenDiesWithItsTargetWithoutTouchingIt) {
    Entity* child = world.CreateEntity("child", hero);
    int callbacks = 0;
    Ref<Tween> move = &tweens.Move(child->transform(), {9, 9, 9}, 1.0f);
    move->OnStep([&] { ++callbacks; }).OnComplete([&] { ++callbacks; });
    Gauge* gauge = world.CreateEntity("gauge")->AddComponent<Gauge>();
    // The lambdas hold a bare pointer, so SetTarget is what ties the tween's life to the gauge.
    // Without it the setter could be called after the gauge is freed.
    Ref<Tween> fill = &tweens
                           .To<float>([gauge] { return gauge->value; },
                                      [gauge](const float& v) { gauge->value = v; }, 1.0f, 1.0f)
                           .SetTarget(gauge)
                           .OnComplete([&] { ++callbacks; });
    Run(0.25f);
    // The first tick has already fired the step callback, so counting starts afresh before the
    // targets go.
    callbacks = 0;

    world.DestroyImmediate(hero);  // the child and its transform are freed now
    Destroy(gauge);                // freed at the end of the next frame
    Run(0.5f);
    EXPECT_FALSE(move);
    EXPECT_FALSE(fill);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(tweens.activeCount(), 0u);

    Entity* gone = world.CreateEntity("gone");
    Tween& late = tweens.Move(gone->transform(), {1, 1, 1}, 1.0f).OnComplete([&] { ++callbacks; });
    world.DestroyImmediate(gone);
    late.Kill(true);  // the target is gone: nothing is written and nothing fires
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, FailingCallbacksAreLoggedAndCallbacksMayKillAnyTween) {
    LogCapture log;
    float a = 0, b = 0;
    int completions = 0;
    Tween& thrower =
        tweens.To<float>([&] { return a; }, [&](const float& v) { a = v; }, 1.0f, 1.0f);
    // Throws at each step. The exception must end in the log and stop neither this tween nor those
    // stepped after it.
    thrower.OnStep([] { throw std::runtime_error("step went wrong"); }).OnComplete([&] {
        ++completions;
    });
    // Made before the killer because tweens step in creation order, and the check on `b` needs
    // this one to have stepped once.
    Ref<Tween> victim =
        &tweens.To<float>([&] { return b; }, [&](const float& v) { b = v; }, 1.0f, 1.0f);
    Ref<Tween> spawned;
    Ref<Tween> killer = &Ramp();
    killer->OnStep([&] {
        victim->Kill();  // ahead of it in this very step
        killer->Kill(true);
        // Adds a tween while the system is in the middle of stepping. It gets its full second from
        // the later Run(1.0f).
        spawned = &Ramp().OnComplete([&] { ++completions; });
    });

    Run(0.25f);
    EXPECT_TRUE(log.Contains("step went wrong"));
    EXPECT_TRUE(log.Contains("onStep"));
    EXPECT_FALSE(victim);
    EXPECT_FALSE(killer);
    EXPECT_EQ(value, 1.0f);  // the killer completed
    EXPECT_TRUE(spawned);
    EXPECT_EQ(b, Evaluate(kDefaultEase, 0.25f));  // stepped before the killer ran

    Run(1.0f);
    EXPECT_EQ(a, 1.0f);  // the thrower ran on to its end
    // One from the thrower and one from the spawned ramp.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

}  // namespace
}  // namespace Platform
