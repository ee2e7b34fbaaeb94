/*
 * Follows an enemy through its life: attributes from the monster record, hits, death, pushes, the
 * lost check, and reuse from the pool. GetDamage rewrites the hit with resistance and
 * vulnerability, takes it from the hit points, and runs the death before the hit's own events go
 * out. Pushes, collider resets and the lost check run on timers, so tests advance them with Tick
 * at 0.02 s a step. Recover returns the object to its pool and the next Spawn hands the same
 * object out again, which is why state left from an earlier life matters here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle_world.h"
#include "gameplay/move/move_to_target.h"
#include "platform/tasks/scheduler.h"

namespace BattleTest {
namespace {

using Quorvel::Enemy::Live;
using ::testing::ElementsAre;

class EnemyTest : public BattleWorld {
  protected:
    Live* enemy = nullptr;
    void SetUp() override {
        BattleWorld::SetUp();
        enemy = Spawn(2, glm::vec2(3, 0));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use enemy
        // without checking it again.
        ASSERT_NE(enemy, nullptr);
    }
};

TEST_F(EnemyTest, AttributesComeFromTheMonsterRecord) {
    EXPECT_EQ(enemy->hp(), 100);
    EXPECT_EQ(enemy->maxHp, 100);
    EXPECT_FLOAT_EQ(enemy->moveSpeed, 1.0f);
    EXPECT_FLOAT_EQ(enemy->elementResist.Get(1), 0.5f);
    EXPECT_FLOAT_EQ(enemy->elementResist.Get(2), -0.2f);
    EXPECT_EQ(enemy->type(), 1);
    ASSERT_EQ(env->enemies.size(), 1u);
    EXPECT_EQ(env->enemies[0].get(), enemy);
}

// Resistance applies first and is truncated before vulnerability: 7 x 0.5 = 3.5 becomes 3, then 3
// x 150 / 100 = 4.5 becomes 4. Truncating just once at the end would give 7 x 0.5 x 1.5 = 5. A
// resistance above 1 turns the sign, so 10 x (1 - 1.5) = -5 adds 5 hit points.
TEST_F(EnemyTest, ResistanceAndVulnerabilityRewriteTheHit) {
    struct Case {
        int element;
        int vulnerable;
        int hit;
        int expected;
    };
    // Fire resistance 0.5, ice -0.2 (no reduction), thunder 1.5 (heals), normal never reduced.
    for (const Case& c : {Case{1, 0, 7, 3}, Case{1, 50, 7, 4}, Case{0, 0, 7, 7}, Case{2, 0, 7, 7},
                          Case{3, 0, 10, -5}, Case{0, 100, 9, 18}}) {
        enemy->vulnerable = c.vulnerable;
        // Refilled for each case so that no hit kills; the value may exceed maxHp, which is 100
        // here.
        enemy->setHp(1000);
        Live::DamageData hit{c.hit, c.element, 0, 0};
        enemy->GetDamage(hit);
        // GetDamage writes the final amount back into the struct it is given, so a hit must not be
        // reused as if it still held its first value.
        EXPECT_EQ(hit.val, c.expected) << "element " << c.element << " hit " << c.hit;
        EXPECT_EQ(enemy->hp(), 1000 - c.expected);
    }
}

TEST_F(EnemyTest, VulnerabilityProductsWrapAs32BitIntegers) {
    enemy->setHp(std::numeric_limits<int>::max());
    enemy->vulnerable = 100;
    Live::DamageData hit{std::numeric_limits<int>::max(), 0, 0, 0};
    enemy->GetDamage(hit);
    // (2^31 - 1) x 200 is 200 short of a multiple of 2^32, and -200 / 100 = -2.
    EXPECT_EQ(hit.val, -2) << "INT_MAX x 200 wraps to -200";
}

TEST_F(EnemyTest, AHitRaisesTheDamageEventsInOrderAndSkipsSkillDamageWithoutASkill) {
    std::vector<std::string> events;
    auto& e = env->gameEvent;
    e.CauseDamage.AddListener([&](int v) { events.push_back("cause " + std::to_string(v)); });
    e.ElementDamage.AddListener([&](int el, int v) {
        events.push_back("element " + std::to_string(el) + " " + std::to_string(v));
    });
    e.SkillDamage.AddListener([&](int s, int v) {
        events.push_back("skill " + std::to_string(s) + " " + std::to_string(v));
    });
    e.RoleDamage.AddListener([&](int r, int v) {
        events.push_back("role " + std::to_string(r) + " " + std::to_string(v));
    });
    env->roleId = 3;
    Live::DamageData noSkill{6, 0, 0, 0};
    enemy->GetDamage(noSkill);
    // The third field is the skill id, and 0 means none. Element 1 is resisted by half, so the
    // listeners get 3, the reduced amount, not the 6 that was sent.
    Live::DamageData fromSkill{6, 1, 40, 0};
    enemy->GetDamage(fromSkill);
    EXPECT_THAT(events, ElementsAre("cause 6", "element 0 6", "role 3 6", "cause 3", "element 1 3",
                                    "skill 40 3", "role 3 3"));
}

TEST_F(EnemyTest, AKillingHitDiesInsideTheHitBeforeItsEventsAndOnlyOnce) {
    std::vector<std::string> order;
    enemy->OnDead.AddListener([&] { order.push_back("OnDead"); });
    // The object's event of the same name is recorded with quotes to tell it apart from the OnDead
    // member, which fires just before it.
    enemy->eventTarget->evt["OnDead"]->AddListener(
        [&](Platform::Value) { order.push_back("\"OnDead\""); });
    env->gameEvent.EnemyDead.AddListener([&](Platform::Ref<Quorvel::Enemy::Base> dead) {
        order.push_back("EnemyDead");
        EXPECT_FALSE(enemy->colliderBulk->enabled()) << "colliders are off before EnemyDead";
        EXPECT_FALSE(enemy->colliderAvatar->entity().activeSelf());
        EXPECT_EQ(dead.get(), enemy);
    });
    enemy->OnHit.AddListener([&](int) { order.push_back("OnHit"); });
    env->gameEvent.CauseDamage.AddListener([&](int) { order.push_back("CauseDamage"); });
    env->gameEvent.RoleDamage.AddListener([&](int, int) { order.push_back("RoleDamage"); });

    Live::DamageData kill{500, 0, 0, 0};
    enemy->GetDamage(kill);
    EXPECT_THAT(order, ElementsAre("OnDead", "\"OnDead\"", "EnemyDead", "OnHit", "CauseDamage",
                                   "RoleDamage"));
    EXPECT_TRUE(enemy->isDying());
    EXPECT_FALSE(Platform::IsInvoking(*enemy, "CheckLost")) << "the lost check ends at death";

    order.clear();
    Live::DamageData again{500, 0, 0, 0};
    // A hit on a dying enemy still raises the hit events; only the three death events are held
    // back.
    enemy->GetDamage(again);
    EXPECT_THAT(order, ElementsAre("OnHit", "CauseDamage", "RoleDamage")) << "dies once";
}

// A removal runs the same end of life as a kill for the enemy's own listeners, but the battle-wide
// EnemyDead stays silent, so whatever counts kills through it does not see this one.
TEST_F(EnemyTest, RemoveEndsTheLifeWithoutEnemyDead) {
    int onDead = 0, objectEvent = 0, enemyDead = 0;
    enemy->OnDead.AddListener([&] { ++onDead; });
    enemy->eventTarget->evt["OnDead"]->AddListener([&](Platform::Value) { ++objectEvent; });
    env->gameEvent.EnemyDead.AddListener([&](Platform::Ref<Quorvel::Enemy::Base>) { ++enemyDead; });
    enemy->Remove();
    EXPECT_EQ(onDead, 1);
    EXPECT_EQ(objectEvent, 1);
    EXPECT_EQ(enemyDead, 0);
    EXPECT_TRUE(enemy->isDying());
}

TEST_F(EnemyTest, ExecuteRaisesOnExecuteAndKillsWithoutBattleEvents) {
    std::vector<std::string> order;
    enemy->eventTarget->evt["OnExecute"]->AddListener(
        [&](Platform::Value) { order.push_back("OnExecute"); });
    enemy->OnHit.AddListener(
        [&](int damage) { order.push_back("OnHit " + std::to_string(damage)); });
    env->gameEvent.CauseDamage.AddListener([&](int) { order.push_back("CauseDamage"); });
    enemy->Execute();
    // The reported 200 is more than the enemy's 100 hit points, and CauseDamage is missing from
    // the list because an execution bypasses the battle events.
    EXPECT_THAT(order, ElementsAre("OnExecute", "OnHit 200"));
    EXPECT_TRUE(enemy->isDying());
}

TEST_F(EnemyTest, APushHoldsTheEnemyUntilHalfASecondAfterTheLastPush) {
    std::vector<bool> holds;
    enemy->OnImmobilize.AddListener([&](bool held) { holds.push_back(held); });
    enemy->AddForce(4, nullptr);
    EXPECT_TRUE(enemy->immobilize());
    EXPECT_FLOAT_EQ(enemy->body2D->mass(), Live::kHeldMass);
    EXPECT_FALSE(enemy->colliderBulk->enabled());
    Tick(15);  // 0.3 s
    // The second push has to restart the half second. At the next check 0.7 s have passed since
    // the first push, so a timer left over from it would already have released the enemy; 6 more
    // ticks make 0.52 s since the second.
    enemy->AddForce(4, nullptr);
    Tick(20);  // 0.4 s after the second push: still held
    EXPECT_TRUE(enemy->immobilize());
    Tick(6);
    EXPECT_FALSE(enemy->immobilize());
    EXPECT_FLOAT_EQ(enemy->body2D->mass(), enemy->mass);
    EXPECT_TRUE(enemy->colliderBulk->enabled());
    EXPECT_EQ(holds.back(), false);
}

TEST_F(EnemyTest, APushFromTheEnemysOwnPositionIsZeroNotNaN) {
    auto* chaser = enemy->entity().GetComponent<GamePlay::Func::MoveToTarget>();
    // The chaser would give the body a velocity of its own and hide what the push does.
    chaser->setEnabled(false);
    Tick();
    // The pusher is the enemy itself, so the direction between them has zero length, and
    // normalizing it without a guard would divide by zero.
    enemy->AddForce(5, &enemy->entity());
    glm::vec2 velocity = enemy->body2D->velocity();
    EXPECT_FALSE(std::isnan(velocity.x) || std::isnan(velocity.y));
    EXPECT_EQ(velocity, glm::vec2(0));
}

TEST_F(EnemyTest, ADyingEnemyNeverGetsItsBulkColliderOrChaserBack) {
    auto* chaser = enemy->entity().GetComponent<GamePlay::Func::MoveToTarget>();
    // Leaves two delayed steps pending, the end of the push and the collider reset, so that both
    // come due after the death. Toggling the hold below adds a third path that would normally
    // restart the chaser.
    enemy->AddForce(4, nullptr);
    enemy->ResetColPlayer();
    Live::DamageData kill{500, 0, 0, 0};
    enemy->GetDamage(kill);
    enemy->setImmobilizes(1);
    enemy->setImmobilizes(0);
    Tick(30);  // the push has ended
    EXPECT_FALSE(enemy->colliderBulk->enabled());
    EXPECT_FALSE(chaser->enabled());
    Tick(30);  // the collider reset has run
    EXPECT_FALSE(enemy->colliderBulk->enabled());
    EXPECT_FALSE(chaser->enabled());
}

TEST_F(EnemyTest, TheEnemyChasesTheHero) {
    Tick(25);
    EXPECT_LT(enemy->transform().position().x, 3);
}

TEST_F(EnemyTest, TheLostCheckRunsDownResidentTimeThenRecyclesOrRelocates) {
    enemy->residentTime = 2;
    enemy->transform().setPosition(glm::vec3(40, 40, 0));
    // Called directly, so each call stands for one second's check without any ticking. The time
    // goes 2, 1, 0, and the enemy is recycled on the call that reaches 0, not on the one after.
    enemy->CheckLost();
    EXPECT_FLOAT_EQ(enemy->residentTime, 1);
    EXPECT_EQ(env->enemies.size(), 1u);
    enemy->CheckLost();
    EXPECT_FLOAT_EQ(enemy->residentTime, 0);
    EXPECT_TRUE(env->enemies.empty()) << "not spawned any more: back to its pool";
    EXPECT_FALSE(enemy->entity().activeSelf());
}

TEST_F(EnemyTest, ResidentTimeAlsoRunsDownOnScreenOncePerSecond) {
    enemy->residentTime = 100;
    enemy->entity().GetComponent<GamePlay::Func::MoveToTarget>()->setEnabled(false);
    Tick(250);  // 5 s
    // The tolerance of 1 allows for where the once-a-second check falls within the 5 s.
    EXPECT_NEAR(enemy->residentTime, 95, 1);
    EXPECT_EQ(env->enemies.size(), 1u);
}

TEST_F(EnemyTest, ALostEnemyStillSpawnedMovesIntoTheRingWithItsHitPoints) {
    // An entry for monster 2 makes it count as still spawned, which selects moving over recycling.
    // The kept 77 hit points below show that the same life goes on, since a respawn would give
    // 100.
    generator->spawnDatas.push_back({2, 0, 10, glm::vec3(0), false, 0});
    enemy->setHp(77);
    enemy->transform().setPosition(glm::vec3(40, 40, 0));
    Tick(50);
    glm::vec2 at(enemy->transform().position());
    EXPECT_LT(std::fabs(at.x), 14.5f);
    EXPECT_LT(std::fabs(at.y), 7.3f);
    EXPECT_FALSE(std::fabs(at.x) < 12 && std::fabs(at.y) < 6) << "outside the inner rectangle";
    EXPECT_EQ(enemy->hp(), 77);
}

TEST_F(EnemyTest, AResidentEnemyStaysWhenLost) {
    Live* resident = Spawn(3, glm::vec2(40, 40));
    Tick(60);
    EXPECT_TRUE(resident->entity().activeSelf());
    // The second one is the enemy from SetUp; 60 ticks are 1.2 s, long enough for a check to have
    // run.
    EXPECT_EQ(env->enemies.size(), 2u);
}

TEST_F(EnemyTest, ARecycledEnemyRunsOneLostCheckInItsNextLife) {
    enemy->Recover();
    EXPECT_FALSE(Platform::IsInvoking(*enemy, "CheckLost")) << "recycling stops the check";
    Live* again = Spawn(2, glm::vec2(2, 0));
    ASSERT_EQ(again, enemy) << "the pooled object is reused";
    again->Init(2);  // a second Init restarts, never doubles, the check
    again->residentTime = 100;
    again->entity().GetComponent<GamePlay::Func::MoveToTarget>()->setEnabled(false);
    Tick(250);  // 5 s: one check a second
    // Two checks running side by side would take 10 off and leave about 90.
    EXPECT_NEAR(again->residentTime, 95, 1);
}

TEST_F(EnemyTest, ANewLifeResetsThePerLifeState) {
    enemy->vulnerable = 30;
    enemy->residentTime = 4;
    // Still holding when the enemy is recycled, so the hold must be dropped by the reset and not
    // by the push's own timer.
    enemy->AddForce(3, nullptr);
    enemy->GetDamage(1000);
    enemy->Recover();
    Live* again = Spawn(2, glm::vec2(2, 0));
    ASSERT_EQ(again, enemy);
    EXPECT_FALSE(again->isDying());
    EXPECT_EQ(again->hp(), 100);
    EXPECT_EQ(again->vulnerable, 0);
    EXPECT_EQ(again->residentTime, 0);
    EXPECT_FALSE(again->immobilize()) << "a push cut short by the recycle holds nothing";
    EXPECT_TRUE(again->colliderBulk->enabled());
    EXPECT_TRUE(again->colliderAvatar->entity().activeSelf());
}

}  // namespace
}  // namespace BattleTest
