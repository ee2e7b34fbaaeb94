/*
 * Tests the search that lists enemies and towers in view, sorted by distance, for weapons and
 * movement to pick targets from. It runs on an interval or when Search is called, and the getters
 * answer from the lists of the last run. Between runs they still drop enemies that have been
 * recycled since. The tests spawn targets, tick or search, then check the order, the events raised
 * and the answers given when nothing is found.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "gameplay/skill/func/bullet/tower_tag.h"
#include "shot_world.h"

namespace ShotTest {
namespace {

using Quorvel::Enemy::Live;

class SearchingTest : public ShotWorld {
  protected:
    // Reads the positions at the time of the call, not those the search sorted by, which is why
    // callers compare with a tolerance after ticking.
    std::vector<float> ListedX() const {
        std::vector<float> xs;
        for (const Platform::Ref<Live>& enemy : search->arrEnemies()) {
            xs.push_back(enemy->entity().transform().position().x);
        }
        return xs;
    }
};

// Measured from the origin the distances are about 2.2 for (-2, 1), 4.2 for (3, -3) and 6 for (6,
// 0), which gives the expected order. The dead enemy at x = 1 would be first if health were not
// checked.
TEST_F(SearchingTest, ListsTheLivingEnemiesOnScreenNearestFirstEverySecond) {
    SpawnTarget(1, {6, 0});
    SpawnTarget(1, {-2, 1});
    SpawnTarget(1, {11, 0});  // outside the 20 x 10 view, however near
    Live* dead = SpawnTarget(1, {1, 0});
    dead->setHp(0);
    ASSERT_NE(SpawnTarget(1, {3, -3}), nullptr);
    // Spawning does not fill the lists; that takes a search.
    EXPECT_TRUE(search->arrEnemiesBody.empty());
    int searches = 0;
    search->EventSearch.AddListener([&] { ++searches; });
    Tick(60);  // past the first interval
    EXPECT_EQ(searches, 1);
    std::vector<float> xs = ListedX();
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], -2, 0.5f);
    EXPECT_NEAR(xs[1], 3, 0.5f);
    EXPECT_NEAR(xs[2], 6, 0.5f);
    EXPECT_EQ(search->arrEnemiesBody.size(), 3u);
    EXPECT_EQ(search->GetOne(), search->arrEnemiesBody[0].get());
}

TEST_F(SearchingTest, TowersOnScreenAreListedNearestFirstOnTheSameSchedule) {
    using Quorvel::Skill::Func::Bullet::TowerTag;
    auto tower = [this](const char* name, glm::vec2 pos) {
        Platform::Entity* object = world.CreateEntity(name);
        object->transform().setPosition(glm::vec3(pos, 0));
        return object->AddComponent<TowerTag>();
    };
    // Far is created before Near, so the expected order shows sorting and not creation order. The
    // distances are about 7.3 and 1.4, while x = 14 lies outside the view, which ends at 10.
    tower("Far", {7, 2});
    tower("Near", {-1, 1});
    tower("OffScreen", {14, 0});
    TowerTag* gone = tower("Gone", {0.5f, 0});
    TowerTag* idle = tower("Idle", {2, 0});
    idle->setEnabled(false);  // leaves the hub's list
    world.DestroyImmediate(&gone->entity());
    // Still short of the first interval, so the towers are not listed yet although they are in
    // view.
    Tick(45);
    EXPECT_TRUE(search->GetTowerList().empty());
    Tick(15);  // past the first interval
    std::vector<Platform::Ref<TowerTag>> towers = search->GetTowerList();
    ASSERT_EQ(towers.size(), 2u);
    EXPECT_EQ(towers[0]->entity().name(), "Near");
    EXPECT_EQ(towers[1]->entity().name(), "Far");
    EXPECT_EQ(search->sortTowerList.size(), 2u);
}

TEST_F(SearchingTest, AnIntervalNotAboveZeroSearchesAtTheDefaultPace) {
    // NaN is included because every ordering comparison with it is false: a test for "not above
    // zero" written as interval <= 0 would let it through.
    for (float interval : {0.0f, -2.0f, std::nanf("")}) {
        Platform::LogCapture log;
        auto* other = world.CreateEntity("Search2")->AddComponent<Quorvel::Enemy::Searching>(
            [interval](Quorvel::Enemy::Searching& s) { s.interval = interval; });
        EXPECT_EQ(other->interval, Quorvel::Enemy::Searching::kDefaultInterval);
        EXPECT_TRUE(log.Contains("Searching: interval")) << interval;
        int searches = 0;
        other->EventSearch.AddListener([&] { ++searches; });
        // At the default pace the first search falls after frame 45 and no later than frame 55.
        Tick(45);
        EXPECT_EQ(searches, 0) << interval;
        Tick(10);
        EXPECT_EQ(searches, 1) << interval;
        // The listener refers to this round's counter, so its component has to go before the
        // counter does; otherwise the next round's ticks would call it.
        world.DestroyImmediate(&other->entity());
    }
}

// With no enemy to aim at, GetRandomOnePos gives a point at distance 1 from the position passed
// in. The direction is random, so just the distance is checked.
TEST_F(SearchingTest, WithNobodyOnScreenTheAnswersAreNothingOrTheUnitCircle) {
    search->Search();
    EXPECT_EQ(search->GetOne(), nullptr);
    EXPECT_EQ(search->GetRandomOne(), nullptr);
    EXPECT_EQ(search->GetEliteOne(), nullptr);
    EXPECT_TRUE(search->GetEliteList().empty());
    glm::vec3 around(2, 3, 0);
    glm::vec3 point = search->GetRandomOnePos(around);
    EXPECT_NEAR(glm::distance(point, around), 1.0f, 1e-5f);
}

// The ordinary enemy at x = 1 is nearest but must be left out. The farther boss is spawned first,
// so the order found comes from sorting.
TEST_F(SearchingTest, ElitesAreTheBossKindsNearestFirst) {
    SpawnTarget(1, {1, 0});
    Live* far = SpawnTarget(2, {5, 0});  // lowboss
    Live* near = SpawnTarget(2, {3, 0});
    search->Search();
    std::vector<Platform::Ref<Platform::Entity>> elites = search->GetEliteList();
    ASSERT_EQ(elites.size(), 2u);
    EXPECT_NEAR(elites[0]->transform().position().x, near->entity().transform().position().x,
                1e-4f);
    EXPECT_NEAR(elites[1]->transform().position().x, far->entity().transform().position().x, 1e-4f);
}

// The event marks a change, not a state: the second search with the same boss raises nothing, and
// its death is noticed only at the next search.
TEST_F(SearchingTest, TheHighBossChangeIsRaisedWhenItComesAndWhenItIsGone) {
    int changes = 0;
    search->EventHighBoss.AddListener([&] { ++changes; });
    search->Search();
    EXPECT_EQ(changes, 0);
    Live* boss = SpawnTarget(1, {2, 0});
    boss->_type = 5;
    search->Search();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(search->highBoss(), boss);
    search->Search();
    EXPECT_EQ(changes, 1);
    boss->setHp(0);
    search->Search();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(search->highBoss(), nullptr);
}

// The pool hands out the same object again, so its Ref is valid and a null check alone would
// accept it. The list has to tell one life from the next, and the reborn enemy stays out until
// another search finds it.
TEST_F(SearchingTest, ARecycledEnemyIsNeverHandedOutFromAnOlderSearch) {
    Live* first = SpawnTarget(1, {2, 0});
    SpawnTarget(1, {4, 0});
    search->Search();
    ASSERT_EQ(search->GetList().size(), 2u);
    first->Recover();
    EXPECT_EQ(search->GetList().size(), 1u);
    EXPECT_NE(search->GetOne(), nullptr);
    EXPECT_NEAR(search->GetOne()->transform().position().x, 4, 0.5f);
    // Back from the pool in a new life: still not the enemy the search listed.
    Live* reborn = SpawnTarget(1, {1, 0});
    ASSERT_EQ(reborn, first);
    EXPECT_EQ(search->GetList().size(), 1u);
    EXPECT_EQ(search->arrEnemies().size(), 1u);
}

// The result is 1 when more of the counted enemies are at negative x and -1 when more are at
// positive x.
struct FacingCase {
    std::vector<glm::vec2> enemies;
    int expected;
};

class NearFacingTest : public SearchingTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(NearFacingTest, TheSideWithMoreNearbyEnemiesWins) {
    for (glm::vec2 pos : GetParam().enemies) {
        ASSERT_NE(SpawnTarget(1, pos), nullptr);
    }
    search->Search();
    EXPECT_EQ(search->GetNearEnemyFacing(), GetParam().expected);
}

// In the third row one enemy at negative x stands against two at positive x. Counting the one at
// (-2, 2) as well would make it a tie and leave the result to chance.
INSTANTIATE_TEST_SUITE_P(Table, NearFacingTest,
                         ::testing::Values(FacingCase{{{-1, 0}, {-2, 0}, {-3, -2}, {2, 0}}, 1},
                                           FacingCase{{{-1, 0}, {2, 0}, {3, 0}, {4, -4}}, -1},
                                           // The one 2 units above the hero is not counted.
                                           FacingCase{{{-1, 0}, {-2, 2}, {2, 0}, {3, 0}}, -1}));

// Scripting the draw makes the tie repeatable and pins the boundary: 50 still gives -1, and 51 is
// the first value to give 1.
TEST_F(SearchingTest, ATieDrawsWithFiftyOneChancesInAHundredForTheLeft) {
    SpawnTarget(1, {-2, 0});
    SpawnTarget(1, {2, 0});
    search->Search();
    Platform::Random::Instance().Script({50});
    EXPECT_EQ(search->GetNearEnemyFacing(), -1);
    Platform::Random::Instance().Script({51});
    EXPECT_EQ(search->GetNearEnemyFacing(), 1);
}

// A key the hub has no list for gives an empty optional, which callers must tell apart from an
// empty list. Clearing the returned vector leaves the hub's own list with its one bird.
TEST_F(SearchingTest, BirdsAreACopyOfTheHubsListOrNothing) {
    EXPECT_FALSE(search->GetBirds(1).has_value());
    Platform::Entity* bird = world.CreateEntity("Bird");
    auto* bullet = bird->AddComponent<Quorvel::Skill::Bullet>(
        [](Quorvel::Skill::Bullet& b) { b._id = 10101; });
    env->birds.Add(1, Platform::Ref<Quorvel::Skill::IBullet>(bullet));
    std::optional<std::vector<Platform::Ref<Quorvel::Skill::IBullet>>> birds = search->GetBirds(1);
    ASSERT_TRUE(birds.has_value());
    ASSERT_EQ(birds->size(), 1u);
    birds->clear();
    EXPECT_EQ(search->GetBirds(1)->size(), 1u);
}

}  // namespace
}  // namespace ShotTest
