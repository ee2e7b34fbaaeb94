/*
 * Checks how an enemy's Move turns a base speed and a list of slow-downs into the speed of its
 * MoveToTarget chaser, and when that chaser runs. Slow-downs are percentages that do not add up:
 * the largest positive one gives base x (1 - largest / 100), never below zero. Monster 1 starts at
 * (3, 0) with the hero as target, then a test alters Move or the enemy's life and mostly reads the
 * outcome from the chaser.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <vector>

#include "battle_world.h"
#include "gameplay/enemy/move.h"
#include "gameplay/move/move_to_target.h"

namespace BattleTest {
namespace {

using Quorvel::Enemy::Live;
using Quorvel::Enemy::Move;

// Monster 1 runs at 1.5 units per second.
class EnemyMoveTest : public BattleWorld {
  protected:
    void SetUp() override {
        BattleWorld::SetUp();
        enemy = Spawn(1, glm::vec2(3, 0));
        ASSERT_NE(enemy, nullptr);
        move = enemy->move.get();
        ASSERT_NE(move, nullptr);
        chaser = enemy->entity().GetComponent<GamePlay::Func::MoveToTarget>();
    }

    Live* enemy = nullptr;
    Move* move = nullptr;
    GamePlay::Func::MoveToTarget* chaser = nullptr;
};

TEST_F(EnemyMoveTest, TheEnemyMadeCarriesOneMoveThatChasesTheHeroAtItsBaseSpeed) {
    EXPECT_EQ(enemy->entity().GetComponents<Move>().size(), 1u);
    EXPECT_EQ(move->moveToTarget.get(), chaser);
    EXPECT_EQ(move->enemyLive.get(), enemy);
    EXPECT_EQ(chaser->target.get(), player);
    EXPECT_FLOAT_EQ(move->baseSpeed(), 1.5f);
    EXPECT_EQ(move->moveSpeed(), std::optional<float>(1.5f));
    EXPECT_TRUE(chaser->enabled());
}

// The added entries go in first, then the removed ones are taken out; factor is the share of the
// base speed that must remain.
struct SlowCase {
    std::vector<float> added;
    std::vector<float> removed;
    float factor;
};

class SlowDowns : public EnemyMoveTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowDowns, TheStrongestPositiveSlowDownApplies) {
    for (float mod : GetParam().added) {
        move->AddSpeedMod(mod);
    }
    for (float mod : GetParam().removed) {
        move->RemoveSpeedMod(mod);
    }
    EXPECT_FLOAT_EQ(*move->moveSpeed(), 1.5f * GetParam().factor);
}

// With 30 and 50 the larger applies, so half the speed is left, and taking 50 out falls back to
// 30, factor 0.7. Removing 30 from two equal entries drops just one of them, and removing an
// absent 40 changes nothing. Zero and negative entries never speed the enemy up, and 150 stops it
// instead of reversing it.
INSTANTIATE_TEST_SUITE_P(
    Table, SlowDowns,
    ::testing::Values(SlowCase{{30, 50}, {}, 0.5f}, SlowCase{{30, 50}, {50}, 0.7f},
                      SlowCase{{30, 30}, {30}, 0.7f}, SlowCase{{30}, {40}, 0.7f},
                      SlowCase{{-20}, {}, 1.0f}, SlowCase{{0}, {}, 1.0f}, SlowCase{{100}, {}, 0.0f},
                      SlowCase{{150}, {}, 0.0f}, SlowCase{{30, 50}, {30, 50}, 1.0f}));

TEST_F(EnemyMoveTest, SpeedModIsTheLargestPositiveEntryAsAFraction) {
    EXPECT_FLOAT_EQ(move->speedMod(), 0);
    move->AddSpeedMod(-40);
    EXPECT_FLOAT_EQ(move->speedMod(), 0);
    move->AddSpeedMod(25);
    move->AddSpeedMod(10);
    EXPECT_FLOAT_EQ(move->speedMod(), 0.25f);
}

TEST_F(EnemyMoveTest, SettingTheBaseSpeedSkipsTheSlowDownsUntilTheNextChange) {
    move->AddSpeedMod(50);
    move->setBaseSpeed(4);
    EXPECT_FLOAT_EQ(enemy->moveSpeed, 4);
    EXPECT_FLOAT_EQ(chaser->moveSpeed, 4);
    // Any change to the list recomputes the speed from all entries: 50 is still the largest, so 4
    // x 0.5 = 2.
    move->AddSpeedMod(10);
    EXPECT_FLOAT_EQ(chaser->moveSpeed, 2);
}

TEST_F(EnemyMoveTest, MoveSpeedWritesTheChaserAndRefusesNoValue) {
    move->setMoveSpeed(2.25f);
    EXPECT_FLOAT_EQ(chaser->moveSpeed, 2.25f);
    EXPECT_THROW(move->setMoveSpeed(std::nullopt), std::invalid_argument);
    EXPECT_FLOAT_EQ(chaser->moveSpeed, 2.25f);
}

TEST_F(EnemyMoveTest, WithoutAChaserMoveSpeedHasNoValue) {
    world.DestroyImmediate(chaser);
    EXPECT_EQ(move->moveSpeed(), std::nullopt);
    move->AddSpeedMod(30);  // nothing to slow down, nothing fails
    EXPECT_FLOAT_EQ(move->baseSpeed(), 1.5f);
}

TEST_F(EnemyMoveTest, DeathClearsTheSlowDownsAndStopsTheChase) {
    move->AddSpeedMod(30);
    enemy->GetDamage(1000);
    EXPECT_TRUE(move->speedMods.empty());
    EXPECT_FALSE(chaser->enabled());
}

TEST_F(EnemyMoveTest, ANewLifeStartsWithoutSlowDownsAtTheNewRecordsSpeed) {
    // If this 60 survived the recycle, monster 2 would start at 1.0 x 0.4 = 0.4 instead of 1.0.
    move->AddSpeedMod(60);
    enemy->Recover();
    Live* again = Spawn(2, glm::vec2(3, 0));
    ASSERT_EQ(again, enemy) << "the pooled object is reused";
    EXPECT_TRUE(move->speedMods.empty());
    EXPECT_FLOAT_EQ(chaser->moveSpeed, 1.0f);
    EXPECT_TRUE(chaser->enabled());
}

TEST_F(EnemyMoveTest, AHoldStopsTheChaseUntilItEnds) {
    enemy->setImmobilizes(1);
    EXPECT_FALSE(chaser->enabled());
    enemy->setImmobilizes(0);
    EXPECT_TRUE(chaser->enabled());
}

TEST_F(EnemyMoveTest, ASlowedEnemyCoversLessGround) {
    move->AddSpeedMod(50);
    Tick(50);  // 1 s at 0.75 units per second towards the hero at the origin
    // 3 - 0.75 = 2.25; without the slow-down the enemy would be near 1.5.
    EXPECT_NEAR(enemy->transform().position().x, 2.25f, 0.05f);
}

}  // namespace
}  // namespace BattleTest
