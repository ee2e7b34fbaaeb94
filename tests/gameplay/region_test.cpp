/*
 * Tests a region that checks on a game-time schedule which colliders lie in its shape and raises
 * enter, leave and travel events. MakeRegion wires those events to the fixture's journal, so a
 * test places movers, runs frames or calls Check itself, then compares the journal's text and
 * order. Take empties the journal as it returns it, so tests also call it after their setup to
 * drop the events so far. The later tests let a listener disable or destroy the region in the
 * middle of its own event and pin where the reporting stops.
 */
#include "gameplay/stage/region.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "move_scene.h"

namespace GamePlay::Func {
namespace {

using Platform::Collider2D;
using Platform::Ref;

// A Ref tests false both for null and for an object already destroyed, so either is written as
// "gone" and no dead entity is asked for its name.
std::string NameOf(const Ref<Collider2D>& c) {
    return c ? c->entity().name() : "gone";
}

// Ten steps of 0.1f do not add up to exactly 1 in float arithmetic, so this pins that rounding
// neither delays the fire to check 11 nor drifts in later rounds. isExcute holds just for the tick
// that fired: checks 11 to 19 add nothing to the list.
TEST(RegionIteratorTest, TheOneSecondClockFiresOnTheTenthTenthOfASecond) {
    Region::RegionIterator clock(1);
    int executed = 0;
    clock.OnExucte += [&] { ++executed; };
    std::vector<int> fired;
    for (int check = 1; check <= 30; ++check) {
        clock.Tick(0.1f);
        if (clock.isExcute) {
            fired.push_back(check);
        }
    }
    EXPECT_EQ(fired, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(executed, 3);
}

// Invoke hands a collider on only while isExcute is set, so the call after a single 0.1 s tick is
// dropped. ReduceAll uses up the remaining time at once and leaves the timer at the full 1 s
// again.
TEST(RegionIteratorTest, ReduceAllFiresAtOnceAndInvokePassesOnlyThen) {
    Region::RegionIterator clock(1);
    std::vector<std::string> travelled;
    clock.OnTravalRegion += [&](Ref<Collider2D> c) { travelled.push_back(NameOf(c)); };
    clock.Tick(0.1f);
    clock.Invoke(nullptr);
    EXPECT_TRUE(travelled.empty());
    clock.ReduceAll();
    EXPECT_TRUE(clock.isExcute);
    clock.Invoke(nullptr);
    EXPECT_EQ(travelled, std::vector<std::string>{"gone"});
    EXPECT_FLOAT_EQ(clock.timer.dt, 1);
}

class RegionTest : public Testing::MoveScene {
  protected:
    Region* MakeRegion(float radius, Region::ENUM_TYPE type = Region::ENUM_TYPE::Circle) {
        Platform::Entity* area = At("area", {0, 0});
        return area->AddComponent<Region>([&](Region& r) {
            r.type = type;
            r.radius = radius;
            // These listeners outlive MakeRegion, so they capture none of its locals and reach the
            // journal through the free function Write.
            r.OnEnterRegion +=
                [](Ref<Collider2D> c) { Platform::Testing::Write("enter " + NameOf(c)); };
            r.OnLeaveRegion +=
                [](Ref<Collider2D> c) { Platform::Testing::Write("leave " + NameOf(c)); };
            r.iterator.OnTravalRegion +=
                [](Ref<Collider2D> c) { Platform::Testing::Write("travel " + NameOf(c)); };
        });
    }
    Platform::Entity* Enemy(const std::string& name, glm::vec2 at) { return Mover(name, at); }
    // One 0.02 s frame at a time until `seconds` of game time have passed.
    void Run(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
};

struct StayCase {
    float entersAt;    // seconds after the region is enabled
    int travelEvents;  // during a stay of 2.5 s
};

class RegionStayTest : public RegionTest, public ::testing::WithParamInterface<StayCase> {};

TEST_P(RegionStayTest, AStayOfTwoAndAHalfSecondsGetsOneEnterATravelPerSecondAndOneLeave) {
    MakeRegion(1);
    Platform::Entity* enemy = Enemy("enemy", {5, 0});
    Run(GetParam().entersAt);
    enemy->transform().setPosition({0.5f, 0, 0});
    Run(2.5f);
    enemy->transform().setPosition({5, 0, 0});
    // The clock fires once more within this second, at 3 s or 4 s, but nobody is inside by then,
    // so the leave must stay the last entry.
    Run(1);
    EXPECT_EQ(Count("enter enemy"), 1);
    EXPECT_EQ(Count("travel enemy"), GetParam().travelEvents);
    EXPECT_EQ(Count("leave enemy"), 1);
    EXPECT_EQ(journal.front(), "enter enemy");
    EXPECT_EQ(journal.back(), "leave enemy");
}

// The travel clock's phase starts when the region is enabled: it fires at 1 s, 2 s, 3 s.
INSTANTIATE_TEST_SUITE_P(Phases, RegionStayTest,
                         ::testing::Values(StayCase{0.01f, 2}, StayCase{0.75f, 3}));

// The setup takes 5 x 0.1 s, so each Run(1) below starts halfway between two fires and contains
// exactly one. With a limit of 2 the events go backwards from the newest entry: e5, then e4.
TEST_F(RegionTest, TravelCountLimitsTheEventsToTheMostRecentlyEntered) {
    Region* region = MakeRegion(2);
    for (int i = 1; i <= 5; ++i) {
        Enemy("e" + std::to_string(i), {5, 0});
    }
    for (int i = 1; i <= 5; ++i) {  // e1 enters first, e5 last
        world.Find("e" + std::to_string(i))
            ->transform()
            .setPosition({0, 0.1f * static_cast<float>(i), 0});
        Run(0.1f);
    }
    region->travalCount = 2;
    Take();
    Run(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"travel e5", "travel e4"}));
    region->travalCount = 0;
    Run(1);
    EXPECT_TRUE(Take().empty());
    // A negative count means no limit, unlike 0, which silences the travel events: all five
    // colliders are reported.
    region->travalCount = -3;
    Run(1);
    EXPECT_EQ(Take().size(), 5u);
}

// Both colliders are found by the same check, and the enters come in reverse: b was created after
// a, yet is reported first. Anything that relies on the order inside the region depends on this.
TEST_F(RegionTest, ColliderFoundTogetherEnterLastFoundFirst) {
    MakeRegion(2);
    Enemy("a", {0, 0});
    Enemy("b", {0.5f, 0});
    Run(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"enter b", "enter a"}));
}

