/*
 * Covers the life of a dropped item, from joining the hub's list to its return to the pool, and
 * the attraction that pulls items to a target. Pick-up tests call the trigger handlers directly
 * with an item's collider, so no physics step has to bring the two together. Attraction tests drop
 * rows of gems and count how many are marked or flying after each tick of 0.02 s, because the
 * collector works through its queues in batches.
 */
#include <gtest/gtest.h>

#include "common/object_pool/pool_extensions.h"
#include "config/cfg/cfg_item.h"
#include "gameplay/item/count_gem_visible.h"
#include "item_world.h"

namespace ItemTest {
namespace {

constexpr int kGold = 101;
constexpr int kGem = 202;

constexpr int kGemClass = static_cast<int>(cfg::ItemCls::expball);

class PickUpTest : public ItemWorld {};

TEST_F(PickUpTest, InitJoinsTheHubAndCountsGemsRemoveUndoesIt) {
    Quorvel::Item::Item* gem = Drop(kGem, {5, 0});
    Quorvel::Item::Item* gold = Drop(kGold, {6, 0});
    ASSERT_NE(gem, nullptr);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gem->id(), kGem);
    // Both items join the list, but gold is not a gem, so the gem count stays at 1.
    EXPECT_EQ(env->gems, 1);
    EXPECT_EQ(env->items.size(), 2u);
    EXPECT_TRUE(gem->col->enabled());

    gem->Remove();
    EXPECT_EQ(env->gems, 0);
    EXPECT_EQ(env->items.size(), 1u);
    EXPECT_FALSE(gem->entity().activeInHierarchy());
    gem->Remove();  // outside a life: nothing
    EXPECT_EQ(env->gems, 0);
    // Remove ends the item's life without raising a pick-up, unlike Touch.
    EXPECT_TRUE(picked.empty());
}

TEST_F(PickUpTest, TouchRaisesPlayerGetItemWithThePositionThenReturnsToThePool) {
    auto* trigger = player->AddComponent<Quorvel::Item::ItemTrigger>();
    Quorvel::Item::Item* gem = Drop(kGem, {5, 0});
    ASSERT_NE(gem, nullptr);
    glm::vec3 at = gem->transform().position();
    // The starting values cannot come from a working listener, so the checks below also fail if
    // the listener never runs.
    int gemsSeen = -1;
    bool activeSeen = false;
    env->gameEvent.PlayerGetItem.AddListener([&](int, glm::vec3) {
        gemsSeen = env->gems;
        activeSeen = gem->entity().activeInHierarchy();
    });
    trigger->OnTriggerEnter(*gem->col);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].id, kGem);
    EXPECT_EQ(picked[0].pos, at);
    // The event comes first, the return to the pool after it.
    EXPECT_EQ(gemsSeen, 1);
    EXPECT_TRUE(activeSeen);
    EXPECT_EQ(env->gems, 0);
    EXPECT_TRUE(env->items.empty());
    EXPECT_FALSE(gem->entity().activeInHierarchy());
}

// The first touch ends the item's life, and the second trigger then finds nothing to pick up.
// Without that guard the gem count would drop to -1 and the event would be raised twice.
TEST_F(PickUpTest, TwoTriggersTouchingInOneStepPickUpOnce) {
    auto* first = player->AddComponent<Quorvel::Item::ItemTrigger>();
    auto* second = player->AddComponent<Quorvel::Item::ItemTriggerInterval>();
    Quorvel::Item::Item* gem = Drop(kGem, {5, 0});
    ASSERT_NE(gem, nullptr);
    // Both triggers hear the same entering collider in one step.
    Platform::Collider2D& entering = *gem->col;
    first->OnTriggerEnter(entering);
    second->OnTriggerEnter(entering);
    EXPECT_EQ(picked.size(), 1u);
    EXPECT_EQ(env->gems, 0);
    gem->Touch();  // after the life ended
    EXPECT_EQ(picked.size(), 1u);
    EXPECT_EQ(env->gems, 0);
}

TEST_F(PickUpTest, TheClassFilterPicksOnlyListedClasses) {
    auto* trigger = player->AddComponent<Quorvel::Item::ItemTrigger>();
    trigger->AddItemType(kGemClass);
    EXPECT_TRUE(trigger->flags.Has(kGemClass));
    Quorvel::Item::Item* gold = Drop(kGold, {5, 0});
    Quorvel::Item::Item* gem = Drop(kGem, {5.1f, 0});
    // Gold is tried first and stays in the list; a trigger without listed classes would have to
    // take it.
    trigger->OnTriggerEnter(*gold->col);
    trigger->OnTriggerEnter(*gem->col);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].id, kGem);
    EXPECT_EQ(env->items.size(), 1u);
}

