/*
 * Checks that BattleTally adds up the events of successive hubs and reports them in one summary
 * text. The main test builds two hubs, raises their events and bumps the process-wide buff and
 * special counters by hand, then compares the totals. Watch is called after each hub is made and
 * before that hub's events are raised.
 */
#include "app/battle_tally.h"

#include <gtest/gtest.h>

#include "gameplay/hub/env.h"
#include "gameplay/stage/wall.h"
#include "platform/camera/camera.h"
#include "platform/core/world.h"

namespace Quorvel::App {
namespace {

// A hub on a camera and a wall; enemy events are raised by hand.
Env* MakeHub(Platform::World& world) {
    Platform::Entity* camera = world.CreateEntity("Main Camera");
    camera->setTag(Platform::Camera::kMainTag);
    camera->AddComponent<Platform::Camera>();
    auto* wall = world.CreateEntity("Wall")->AddComponent<Func::Wall>([](Func::Wall& w) {
        w.rect = Platform::Rect{0, 0, 50, 50};
    });
    return world.CreateEntity("Env")->AddComponent<Env>(
        [&](Env& e) { e.wall = Platform::Ref<Func::Wall>(wall); });
}

TEST(BattleTally, SaysNothingWithoutABattle) {
    BattleTally tally;
    tally.Watch();
    // No World exists in this test, so Watch also has to cope with finding no hub at all.
    EXPECT_EQ(tally.Summary(), "");
}

TEST(BattleTally, CountsSpawnsAndDeathsOfEveryHubAndTheLastHubsAlive) {
    Platform::World world;
    BattleTally tally;
    Quorvel::Buff::BuffStats& buffs = Quorvel::Buff::BuffStats::ins();
    // The tally already exists at this point, so the expected 2 buffs show that its baseline is
    // not taken at construction but at Watch or later.
    buffs.added += 5;  // before the battle: not counted
    using Quorvel::Skill::Func::Bullet::Special::SpecialFamily;
    Quorvel::Skill::Func::Bullet::Special::SpecialStats& specials =
        Quorvel::Skill::Func::Bullet::Special::SpecialStats::ins();
    specials.Note(SpecialFamily::Emit);  // before the battle: not counted
    Env* first = MakeHub(world);
    tally.Watch();
    tally.Watch();  // the same hub is counted once
    buffs.added += 2;
    buffs.stacked += 4;
    buffs.reacted += 1;
    buffs.ended += 2;
    specials.Note(SpecialFamily::Damage);
    specials.Note(SpecialFamily::Sound);
    specials.Note(SpecialFamily::Sound);
    first->gameEvent.EnemySpawn.Trigger(Platform::Ref<Enemy::Base>());
    first->gameEvent.EnemySpawn.Trigger(Platform::Ref<Enemy::Base>());
    first->gameEvent.EnemyDead.Trigger(Platform::Ref<Enemy::Base>());
    // `first` must not be used from here on. Its two spawns and one death have to stay in the
    // totals after the hub is gone.
    world.DestroyImmediate(&first->entity());

    Env* second = MakeHub(world);
    tally.Watch();
    second->gameEvent.EnemySpawn.Trigger(Platform::Ref<Enemy::Base>());
    // A default-made entry is enough for the alive figure, which follows this list and not the
    // spawn events.
    second->enemies.emplace_back();
    EXPECT_EQ(tally.spawned(), 3);
    EXPECT_EQ(tally.dead(), 1);
    second->gameEvent.CauseDamage.Trigger(7);
    second->gameEvent.PlayerGetItem.Trigger(202, glm::vec3(0));
    // Spawns are 2 from the first hub plus 1 from the second. Alive is the single list entry of
    // the second hub, not 3 - 1. The buff counter rose by 5 + 2, of which the first 5 came too
    // early, and the early Emit likewise leaves "0 emit". The damage event gives 1 hit whatever
    // its amount of 7.
    EXPECT_EQ(tally.Summary(),
              ", 3 enemies spawned, 1 alive, 1 dead, 0 shots fired, 1 hits, 1 kills, 0 gems "
              "dropped, 1 picked up, 2 buffs added, 4 stacked, 1 reacted, 2 ended, "
              "specials: 1 damage, 0 kill, 0 buff, 0 emit, 0 drop, 0 counter, 0 event, 0 "
              "trigger, 2 sound");
}

}  // namespace
}  // namespace Quorvel::App