// The forced travel comes 0.5 s into the clock's first second. Without a restart the next one
// would follow 0.5 s later; with it, 0.9 s stay silent and the event comes at 1 s.
TEST_F(RegionTest, CheckWithTravelFiresAtOnceAndRestartsTheClock) {
    Region* region = MakeRegion(1);
    Enemy("enemy", {0, 0});
    Run(0.5f);
    Take();
    region->Check(true);
    EXPECT_EQ(Take(), std::vector<std::string>{"travel enemy"});
    Run(0.9f);
    EXPECT_TRUE(Take().empty());
    Run(0.1f);
    EXPECT_EQ(Take(), std::vector<std::string>{"travel enemy"});
}

// The colliders enter one check apart, which fixes the order as a, b, c. Disabling reports the
// leaves inside the setEnabled call, newest first, and empties inRegions, so enabling again makes
// all three enter anew.
TEST_F(RegionTest, DisablingReportsEveryColliderInsideLeavingLastEnteredFirst) {
    Region* region = MakeRegion(2);
    Platform::Entity* a = Enemy("a", {5, 0});
    Platform::Entity* b = Enemy("b", {5, 0});
    Platform::Entity* c = Enemy("c", {5, 0});
    for (Platform::Entity* e : {a, b, c}) {
        e->transform().setPosition({0, 0, 0});
        Run(0.1f);
    }
    Take();
    region->setEnabled(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"leave c", "leave b", "leave a"}));
    EXPECT_TRUE(region->inRegions.empty());
    Run(1);
    EXPECT_TRUE(Take().empty());  // no checks while disabled
    region->setEnabled(true);
    Run(0.1f);
    EXPECT_EQ(Take().size(), 3u);  // a fresh start
}

// A destroyed collider's Ref reads as false but still equals the Ref handed out on entering. A
// listener that remembers colliders by Ref can therefore still find the entry that a leave belongs
// to.
TEST_F(RegionTest, AColliderDestroyedInsideLeavesAtTheNextCheckAsTheSameMissingRef) {
    Region* region = MakeRegion(1);
    Platform::Entity* enemy = Enemy("enemy", {0, 0});
    Ref<Collider2D> entered;
    region->OnEnterRegion += [&](Ref<Collider2D> c) { entered = c; };
    Ref<Collider2D> left;
    region->OnLeaveRegion += [&](Ref<Collider2D> c) { left = c; };
    Run(0.1f);
    ASSERT_TRUE(entered);
    world.DestroyImmediate(enemy);
    Take();
    Run(0.1f);
    EXPECT_EQ(Take(), std::vector<std::string>{"leave gone"});
    EXPECT_FALSE(left);
    EXPECT_TRUE(left == entered);
    EXPECT_TRUE(region->inRegions.empty());
}