// The interval is spent before the class is checked: the gold is refused, yet its time is stored
// and blocks the gem that follows.
TEST_F(PickUpTest, AGoldItemSpendsTheIntervalOfAGemOnlyTrigger) {
    auto* trigger = player->AddComponent<Quorvel::Item::ItemTriggerInterval>();
    trigger->AddItemType(kGemClass);
    Tick(30);  // past the first interval
    Quorvel::Item::Item* gold = Drop(kGold, {5, 0});
    Quorvel::Item::Item* gem = Drop(kGem, {8, 0});
    trigger->OnTriggerEnter(*gold->col);
    float spent = trigger->lastGetSecond;
    EXPECT_GT(spent, 0);
    Tick(15);  // 0.3 s after the gold entered
    trigger->OnTriggerEnter(*gem->col);
    EXPECT_TRUE(picked.empty());
    // A touch refused for coming too early leaves the stored time alone, so it does not lengthen
    // the wait.
    EXPECT_EQ(trigger->lastGetSecond, spent);
    EXPECT_EQ(env->gems, 1);
}

TEST_F(PickUpTest, TheMagnetFliesItemsToTheHeroWhoPicksThemUp) {
    auto* trigger = player->AddComponent<Quorvel::Item::ItemTrigger>();
    Quorvel::Item::Item* gem = Drop(kGem, {2, 0});
    ASSERT_NE(gem, nullptr);
    magnetObject->GetComponent<Quorvel::Item::AttractorTrigger>()->OnTriggerEnter(
        *Attractable(gem)->cols[0]);
    EXPECT_EQ(Attractable(gem)->MoveToTarget->target.get(), magnetObject);
    // The collider is off during the flight, so the magnet cannot catch the same item again.
    EXPECT_FALSE(Attractable(gem)->cols[0]->enabled());
    EXPECT_TRUE(Attractable(gem)->isMovingToTarget());
    // The length is the distance from the world's origin; a smaller value after five ticks shows
    // that the gem moved inward from (2, 0).
    float start = glm::length(gem->transform().position());
    Tick(5);
    EXPECT_LT(glm::length(gem->transform().position()), start);
    trigger->OnTriggerEnter(*gem->col);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_FALSE(gem->entity().activeInHierarchy());
    EXPECT_TRUE(env->collector()->collects.empty());
}

// Repeated calls for the same state count once, so the counter goes from 0 to 1 and back to 0,
// never to 2 or below zero.
TEST_F(PickUpTest, TheGemCounterFollowsVisibilityOncePerChange) {
    auto* counter = world.CreateEntity("Shown")->AddComponent<Quorvel::Item::CountGemVisible>();
    counter->OnBecameVisible();
    counter->OnBecameVisible();
    EXPECT_EQ(env->visibleGems, 1);
    counter->OnBecameInvisible();
    counter->OnBecameInvisible();
    EXPECT_EQ(env->visibleGems, 0);
}

class AttractorTest : public ItemWorld {
  protected:
    std::vector<Quorvel::Item::Item*> DropRow(int count) {
        std::vector<Quorvel::Item::Item*> items;
        for (int i = 0; i < count; ++i) {
            // Farther items first, so that the pass's order is not the list's.
            items.push_back(Drop(kGem, {10 + 0.1f * static_cast<float>(count - i), 1}));
        }
        return items;
    }
    static int Count(const std::vector<Quorvel::Item::Item*>& items,
                     bool (*test)(Quorvel::Item::Item*)) {
        int n = 0;
        for (auto* item : items) {
            n += test(item) ? 1 : 0;
        }
        return n;
    }
    static bool Flying(Quorvel::Item::Item* item) { return Attractable(item)->isMovingToTarget(); }
};

// The first call starts one item at once, and each batch then takes up to ten: 1, 11, 21, and
// finally 25 with the four that are left.
TEST_F(AttractorTest, TheMagnetQueueStartsTenEntriesEveryFiftyMilliseconds) {
    std::vector<Quorvel::Item::Item*> items = DropRow(25);
    Tick();
    for (auto* item : items) {
        Attractable(item)->MarkToAttract(player, true);
    }
    // The drain starts with the first call.
    EXPECT_EQ(Count(items, Flying), 1);
    std::vector<int> batches;
    std::vector<int> ticks;
    int last = 1;
    for (int tick = 1; tick <= 15; ++tick) {
        Tick();
        // Notes a tick only when the number of flying items changed, so both lists hold one entry
        // for each batch.
        if (int now = Count(items, Flying); now != last) {
            batches.push_back(now);
            ticks.push_back(tick);
            last = now;
        }
    }
    EXPECT_EQ(batches, (std::vector<int>{11, 21, 25}));
    // 0.05 s of game time rounds up to three steps of 0.02 s.
    EXPECT_EQ(ticks, (std::vector<int>{3, 6, 9}));
    EXPECT_FALSE(env->collector()->IsCollectingCol);
}

