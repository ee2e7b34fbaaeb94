/*
 * Checks what each class of buff effect does to its holder, from the start of the buff to its end.
 * Define gives a buff record a name and a list of effect classes, and attrs supplies its numbers
 * by record and attribute name; both are set before AddBuff, because an effect reads them when it
 * is made. The holder is the enemy spawned in SetUp or, for invincibility, a hero built in the
 * test. Durations and intervals are in milliseconds, while TickSeconds takes seconds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buff_world.h"
#include "gameplay/enemy/move.h"
#include "gameplay/player/invincible.h"
#include "platform/core/random.h"

namespace BattleTest {
namespace {

using Quorvel::Buff::BuffTarget;
using Quorvel::Enemy::Live;

// Ids of buff records. The tests give kMark and kSecond whatever name and effect classes they
// need.
constexpr int kMark = 20001;
constexpr int kSecond = 20004;
constexpr int kFrozen = 20003;
constexpr int kParalysis = 20007;
constexpr int kFrozenWeak = 20020;
// cfg::BuffClassType values.
constexpr int kVulnerability = 1;
constexpr int kBloodTimer = 2;
constexpr int kParalysisTimer = 3;
constexpr int kNoAction = 4;
constexpr int kSpeedMod = 5;
constexpr int kInvincible = 6;
constexpr int kStormTag = 7;
constexpr int kHarmless = 16;
// An effect class, unlike kFrozenWeak, which is the id of the buff that this effect leaves behind.
constexpr int kFrozenWeakClass = 17;

class BuffEffectsTest : public BuffWorld {
  protected:
    // The base fixture has to be set up first. kSecond gets no duration here, so a test that uses
    // it sets one itself.
    void SetUp() override {
        BuffWorld::SetUp();
        Define(kParalysis, "Paralysis");
        Define(kFrozenWeak, "FrozenWeak");
        attrs[{kMark, "duration"}] = 10000;
        attrs[{kMark, "layer"}] = 1;
        // At 100 ms a paralysis is over well before the next roll of a 500 ms interval.
        attrs[{kParalysis, "duration"}] = 100;
        attrs[{kParalysis, "layer"}] = 1;
        attrs[{kFrozenWeak, "duration"}] = 10000;
        attrs[{kFrozenWeak, "layer"}] = 3;
        enemy = SpawnBuffed();
        // A fatal failure here makes the framework skip the test body, and it returns before the
        // null enemy is used below.
        ASSERT_NE(enemy, nullptr);
        target = enemy->buffTarget.get();
    }

    Live* enemy = nullptr;
    BuffTarget* target = nullptr;
};

// The rate 30.9 counts as 30, so both buffs give 30 + 5 = 35. Ending the first takes off the same
// 30 and leaves exactly 5, with no fraction left over.
TEST_F(BuffEffectsTest, VulnerabilityAddsTheTruncatedRateAndRemovesTheSame) {
    Define(kMark, "Mark", {kVulnerability});
    Define(kSecond, "Second", {kVulnerability});
    attrs[{kMark, "vulrate"}] = 30.9f;
    attrs[{kSecond, "vulrate"}] = 5;
    attrs[{kSecond, "duration"}] = 10000;
    target->AddBuff(kMark);
    target->AddBuff(kSecond);
    EXPECT_EQ(enemy->vulnerable, 35);
    target->EndBuff("Mark");
    EXPECT_EQ(enemy->vulnerable, 5);
}

// Hits of 10 fall at 0, 0.5 and 1.0 s and take the health from 25 to 15, 5 and -5; it is not held
// at zero. Two more seconds bring no fourth hit, as the enemy is dying.
TEST_F(BuffEffectsTest, BleedTicksAtOnceThenEveryIntervalUntilItKills) {
    Define(kMark, "Mark", {kBloodTimer});
    attrs[{kMark, "damage"}] = 10;
    attrs[{kMark, "interval"}] = 500;
    int hits = 0;
    env->gameEvent.CauseDamage.AddListener([&](int) { ++hits; });
    enemy->setHp(25);
    target->AddBuff(kMark);
    EXPECT_EQ(enemy->hp(), 15) << "the first tick comes at once";
    TickSeconds(0.48f);
    EXPECT_EQ(enemy->hp(), 15);
    TickSeconds(0.04f);
    EXPECT_EQ(enemy->hp(), 5);
    TickSeconds(0.5f);
    EXPECT_EQ(enemy->hp(), -5);
    EXPECT_TRUE(enemy->isDying());
    TickSeconds(2);
    EXPECT_EQ(hits, 3);
}

TEST_F(BuffEffectsTest, BleedDamageUsesTheRecordsElement) {
    Define(kSecond, "Second", {kBloodTimer});  // record 20004: element thunder (3)
    attrs[{kSecond, "damage"}] = 10;
    attrs[{kSecond, "interval"}] = 500;
    attrs[{kSecond, "duration"}] = 10000;
    std::vector<int> elements;
    env->gameEvent.ElementDamage.AddListener(
        [&](int element, int) { elements.push_back(element); });
    // The first tick comes with the buff itself, so one element is recorded without any time
    // passing.
    target->AddBuff(kSecond);
    EXPECT_THAT(elements, ::testing::ElementsAre(3));
}

// With prob 100, rolls at 0.5, 1.0 and 1.5 s all succeed within the 1600 ms duration, giving 3.
// With prob 0 the first roll fails and no paralysis is added.
TEST_F(BuffEffectsTest, ParalysisRollsOneIntervalAfterTheStartUntilARollFails) {
    struct Case {
        float prob;
        int paralyses;
    };
    for (const Case& c : {Case{100, 3}, Case{0, 0}}) {
        // Both cases share one enemy, so buffs of the earlier case must be gone before the next
        // starts.
        target->EndAllBuffs();
        Define(kMark, "Mark", {kParalysisTimer});
        attrs[{kMark, "prob"}] = c.prob;
        attrs[{kMark, "interval"}] = 500;
        attrs[{kMark, "duration"}] = 1600;
        int paralyses = 0;
        // Kept in a variable so that the same function can be removed below. It refers to this
        // pass's counter and must not stay registered after the pass ends.
        Platform::Function<void(std::string, Platform::Value)> count = [&](const std::string& name,
                                                                           const Platform::Value&) {
            if (name.starts_with("AddBuff_Paralysis")) {
                ++paralyses;
            }
        };
        enemy->eventTarget->evt.AddListener(count);
        target->AddBuff(kMark);
        EXPECT_FALSE(target->HasBuff("Paralysis"));
        TickSeconds(0.52f);
        // At 0.52 s the paralysis begun at 0.5 s is still running.
        EXPECT_EQ(target->HasBuff("Paralysis"), c.prob > 0);
        TickSeconds(1.2f);
        EXPECT_EQ(paralyses, c.paralyses) << "prob " << c.prob;
        enemy->eventTarget->evt.RemoveListener(count);
        attrReads.clear();
    }
}

// The push and the buff hold the enemy independently. At 0.6 s the 800 ms buff still holds it
// alone; at 0.9 s both are over and the count is back at 0.
TEST_F(BuffEffectsTest, NoActionHoldsTheEnemyUntilBothThePushAndTheBuffAreOver) {
    Define(kMark, "Mark", {kNoAction});
    attrs[{kMark, "duration"}] = 800;
    enemy->AddForce(1, nullptr);
    target->AddBuff(kMark);
    EXPECT_TRUE(enemy->immobilize());
    TickSeconds(0.6f);  // the push is over
    EXPECT_TRUE(enemy->immobilize());
    TickSeconds(0.3f);
    EXPECT_FALSE(enemy->immobilize());
    EXPECT_EQ(enemy->immobilizes(), 0);
}

// Slow-downs do not multiply: 20 and 40 together give base * 0.6, not base * 0.48. When the 40
// ends, the 20 still running gives base * 0.8.
TEST_F(BuffEffectsTest, TheStrongestSlowDownWinsAndItsEndGivesTheNextOneBack) {
    Define(kMark, "Mark", {kSpeedMod});
    Define(kSecond, "Second", {kSpeedMod});
    attrs[{kMark, "speedMod"}] = 20;
    attrs[{kSecond, "speedMod"}] = 40;
    attrs[{kSecond, "duration"}] = 10000;
    Quorvel::Enemy::Move* move = enemy->move.get();
    ASSERT_NE(move, nullptr);
    float base = move->baseSpeed();
    target->AddBuff(kMark);
    target->AddBuff(kSecond);
    // An empty speed becomes -1, so it fails the comparison instead of being read as a value.
    EXPECT_FLOAT_EQ(move->moveSpeed().value_or(-1), base * 0.6f);
    target->EndBuff("Second");
    EXPECT_FLOAT_EQ(move->moveSpeed().value_or(-1), base * 0.8f);
    target->EndBuff("Mark");
    EXPECT_FLOAT_EQ(move->moveSpeed().value_or(-1), base);
}

TEST_F(BuffEffectsTest, InvincibilityHoldsTheHeroWhileTheBuffLasts) {
    Platform::Entity* hero = world.CreateEntity("Buffed hero");
    // Inactive while it is put together, so Invincible is already there when the holder becomes
    // active.
    hero->SetActive(false);
    auto* invincible = hero->AddComponent<Quorvel::Player::Invincible>();
    auto* holder = hero->AddComponent<BuffTarget>();
    hero->SetActive(true);
    Define(kMark, "Mark", {kInvincible});
    holder->AddBuff(kMark);
    EXPECT_EQ(invincible->invincibles(), 1);
    holder->EndBuff("Mark");
    EXPECT_EQ(invincible->invincibles(), 0);
    Define(kSecond, "Second", {kInvincible, kVulnerability, kNoAction});
    attrs[{kSecond, "duration"}] = 10000;
    holder->AddBuff(kSecond);
    // Of the three classes only invincibility yields an effect, because this hero has no Live
    // component.
    EXPECT_EQ(holder->GetBuff("Second")->effects.size(), 1u) << "enemy effects need an enemy";
}

TEST_F(BuffEffectsTest, AStormMarkedEnemyThatDiesReportsItsDeathInRegionOnce) {
    Define(kMark, "Mark", {kStormTag});
    std::vector<int> keys;
    env->gameEvent.DeadInRegion.AddListener([&](int key, Platform::Ref<Live> who) {
        keys.push_back(key);
        EXPECT_EQ(who.get(), enemy);
    });
    target->AddBuff(kMark);
    enemy->GetDamage(1000);
    EXPECT_THAT(keys, ::testing::ElementsAre(7));
    // Init starts a new life on the same object. The mark does not carry over, so the second death
    // adds no key.
    enemy->Init(1);
    enemy->GetDamage(1000);  // unmarked in its next life
    EXPECT_THAT(keys, ::testing::ElementsAre(7));
}

TEST_F(BuffEffectsTest, HarmlessLastsAsLongAsTheBuff) {
    Define(kMark, "Mark", {kHarmless});
    target->AddBuff(kMark);
    EXPECT_TRUE(enemy->harmless);
    target->EndBuff("Mark");
    EXPECT_FALSE(enemy->harmless);
}

// Frozen ends in two ways here: by its 500 ms timeout on a living enemy, which adds FrozenWeak,
// and by death, which does not.
TEST_F(BuffEffectsTest, AThawOfALivingEnemyLeavesFrozenWeakButADeathDoesNot) {
    Define(kFrozen, "Frozen", {kFrozenWeakClass});
    attrs[{kFrozen, "duration"}] = 500;
    attrs[{kFrozen, "layer"}] = 1;
    target->AddBuff(kFrozen);
    TickSeconds(0.52f);
    EXPECT_FALSE(target->HasBuff("Frozen"));
    EXPECT_TRUE(target->HasBuff("FrozenWeak"));

    // Removed so that the last check cannot be met by the FrozenWeak of the first half.
    target->EndBuff("FrozenWeak");
    target->AddBuff(kFrozen);
    enemy->GetDamage(1000);
    EXPECT_FALSE(target->HasBuff("Frozen"));
    EXPECT_FALSE(target->HasBuff("FrozenWeak"));
}

// None of these classes yields an effect, yet the buff itself is kept and ends after its 200 ms.
TEST_F(BuffEffectsTest, ClassesWithoutAMakerStillMakeABuffThatTimesOut) {
    Define(kMark, "Mark", {0, 10, 15});
    attrs[{kMark, "duration"}] = 200;
    target->AddBuff(kMark);
    EXPECT_TRUE(target->HasBuff("Mark"));
    EXPECT_TRUE(target->GetBuff("Mark")->effects.empty());
    TickSeconds(0.22f);
    EXPECT_FALSE(target->HasBuff("Mark"));
}

TEST_F(BuffEffectsTest, AttributesAreReadOnceWhenTheEffectIsMade) {
    Define(kMark, "Mark", {kVulnerability});
    attrs[{kMark, "vulrate"}] = 10;
    attrs[{kMark, "layer"}] = 5;
    target->AddBuff(kMark);
    attrs[{kMark, "vulrate"}] = 50;  // reaches only a new buff
    // The buff is still running, so its effect is not made again: the value stays 10, neither 20
    // nor 50. Ending it takes off that 10, and only the next fresh buff reads 50.
    target->AddBuff(kMark);
    EXPECT_EQ(enemy->vulnerable, 10);
    target->EndBuff("Mark");
    EXPECT_EQ(enemy->vulnerable, 0);
    target->AddBuff(kMark);
    EXPECT_EQ(enemy->vulnerable, 50);
}

}  // namespace
}  // namespace BattleTest