// The region stands at the origin with radius 0, so a hit at x = 10 can only come from the
// assigned collider. Both movers lie within its 2 x 2 box, and the layer filter alone keeps
// "unseen" out.
TEST_F(RegionTest, AColliderRegionAsksItsShapeWithItsFilter) {
    Region* region = MakeRegion(0, Region::ENUM_TYPE::Collider);
    Platform::Entity* shape = At("shape", {10, 0});
    region->col = Box(shape, {2, 2}, true);
    region->filter2D = Platform::LayerBit(3);
    Platform::Entity* seen = Enemy("seen", {10, 0});
    seen->setLayer(3);
    Enemy("unseen", {10, 0.5f});
    Run(0.1f);
    EXPECT_EQ(Take(), std::vector<std::string>{"enter seen"});
    // Once its shape is destroyed the region finds nothing, so the collider still listed leaves at
    // the next check.
    world.DestroyImmediate(shape);
    Run(0.1f);
    EXPECT_EQ(Take(), std::vector<std::string>{"leave seen"});
}

// The mover at the centre is on another layer and must never enter. The one at x = 1.5 lies beyond
// radius 1 but within 1 x 2 once the scale is doubled, and the change counts from the next check
// on.
TEST_F(RegionTest, TheCircleQuerySeesItsLayersAndTheScaledRadius) {
    Region* region = MakeRegion(1);
    region->layerMask = Platform::LayerBit(2);
    Enemy("near", {1.5f, 0})->setLayer(2);
    Enemy("other", {0, 0});
    Run(0.1f);
    EXPECT_TRUE(Take().empty());
    region->scale = 2;
    Run(0.1f);
    EXPECT_EQ(Take(), std::vector<std::string>{"enter near"});
}

// Two seconds also cover fires of the travel clock, so neither the query nor the clock may report
// the mover at the centre.
TEST_F(RegionTest, AnUnknownTypeNeverQueries) {
    MakeRegion(5, static_cast<Region::ENUM_TYPE>(7));
    Enemy("enemy", {0, 0});
    Run(2);
    EXPECT_TRUE(journal.empty());
}

TEST_F(RegionTest, StandsStillAtTimeScaleZeroAndTakesANewIntervalWhenEnabledAgain) {
    Region* region = MakeRegion(1);
    Enemy("enemy", {0, 0});
    world.time().setTimeScale(0);
    Run(1);
    EXPECT_TRUE(journal.empty());
    world.time().setTimeScale(1);
    // The new interval is stored at once, but the schedule already running keeps its 0.1 s pace
    // until the region is enabled again.
    region->SetInterval(0.5f);
    Run(0.1f);
    EXPECT_EQ(Take(), std::vector<std::string>{"enter enemy"});  // still every 0.1 s
    // Enabling starts a schedule of 0.5 s, so the next 0.4 s are silent. The travel clock is not
    // reset: the check made before this already took 0.5 off it, so one more check is enough to
    // fire it.
    region->setEnabled(false);
    region->setEnabled(true);
    Take();
    Run(0.4f);
    EXPECT_TRUE(Take().empty());
    Run(0.1f);
    // Each check ticks the travel clock by the stored interval: 1 - 0.5 - 0.5 fires.
    EXPECT_EQ(Take(), (std::vector<std::string>{"enter enemy", "travel enemy"}));
}

// The first leave disables the region, and disabling reports leaves itself while the outer check
// is still going through its own. The two passes must not report the same collider twice or skip
// one.
TEST_F(RegionTest, AListenerThatDisablesTheRegionOnALeaveGetsEachLeaveOnce) {
    Region* region = MakeRegion(2);
    std::vector<Platform::Entity*> enemies;
    for (const char* name : {"a", "b", "c"}) {
        enemies.push_back(Enemy(name, {0, 0}));
    }
    Run(0.1f);
    region->OnLeaveRegion += [&](Ref<Collider2D>) { region->setEnabled(false); };
    for (Platform::Entity* e : enemies) {
        e->transform().setPosition({9, 9, 0});
    }
    // Check is called directly with no frame in between, so the moved transforms have to be passed
    // to the physics first or the query would still find the old positions.
    physics().SyncTransforms();
    Take();
    region->Check(false);
    EXPECT_TRUE(region->inRegions.empty());
    for (const char* leave : {"leave a", "leave b", "leave c"}) {
        EXPECT_EQ(Count(leave), 1) << leave;  // each once, none twice
    }
    EXPECT_FALSE(region->enabled());
}

// DestroyImmediate reports the leave before it returns, while the listeners are still attached; no
// further frame is needed.
TEST_F(RegionTest, DestroyingTheRegionReportsTheLeavesThenDropsTheListeners) {
    Region* region = MakeRegion(1);
    Enemy("enemy", {0, 0});
    Run(0.1f);
    Take();
    world.DestroyImmediate(&region->entity());
    EXPECT_EQ(Take(), std::vector<std::string>{"leave enemy"});
}