TEST_F(AttractorTest, MarkingAnItemWithATargetChangesNothing) {
    std::vector<Quorvel::Item::Item*> items = DropRow(1);
    auto* item = Attractable(items[0]);
    // The first target is set outside the magnet queue. The second call asks for another target
    // through that queue, and must neither replace the first nor leave an entry behind.
    item->MarkToAttract(objLayer, false);
    Tick(5);
    item->MarkToAttract(player, true);
    EXPECT_EQ(item->MoveToTarget->target.get(), objLayer);
    EXPECT_TRUE(env->collector()->collectingsCol.empty());
    EXPECT_FALSE(env->collector()->IsCollectingCol);
}

TEST_F(AttractorTest, AttractAllMarks51NearestPerFrame) {
    std::vector<Quorvel::Item::Item*> items = DropRow(120);
    Tick();
    // The first pass runs within this call, before any tick: 51 are marked now, 102 after one
    // tick, and the last 18 after the next.
    env->collector()->AttractAll();
    EXPECT_EQ(Count(items, Marked), 51);
    // The nearest are the last dropped.
    EXPECT_TRUE(Marked(items[119]));
    EXPECT_FALSE(Marked(items[0]));
    Tick();
    EXPECT_EQ(Count(items, Marked), 102);
    Tick();
    EXPECT_EQ(Count(items, Marked), 120);
    EXPECT_TRUE(Marked(items[0]));
}

TEST_F(AttractorTest, EachFreshItemTakesTwoPlacesInTheOrdinaryQueue) {
    std::vector<Quorvel::Item::Item*> items = DropRow(20);
    Tick();
    env->collector()->AttractAll();
    // The drain starts on the nearest item's first place; the other 39 places wait.
    EXPECT_EQ(Count(items, Flying), 1);
    // 20 items with two places each make 40, less the one already used.
    EXPECT_EQ(env->collector()->collectings.size(), 39u);
    // Next batch: the nearest item's second place, four pairs and one more item.
    Tick(3);
    // Ten places are used: one for the item already flying, eight for four pairs and one for the
    // next item. That adds five to the flying count and leaves 39 - 10 = 29.
    EXPECT_EQ(Count(items, Flying), 6);
    EXPECT_EQ(env->collector()->collectings.size(), 29u);
}

TEST_F(AttractorTest, AttractInCameraLeavesOffScreenItemsAtRest) {
    Quorvel::Item::Item* near = Drop(kGem, {3, 1});
    Quorvel::Item::Item* off = Drop(kGem, {30, 1});
    ASSERT_NE(near, nullptr);
    ASSERT_NE(off, nullptr);
    Tick();
    env->collector()->AttractInCamera();
    EXPECT_TRUE(Marked(near));
    EXPECT_FALSE(Marked(off));
}

TEST_F(AttractorTest, QueuedItemsWaitWhileTheGameIsPaused) {
    std::vector<Quorvel::Item::Item*> items = DropRow(12);
    Tick();
    world.time().setTimeScale(0);
    for (auto* item : items) {
        Attractable(item)->MarkToAttract(player, true);
    }
    // Ten ticks would be enough for all 12 items if the game were running. The one that flies was
    // started by the first call itself, not by a timed batch.
    Tick(10);
    EXPECT_EQ(Count(items, Flying), 1);
    world.time().setTimeScale(1);
    Tick(3);
    EXPECT_EQ(Count(items, Flying), 11);
}

// A script keeps TriggerEvent (reading the field gives a copy) and calls it after the item is
// gone: no pick-up is raised.
TEST_F(PickUpTest, AKeptTriggerEventOfADestroyedItemRaisesNothing) {
    Quorvel::Item::Item* gem = Drop(kGem, {5, 0});
    ASSERT_NE(gem, nullptr);
    Platform::Delegate<void()> kept = gem->TriggerEvent;
    kept.Invoke();
    ASSERT_EQ(picked.size(), 1u) << "the copy raises the pick-up while the item lives";
    // Clearing the record makes the last check count only what the copy raises after the item is
    // destroyed.
    picked.clear();
    world.DestroyImmediate(&gem->entity());
    kept.Invoke();
    EXPECT_TRUE(picked.empty());
}

}  // namespace
}  // namespace ItemTest
