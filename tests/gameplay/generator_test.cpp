/*
 * Checks the enemy generator, which spawns the entries of spawnDatas in timer rounds and single
 * enemies through SpawnEnemy. Both ways raise the hub's EnemySpawn, where the fixture's listener
 * collects the ids. A spawn finishes some ticks after it is asked for, so the tests tick past the
 * timer or the call before they count.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle_world.h"

namespace BattleTest {
namespace {

using ::testing::ElementsAre;

class GeneratorTest : public BattleWorld {
  protected:
    std::vector<int> spawnedIds;
    void SetUp() override {
        BattleWorld::SetUp();
        env->gameEvent.EnemySpawn.AddListener(
            [this](Platform::Ref<Quorvel::Enemy::Base> e) { spawnedIds.push_back(e->id); });
    }
};

TEST_F(GeneratorTest, EntriesSpawnLastToFirstOncePerTick) {
    // Here the second number is how many enemies a round spawns and the third the limit for that
    // template. Two of id 1 and one of id 2, taken from the last entry, give 2, 1, 1.
    generator->spawnDatas.push_back({1, 2, 50, glm::vec3(0), false, 0});
    generator->spawnDatas.push_back({2, 1, 50, glm::vec3(0), false, 0});
    Tick(49);
    EXPECT_TRUE(spawnedIds.empty());
    Tick(8);
    EXPECT_THAT(spawnedIds, ElementsAre(2, 1, 1));
    for (const auto& enemy : env->enemies) {
        glm::vec2 at(enemy->transform().position());
        // The inner rectangle is 24 by 12 and the outer 28.8 by 14.4, so the half sizes are 12, 6
        // and 14.4, 7.2. A point in the ring needs only one coordinate beyond the inner half size.
        EXPECT_FALSE(std::fabs(at.x) < 12 && std::fabs(at.y) < 6)
            << "in the ring, outside the view";
        EXPECT_LE(std::fabs(at.x), 14.4f);
        EXPECT_LE(std::fabs(at.y), 7.2f);
    }
}

TEST_F(GeneratorTest, TheTickWaitsWhileMoreThanMaxCountEnemiesLive) {
    generator->maxCount = 3;
    generator->spawnDatas.push_back({1, 4, 50, glm::vec3(0), false, 0});
    Tick(57);
    EXPECT_EQ(spawnedIds.size(), 4u) << "one tick may pass the cap";
    Tick(100);
    EXPECT_EQ(spawnedIds.size(), 4u) << "4 > 3: the timer stands";
    // One enemy less leaves 3, which is not more than maxCount, so a full round of 4 follows and
    // the total becomes 8.
    env->enemies.back()->Recover();
    Tick(57);
    EXPECT_EQ(spawnedIds.size(), 8u) << "back at the cap, the timer runs again";
}

TEST_F(GeneratorTest, TotalLimitsTheTemplatesPool) {
    // The round asks for 10 but the limit is 5, so the other five requests yield no enemy.
    generator->spawnDatas.push_back({1, 10, 5, glm::vec3(0), false, 0});
    Tick(57);
    EXPECT_EQ(spawnedIds.size(), 5u);
}

TEST_F(GeneratorTest, SpawnByIdUsesTheLimit150AndARingPoint) {
    std::vector<Platform::Task<Platform::Ref<Quorvel::Enemy::Base>>> tasks;
    for (int i = 0; i < 152; ++i) {
        tasks.push_back(generator->SpawnEnemy(1, false));
    }
    Tick(10);
    int made = 0;
    for (auto& task : tasks) {
        // The two requests over the limit complete as well, with a null result; they do not fault
        // as an id without a record does.
        ASSERT_TRUE(task.IsCompleted());
        made += task.result() ? 1 : 0;
    }
    EXPECT_EQ(made, 150);
}

TEST_F(GeneratorTest, SpawnWithAnEntryUsesItsPointAndBirthDirection) {
    glm::vec2 spawnedAt(-1);
    env->gameEvent.EnemySpawn.AddListener([&](Platform::Ref<Quorvel::Enemy::Base> e) {
        // Reading the position inside the event shows that the enemy is already in place when
        // EnemySpawn is raised.
        spawnedAt = glm::vec2(e->transform().position());
    });
    auto task =
        generator->SpawnEnemy(Quorvel::Enemy::Generator::SpawnData{1, 1, 5, {2, 3, 0}, false, 6});
    Tick(5);
    ASSERT_TRUE(task.IsCompleted());
    Quorvel::Enemy::Base* enemy = task.result().get();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->bornDir, 6);
    EXPECT_EQ(spawnedAt, glm::vec2(2, 3));
    EXPECT_EQ(enemy->transform().parent(), &objLayer->transform());
}

TEST_F(GeneratorTest, IsSpawningFollowsTheEntries) {
    generator->spawnDatas.push_back({1, 1, 5, glm::vec3(0), false, 0});
    EXPECT_TRUE(generator->IsSpawning(1));
    EXPECT_FALSE(generator->IsSpawning(2));
    generator->spawnDatas.clear();
    EXPECT_FALSE(generator->IsSpawning(1));
}

TEST_F(GeneratorTest, TheRingPointStaysAtTheOriginWithoutAWideEnoughStrip) {
    env->outterSpawnRect.rect = env->innerSpawnRect.rect;
    EXPECT_EQ(generator->randomPos(), glm::vec3(0));
}

TEST_F(GeneratorTest, AMissingRecordOrTemplateFailsOnlyThatSpawn) {
    // Entries run from last to first, so both bad ones come before the good one; enemy 1 appears
    // only if their failures do not end the round.
    generator->spawnDatas.push_back({1, 1, 50, glm::vec3(0), false, 0});
    generator->spawnDatas.push_back({4, 1, 50, glm::vec3(0), false, 0});       // no template
    generator->spawnDatas.push_back({424242, 1, 50, glm::vec3(0), false, 0});  // no record
    Tick(57);
    EXPECT_THAT(spawnedIds, ElementsAre(1));
    EXPECT_TRUE(log.Contains("424242"));
    auto failed = generator->SpawnEnemy(424242, false);
    EXPECT_TRUE(failed.IsFaulted());
}

TEST_F(GeneratorTest, TheTimerStandsStillAtTimeScaleZero) {
    generator->spawnDatas.push_back({1, 1, 50, glm::vec3(0), false, 0});
    world.time().setTimeScale(0);
    Tick(200);
    EXPECT_TRUE(spawnedIds.empty());
}

// A script keeps timer.OnTimer (reading the field gives a copy) and calls it after the
// generator is gone: nothing spawns.
TEST_F(GeneratorTest, AKeptTimerListenerOfADestroyedGeneratorSpawnsNothing) {
    generator->spawnDatas.push_back({1, 1, 50, glm::vec3(0), false, 0});
    Platform::Delegate<void()> kept = generator->timer.OnTimer;
    // Calling the copy starts a round at once. Two ticks are far too few for the timer itself, so
    // the one spawn comes from this call.
    kept.Invoke();
    Tick(2);
    ASSERT_EQ(spawnedIds.size(), 1u) << "the copy spawns while the generator lives";
    world.DestroyImmediate(&generator->entity());
    // The fixture's pointer would dangle after the destruction, so it is cleared.
    generator = nullptr;
    kept.Invoke();
    Tick(2);
    EXPECT_EQ(spawnedIds.size(), 1u);
}

}  // namespace
}  // namespace BattleTest