// A listener that destroys the region's own object ends the check there: the destruction
// reports the colliders still inside leaving, then nothing of the region is touched again.
enum class Destroyer { Enter, Travel, Leave };

struct DestroyCase {
    Destroyer on;
    std::vector<std::string> reported;
};

class RegionDestroyedTest : public RegionTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(RegionDestroyedTest, AListenerThatDestroysTheRegionsObjectEndsTheCheck) {
    Region* region = MakeRegion(2);
    Platform::Entity* a = Enemy("a", {0, 0});
    Platform::Entity* b = Enemy("b", {0.5f, 0});
    // The entity is fetched up front because the region pointer must not be used once a listener
    // has destroyed its object.
    Platform::Entity* area = &region->entity();
    auto destroy = [&](Ref<Collider2D>) { world.DestroyImmediate(area); };
    if (GetParam().on == Destroyer::Enter) {
        // Added before the first check, so the first enter event already destroys the region.
        region->OnEnterRegion += destroy;
    } else {
        Run(0.1f);  // b enters first, then a
        if (GetParam().on == Destroyer::Travel) {
            region->iterator.OnTravalRegion += destroy;
        } else {
            region->OnLeaveRegion += destroy;
            a->transform().setPosition({9, 9, 0});
            b->transform().setPosition({9, 9.5f, 0});
        }
    }
    physics().SyncTransforms();
    Take();
    // A Ref can be tested after the destruction, which the raw region pointer cannot.
    const Ref<Region> alive(region);
    region->Check(GetParam().on == Destroyer::Travel);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Take(), GetParam().reported);
    Run(1);
    EXPECT_TRUE(Take().empty());
}

// A collider counts as inside only after its enter event returns, so destroying on "enter b"
// yields no leave for b and no enter for a. On travel, a is newest and comes first, then the
// destruction reports both leaves. On leave, "leave a" is already out, so the destruction adds
// just b.
INSTANTIATE_TEST_SUITE_P(Listeners, RegionDestroyedTest,
                         ::testing::Values(DestroyCase{Destroyer::Enter, {"enter b"}},
                                           DestroyCase{Destroyer::Travel,
                                                       {"travel a", "leave a", "leave b"}},
                                           DestroyCase{Destroyer::Leave, {"leave a", "leave b"}}));

// Here the leaves come from disabling, not from a check. Destroying the object inside the first
// one ends the loop, and the destruction does not report the second collider either, so one event
// remains.
TEST_F(RegionTest, ALeaveListenerThatDestroysTheRegionWhileItIsDisabledStopsTheLeaves) {
    Region* region = MakeRegion(2);
    Enemy("a", {0, 0});
    Enemy("b", {0.5f, 0});
    Run(0.1f);
    Platform::Entity* area = &region->entity();
    region->OnLeaveRegion += [&](Ref<Collider2D>) { world.DestroyImmediate(area); };
    Take();
    region->setEnabled(false);
    EXPECT_EQ(Take().size(), 1u);
    EXPECT_EQ(world.Find("area"), nullptr);
}

// A bullet recycled on its first touch disables its region inside the enter event: the check
// stops, so the region keeps nobody inside and reports the touch again when used again.
TEST_F(RegionTest, AnEnterListenerThatDisablesTheRegionLeavesItEmptyForItsNextUse) {
    Region* region = MakeRegion(2);
    Enemy("a", {0, 0});
    Enemy("b", {0.5f, 0});
    // Kept in a variable so that the same listener can be removed with -= below.
    Platform::Function<void(Ref<Collider2D>)> recycle = [&](Ref<Collider2D>) {
        region->setEnabled(false);
    };
    region->OnEnterRegion += recycle;
    Run(0.1f);
    // Neither "enter a" nor "leave b" may follow: the check stops after the first event, and b was
    // not yet counted as inside.
    EXPECT_EQ(Take(), std::vector<std::string>{"enter b"});
    EXPECT_TRUE(region->inRegions.empty());
    region->OnEnterRegion -= recycle;
    region->setEnabled(true);
    Run(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"enter b", "enter a"}));
}

// A script keeps Overlap (reading the field gives a copy) and calls it after the region is
// gone: nothing happens.
TEST_F(RegionTest, AKeptOverlapDoesNothingOnceTheRegionIsDestroyed) {
    Region* region = MakeRegion(1);
    Enemy("inside", {0, 0});
    Run(0.1f);
    Platform::Function<void()> kept = region->Overlap;
    ASSERT_TRUE(kept);
    // Emptied first, so the single entry found afterwards can only come from calling the copy.
    region->overlapList.clear();
    kept();
    EXPECT_EQ(region->overlapList.size(), 1u) << "the copy asks while the region lives";
    world.DestroyImmediate(&region->entity());
    EXPECT_NO_THROW(kept());
}

}  // namespace
}  // namespace GamePlay::Func
