/*
 * Exercises the small gameplay helpers under common/func one by one: counters, flags, chance
 * rolls, timers, rectangle clamping, looping counts, reference-counted visibility, enum dispatch,
 * single instances and random ranges. Most tests build a local helper, drive it through a few
 * calls and compare exact results. The chance and range tests go through the one shared
 * Platform::Random instead, queueing the draws they want, so a draw left in the queue would reach
 * whichever test rolls next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/func/chance.h"
#include "common/func/clamped_rect.h"
#include "common/func/counter.h"
#include "common/func/delta_timer.h"
#include "common/func/enum_funcs.h"
#include "common/func/flags.h"
#include "common/func/loop_count.h"
#include "common/func/random_range.h"
#include "common/func/rect_extensions.h"
#include "common/func/ref_active.h"
#include "common/func/singleton.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

namespace Common::Func {
namespace {

TEST(CounterTest, AbsentKeysReadAsZeroAndCountsWrapInsteadOfOverflowing) {
    Counter<std::string> counter;
    EXPECT_EQ(counter.GetCount("kills"), 0);
    EXPECT_FALSE(counter.valCounter.contains("kills"));
    counter.ClearCount("kills");
    EXPECT_FALSE(counter.valCounter.contains("kills"));
    // An absent key counts from zero and there is no floor, so one decrement gives -1.
    counter.DecCount("lost");
    EXPECT_EQ(counter.GetCount("lost"), -1);
    // CountVal adds 1 by default and returns the new total: 1 here, then 1 + 5 = 6 on the next
    // call.
    counter.CountVal("kills");
    EXPECT_EQ(counter.CountVal("kills", 5), 6);
    // Clearing a key that exists zeroes it but keeps its entry, while clearing an absent key above
    // created none.
    counter.ClearCount("kills");
    EXPECT_EQ(counter.GetCount("kills"), 0);
    EXPECT_TRUE(counter.valCounter.contains("kills"));

    Counter<int> damage;
    damage.CountVal(1, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(damage.CountVal(1), std::numeric_limits<int32_t>::min());
}

TEST(FlagsTest, SetClearAndHas) {
    Flags<int> flags;
    flags.Clear(3);  // absent: nothing happens
    flags.Set(3);
    flags.Set(3);
    flags.Set(4);
    flags.Clear(4);
    EXPECT_TRUE(flags.Has(3));
    EXPECT_FALSE(flags.Has(4));
    flags.Clear();
    EXPECT_FALSE(flags.Has(3));
}

class ChanceTest : public ::testing::Test {
  protected:
    // Random is shared by the whole process, so unused scripted draws have to be dropped after
    // each test.
    void TearDown() override { random.ClearScript(); }
    Platform::Random& random = Platform::Random::Instance();
};

TEST_F(ChanceTest, CertainChancesDrawNothing) {
    struct Case {
        float val;
        bool pass;
    };
    // 100 and above always pass, 0 and below always fail, and NaN counts as a failure. None of
    // these may consume a random number, which would shift the sequence for later rolls.
    for (Case c : {Case{100, true}, Case{150, true}, Case{0, false}, Case{-5, false},
                   Case{std::numeric_limits<float>::quiet_NaN(), false}}) {
        SCOPED_TRACE(c.val);
        Chance chance(c.val);
        uint64_t draws = random.drawCount();
        EXPECT_EQ(chance.pass(), c.pass);
        EXPECT_EQ(chance.skip(), !c.pass);
        EXPECT_EQ(chance[c.val], c.pass);
        EXPECT_EQ(random.drawCount(), draws);
    }
}

TEST_F(ChanceTest, EachRollDrawsOnceAndPassesBelowTheChance) {
    Chance chance(50);
    // Each of the six calls below takes one value in order. A call that drew twice, or not at all,
    // would shift the rest and leave scriptedLeft() off zero.
    random.Script({49.9, 50, 50, 49.9, 30, 30});
    EXPECT_TRUE(chance.pass());
    EXPECT_FALSE(chance.pass());  // a draw equal to the chance fails
    EXPECT_TRUE(chance.skip());
    EXPECT_FALSE(chance.skip());
    // Indexing rolls against the given value, not the stored 50: a draw of 30 passes 30.5 but
    // fails 30, although it would pass 50 both times.
    EXPECT_TRUE(chance[30.5f]);
    EXPECT_FALSE(chance[30]);
    EXPECT_EQ(random.scriptedLeft(), 0u);
    EXPECT_EQ(Chance().val, 100);
}

TEST(DeltaTimerTest, FiresOncePerTickWithoutCarryOver) {
    int fired = 0;
    DeltaTimer timer(1, [&] { ++fired; });
    timer.dt = 0.25f;
    // The step overshoots the remaining 0.25 by 0.05, and the timer still restarts from the full
    // interval of 1, not from 0.95.
    EXPECT_TRUE(timer.Tick(0.3f));
    EXPECT_EQ(timer.dt, 1);
    // A step five intervals long fires once, not five times.
    EXPECT_TRUE(timer.Tick(5));
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timer.Tick(0.5f));
    // The tick before left 0.5. ReduceAll uses that up, so even a tick of zero length fires.
    timer.ReduceAll();
    EXPECT_TRUE(timer.Tick(0));
    // 1 - 0.75 leaves 0.25, and the next tick brings it to exactly zero, which already counts as
    // elapsed.
    timer.Reduce(0.75f);
    EXPECT_TRUE(timer.Tick(0.25f));
    EXPECT_EQ(fired, 4);
    // Release drops the listeners but not the timing: Tick still returns true while fired stays at
    // 4.
    timer.Release();
    EXPECT_TRUE(timer.Tick(1));
    EXPECT_EQ(fired, 4);
}

TEST(DeltaTimerTest, AListenerThatSetsTheIntervalRestartsFromIt) {
    DeltaTimer timer(1);
    // The interval changes in the middle of a tick, and the restart must use the new 3 instead of
    // the old 1.
    timer.OnTimer += [&] { timer.setInterval(3); };
    timer.Tick(1);
    EXPECT_EQ(timer.interval(), 3);
    EXPECT_EQ(timer.dt, 3);
}

TEST(ClampedRectTest, TheCentreStaysInsideTheAreaShrunkByHalfTheSize) {
    ClampedRect view;
    view.setSize({10, 6});
    const Platform::Rect area{0, 0, 100, 100};
    view.SetClampRect(area);
    // Half the size is (5, 3), so x may run from 0 + 5 to 100 - 5 and y from 0 + 3 to 100 - 3.
    EXPECT_EQ(view.clampRect, Platform::Rect::FromMinMax(5, 3, 95, 97));
    view.setCenter({-20, 50});
    EXPECT_EQ(view.center(), glm::vec2(5, 50));
    // rect is stored by its corner: centre (5, 50) minus half the size gives (0, 47).
    EXPECT_EQ(view.rect, (Platform::Rect{0, 47, 10, 6}));
    view.setCenter({200, 200});
    EXPECT_EQ(view.center(), glm::vec2(95, 97));

    // The first offset component moves only the left bound outwards, from 5 to 3; the right bound
    // stays at 95.
    view.SetClampRect(area, {2, 0, 0, 0});
    EXPECT_EQ(view.clampRect.xMin(), 3);
    EXPECT_EQ(view.clampRect.xMax(), 95);
}

TEST(RectExtensionsTest, ClampsPerAxisAndAnInvertedAxisGivesItsMaximum) {
    const Platform::Rect inverted = Platform::Rect::FromMinMax(10, 0, 0, 10);
    struct Case {
        glm::vec2 in;
        glm::vec2 out;
    };
    // On the inverted x axis the lower bound of 10 wins first: 5 and -3 lie below it and give 10.
    // 20 is not below it but exceeds the upper bound, so it gives 0. The y axis clamps normally.
    for (Case c : {Case{{5, 5}, {10, 5}}, Case{{-3, 11}, {10, 10}}, Case{{20, -1}, {0, 0}}}) {
        EXPECT_EQ(RectExtensions::Clamp(inverted, c.in), c.out);
    }
    // The pointer overloads change the point in place, and z is left alone.
    glm::vec3 p(50, -50, 7);
    RectExtensions::Clamp(Platform::Rect{0, 0, 10, 10}, &p);
    EXPECT_EQ(p, glm::vec3(10, 0, 7));
    glm::vec2 q(-1, 4);
    RectExtensions::Clamp(Platform::Rect{0, 0, 10, 10}, &q);
    EXPECT_EQ(q, glm::vec2(0, 4));
}

TEST(LoopCountTest, UpWrapsToZeroAndDownNeverLandsOnZero) {
    LoopCount up(3);
    std::vector<int> ups;
    for (int i = 0; i < 3; ++i) {
        ups.push_back(++up);
    }
    EXPECT_EQ(ups, (std::vector<int>{1, 2, 0}));

    // From 0 the count steps back to 2, then 1. The next step would reach 0 and goes to 2 instead,
    // so the cycle is one value shorter than going up.
    LoopCount down(3);
    std::vector<int> downs;
    for (int i = 0; i < 4; ++i) {
        downs.push_back(--down);
    }
    EXPECT_EQ(downs, (std::vector<int>{2, 1, 2, 1}));

    LoopCount edge(5);
    // Incrementing the largest int must wrap to 0 without overflowing.
    edge.count = std::numeric_limits<int>::max();
    EXPECT_EQ(++edge, 0);
}

TEST(RefActiveTest, ShowsItsObjectWhileTheCountIsPositive) {
    Platform::World world;
    Platform::Entity* blocker = world.CreateEntity("blocker");
    auto* ref = blocker->AddComponent<RefActive>();
    // A negative count is stored as 0. Otherwise the single increment below would give -2 and
    // leave the object hidden.
    ref->setRefCount(-3);
    EXPECT_EQ(ref->refCount(), 0);
    EXPECT_FALSE(blocker->activeSelf());
    ref->setRefCount(ref->refCount() + 1);
    EXPECT_TRUE(blocker->activeSelf());
    ref->setRefCount(ref->refCount() - 1);
    EXPECT_FALSE(blocker->activeSelf());
}

TEST(EnumFuncsTest, InvokesTheSelectedActionAndAMissingOneIsAUsageError) {
    std::string ran;
    EnumFuncs<ENUM_ASIX> axis;
    axis[ENUM_ASIX::X] = [&] { ran += "x"; };
    axis[ENUM_ASIX::Z] = [&] { ran += "z"; };
    axis.sub = ENUM_ASIX::Z;
    axis.Invoke();
    EXPECT_EQ(ran, "z");
    // Assigning null removes the entry instead of storing an empty function, so Invoke finds
    // nothing for the selected Z.
    axis[ENUM_ASIX::Z] = nullptr;
    EXPECT_FALSE(axis.funcs.contains(ENUM_ASIX::Z));
    EXPECT_THROW(axis.Invoke(), std::logic_error);
}

struct Tool : Singleton<Tool> {
    int uses = 0;
};

TEST(SingletonTest, MakesOneInstanceOnFirstUse) {
    Tool::ins().uses++;
    Tool::ins().uses++;
    EXPECT_EQ(&Tool::ins(), &Tool::ins());
    EXPECT_EQ(Tool::ins().uses, 2);
}

TEST(RandomRangeTest, DrawsBetweenItsBounds) {
    Platform::Random& random = Platform::Random::Instance();
    RandomRange range{true, 2, 4};
    // Scripted draws are in the range's own units, so 3.5 comes back unchanged. The second val()
    // has no script left and can only be checked against the bounds.
    random.Script({3.5});
    EXPECT_EQ(range.val(), 3.5f);
    float drawn = range.val();
    EXPECT_GE(drawn, 2);
    EXPECT_LE(drawn, 4);
}

}  // namespace
}  // namespace Common::Func
