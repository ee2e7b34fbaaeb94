/*
 * Bullets are followed from the shot through their contacts to their return to the pool, with
 * checks on damage, crits, life steal, kills and hooks. Fire lets the emitter make a real bullet,
 * and Touch calls its contact handler directly, so a test decides exactly how many contacts
 * happen. The bullet's attributes come from the fixture's map, which has to be filled before the
 * shot. A separate table checks the damage arithmetic without any world.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/damage.h"
#include "shot_world.h"

namespace ShotTest {
namespace {

using Quorvel::Skill::Bullet;
using Quorvel::Skill::Func::Bullet::Damage;

// A behaviour component that writes its hooks into a shared record.
class HookRecorder : public Quorvel::Skill::Func::Bullet::Base {
  public:
    std::string name;
    // The hooks use this pointer without a check, so it must be set before the first of them runs,
    // and the vector must outlive the component.
    std::vector<std::string>* record = nullptr;

    void OnBulletInit() override { record->push_back(name + " init"); }
    void OnBulletTrigger(Platform::Collider2D&) override { record->push_back(name + " trigger"); }
    void OnBulletRecover() override { record->push_back(name + " recover"); }
};

class BulletTest : public ShotWorld {
  protected:
    void SetUp() override {
        ShotWorld::SetUp();
        gun->Init(10101);
    }

    // One started bolt at the origin.
    Bullet* Fire() {
        // The bullet is not there when the call returns, as its template loads over a few frames;
        // hence the ticks. A shot that made nothing gives null, which callers assert on before
        // they use the bullet.
        gun->CreateBulletWithDir(glm::vec3(0), glm::vec3(1, 0, 0));
        Tick(5);
        std::vector<Bullet*> bullets = ActiveBullets();
        return bullets.empty() ? nullptr : bullets.back();
    }

    // A contact of `bullet` with `enemy`'s hit collider.
    void Touch(Bullet& bullet, Quorvel::Enemy::Live& enemy) {
        // No physics step is involved: one call is one contact, wherever the two objects stand.
        bullet.OnBulletTrigger(*enemy.colliderAvatar);
    }
};

struct HitCase {
    // critMul and percentAdd are percentages on top of the full value, so critMul 50 means one and
    // a half times atk. critMul counts only when isCrit is set.
    int atk;
    int critMul;
    int percentAdd;
    float damageScale;
    bool isCrit;
    int expected;
};

class DamageValueTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(DamageValueTest, CritsPercentAndScaleCutInTheirOwnPrecision) {
    const HitCase& c = GetParam();
    EXPECT_EQ(Damage::HitValue(c.atk, c.critMul, c.percentAdd, c.damageScale, c.isCrit),
              c.expected);
}

// Fractions are cut, not rounded: 7 with a 50 percent crit is 10.5 and gives 10, and 7 with 33
// percent added is 9.31 and gives 9. Scaling by 1.5 turns that into 13. In the last row a float of
// that size can hold only even whole numbers, which is why the odd quotient moves by one.
INSTANTIATE_TEST_SUITE_P(
    Table, DamageValueTest,
    ::testing::Values(HitCase{7, 50, 0, 1, true, 10}, HitCase{7, 50, 0, 1, false, 7},
                      HitCase{7, 0, 33, 1, false, 9}, HitCase{7, 0, 33, 1.5f, false, 13},
                      HitCase{10, 150, 0, 1, true, 25},
                      // The percent product wraps in 32 bits, (INT_MAX x 101) / 100 gives
                      // 21474835, which the float scale rounds to 21474836.
                      HitCase{INT_MAX, 0, 1, 1, false, 21474836}));

TEST_F(BulletTest, AHitDealsTheDamageAndCountsItBeforeResistance) {
    Quorvel::Enemy::Live* enemy = SpawnTarget(2, {3, 0});  // fire resistance 0.5
    // A crit would double the hit to 20, so a chance of 0 keeps the expected numbers fixed.
    bulletAttrs = {{"atk", 10}, {"critChance", 0}, {"critMul", 100}};
    Bullet* bolt = Fire();
    ASSERT_NE(bolt, nullptr);
    std::vector<std::string> events;
    env->gameEvent.CauseDamage.AddListener(
        [&](int v) { events.push_back("CauseDamage " + std::to_string(v)); });
    env->gameEvent.SkillDamage.AddListener([&](int skill, int v) {
        events.push_back("SkillDamage " + std::to_string(skill) + " " + std::to_string(v));
    });
    Touch(*bolt, *enemy);
    // The bullet keeps the 10 from before resistance, while the enemy loses 5 and both events
    // report 5.
    EXPECT_EQ(bolt->hitData.damage, 10);
    EXPECT_FALSE(bolt->hitData.isCrit);
    EXPECT_EQ(enemy->hp(), 95);
    EXPECT_EQ(events, (std::vector<std::string>{"CauseDamage 5", "SkillDamage 1 5"}));
    EXPECT_TRUE(bolt->HitEnemy());
}

TEST_F(BulletTest, CritChanceOfAHundredAlwaysCritsAndZeroNever) {
    Quorvel::Enemy::Live* enemy = SpawnTarget(1, {3, 0});
    bulletAttrs = {{"atk", 7}, {"critChance", 100}, {"critMul", 50}};
    Bullet* bolt = Fire();
    ASSERT_NE(bolt, nullptr);
    Touch(*bolt, *enemy);
    EXPECT_TRUE(bolt->hitData.isCrit);
    EXPECT_EQ(bolt->hitData.damage, 10);
    // The first bullet goes back before the next shot, so the active list that Fire reads holds
    // only the second one.
    bolt->Recover();
    Tick();
    // The new chance must be in the map before the shot, and the second bullet shows that it takes
    // the current value and not the first one's.
    bulletAttrs["critChance"] = 0;
    Bullet* again = Fire();
    ASSERT_NE(again, nullptr);
    Touch(*again, *enemy);
    EXPECT_FALSE(again->hitData.isCrit);
    EXPECT_EQ(again->hitData.damage, 7);
}

TEST_F(BulletTest, LifeStealRoundsUpOnEveryContactAlsoWithoutAnEnemy) {
    Quorvel::Enemy::Live* enemy = SpawnTarget(1, {3, 0});
    bulletAttrs = {{"atk", 21}, {"critChance", 0}, {"atkBlood", 5}};
    Bullet* bolt = Fire();
    ASSERT_NE(bolt, nullptr);
    // The attribute is a percentage and the field a fraction: 5 becomes 0.05.
    EXPECT_FLOAT_EQ(bolt->atkBlood, 0.05f);
    Touch(*bolt, *enemy);
    Platform::Entity* rock = world.CreateEntity("Rock");
    auto* rockCollider = rock->AddComponent<Platform::CircleCollider2D>();
    bolt->OnBulletTrigger(*rockCollider);
    // The hit of 21 steals 1.05, which rounds up to 2. The rock holds no enemy, so that contact
    // deals nothing and still reports a heal of 0. It also turns HitEnemy back to false, as the
    // flag tells of the latest contact.
    EXPECT_EQ(healed, (std::vector<int>{2, 0}));
    EXPECT_FALSE(bolt->HitEnemy());
    EXPECT_EQ(enemy->hp(), 19);
}

TEST_F(BulletTest, IsKillEnemyTellsTheKillingContact) {
    Quorvel::Enemy::Live* enemy = SpawnTarget(1, {3, 0});  // 40 hp
    bulletAttrs = {{"atk", 40}, {"critChance", 0}};
    Bullet* bolt = Fire();
    ASSERT_NE(bolt, nullptr);
    Touch(*bolt, *enemy);
    EXPECT_EQ(enemy->hp(), 0);
    // The two answers after the kill depend on the argument. After the second contact, which deals
    // 0, both are false although the enemy still has no hp, so the answer belongs to the latest
    // contact and not to the enemy's state.
    EXPECT_TRUE(bolt->IsKillEnemy(true));
    EXPECT_FALSE(bolt->IsKillEnemy(false));
    Touch(*bolt, *enemy);  // a dead enemy takes nothing more
    EXPECT_EQ(bolt->hitData.damage, 0);
    EXPECT_FALSE(bolt->IsKillEnemy(true));
    EXPECT_FALSE(bolt->IsKillEnemy(false));
}

TEST_F(BulletTest, SpecialsAreHandledOncePerPooledObject) {
    env->bulletSpList.Add(10101, 3001);
    env->bulletSpList.Add(10101, 3002);
    std::vector<int> applied;
    Bullet::applySpecial = [&](int sp, Bullet&) { applied.push_back(sp); };
    Bullet* bolt = Fire();
    ASSERT_NE(bolt, nullptr);
    // The flag set on the object is what outlives its return to the pool, so the second life must
    // not apply the specials again.
    EXPECT_TRUE(bolt->specialsFlags.Has(3001));
    bolt->Recover();
    Tick();
    Bullet* again = Fire();
    // The static callback refers to the local vector, so it is cleared before the ASSERT below
    // could leave the test.
    Bullet::applySpecial = nullptr;
    ASSERT_EQ(again, bolt) << "the pool hands the same object back";
    EXPECT_EQ(applied, (std::vector<int>{3001, 3002}));
}

TEST_F(BulletTest, HooksRunInAttachOrderAndTheEndComesOncePerLife) {
    std::vector<std::string> record;
    Bullet* bolt = Fire();
    ASSERT_NE(bolt, nullptr);
    for (const char* name : {"first", "second"}) {
        bolt->entity().AddComponent<HookRecorder>([&](HookRecorder& h) {
            h.name = name;
            h.record = &record;
        });
    }
    // The recorders were attached after the bullet had started, so Init is called again to make
    // their init hooks run.
    bolt->Init(gun);
    Quorvel::Enemy::Live* enemy = SpawnTarget(1, {3, 0});
    Touch(*bolt, *enemy);
    bolt->Recover();
    // The second call must add nothing to the record, or the recover hooks would appear twice for
    // one life.
    bolt->Recover();
    EXPECT_EQ(record,
              (std::vector<std::string>{"first init", "second init", "first trigger",
                                        "second trigger", "first recover", "second recover"}));
    EXPECT_FALSE(bolt->entity().activeSelf());
    EXPECT_FALSE(bolt->emitter);
    record.clear();
    Touch(*bolt, *enemy);
    EXPECT_TRUE(record.empty()) << "a pooled bullet ignores contacts";
}

TEST_F(BulletTest, TheEndWaitsForTheTasksOfTheEndHooks) {
    Bullet* bolt = Fire();
    ASSERT_NE(bolt, nullptr);
    Platform::CompletionSource<void> animation;
    // The end hook hands the bullet a task that the test completes by hand, standing in for an
    // animation. Until it completes, the object stays active with isRecovering set.
    bolt->OnRecover.Add([&] { bolt->recoverTasks.push_back(animation.task()); });
    bolt->Recover();
    Tick();
    EXPECT_TRUE(bolt->entity().activeSelf());
    EXPECT_TRUE(bolt->isRecovering);
    animation.TrySetResult();
    Tick();
    EXPECT_FALSE(bolt->entity().activeSelf());
    // The list has to be empty again, since the object is reused and old tasks would otherwise
    // belong to its next life.
    EXPECT_TRUE(bolt->recoverTasks.empty());
}

TEST_F(BulletTest, ABulletFromADestroyedEmitterIgnoresItsContacts) {
    Quorvel::Enemy::Live* enemy = SpawnTarget(1, {3, 0});
    Bullet* bolt = Fire();
    ASSERT_NE(bolt, nullptr);
    // The bullet outlives its emitter here. Its contact must leave the enemy at its full 40 hp,
    // and skillId answers 0 instead of reaching for the destroyed object.
    world.DestroyImmediate(&gun->entity());
    Touch(*bolt, *enemy);
    EXPECT_EQ(enemy->hp(), 40);
    EXPECT_EQ(bolt->skillId(), 0);
}

// A script keeps attr.getFunc (reading the field gives a copy) and calls it after the bullet
// is gone: it answers 0.
TEST_F(BulletTest, AKeptAttributeGetterOfADestroyedBulletAnswersZero) {
    bulletAttrs = {{"atk", 10}};
    Bullet* bolt = Fire();
    ASSERT_NE(bolt, nullptr);
    auto getter = bolt->attr.getFunc;
    EXPECT_EQ(getter("atk"), 10) << "the copy asks while the bullet lives";
    world.DestroyImmediate(&bolt->entity());
    EXPECT_EQ(getter("atk"), 0);
}

}  // namespace
}  // namespace ShotTest
