/*
 * Tests the bullet components that deal extra damage, execute enemies, or hand out buffs and
 * forces. Plain value tables check the arithmetic, while tests on the SpecialWorld fixture attach
 * a component to a bolt or a still zone and compare hit points, buffs and reports. Bolts are
 * mostly touched by calling their trigger handler directly; zones need ticks, since their Region
 * finds targets over time. SetUp takes a baseline of the shared SpecialStats counters, and Noted
 * gives the difference, so results don't depend on tests that ran earlier.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../buff_world.h"
#include "../../shot_world.h"
#include "../shown_numbers.h"
#include "common/utils/text.h"
#include "gameplay/buff/buff_ids.h"
#include "gameplay/player/get_damage.h"
#include "gameplay/skill/func/bullet/region_tag.h"
#include "gameplay/skill/func/bullet/special/add_buff_on_stay.h"
#include "gameplay/skill/func/bullet/special/add_buff_tag.h"
#include "gameplay/skill/func/bullet/special/add_enemy_buff_on_trigger.h"
#include "gameplay/skill/func/bullet/special/add_player_buff_on_trigger.h"
#include "gameplay/skill/func/bullet/special/buff_to_buff_on_trigger.h"
#include "gameplay/skill/func/bullet/special/buff_to_damage_on_trigger.h"
#include "gameplay/skill/func/bullet/special/buff_to_percent_damage_on_trigger.h"
#include "gameplay/skill/func/bullet/special/count_to_buff_on_trigger.h"
#include "gameplay/skill/func/bullet/special/damage_on_stay.h"
#include "gameplay/skill/func/bullet/special/damage_role.h"
#include "gameplay/skill/func/bullet/special/execute_kill.h"
#include "gameplay/skill/func/bullet/special/execute_on_stay.h"
#include "gameplay/skill/func/bullet/special/force_on_event.h"
#include "gameplay/skill/func/bullet/special/one_shot_one_kill.h"
#include "gameplay/skill/func/bullet/special/percent_damage.h"
#include "gameplay/skill/func/bullet/special/percent_damage_on_add_buff.h"
#include "gameplay/skill/func/bullet/special/percent_damage_on_stay.h"
#include "gameplay/skill/func/bullet/special/player_region_tag.h"
#include "gameplay/skill/func/bullet/special/slow_down_on_stay.h"
#include "gameplay/skill/func/bullet/special/special_hit.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "gameplay/skill/func/bullet/special/swim.h"
#include "gameplay/stage/region.h"
#include "platform/core/time.h"

namespace SpecialTest {
namespace {

using Quorvel::Enemy::Live;
using Quorvel::Skill::Bullet;
using namespace Quorvel::Skill::Func::Bullet::Special;

// Components are configured with these ids, while Holds and the buff-name fields use the names
// that SetUp registers for them. Both sides have to agree for a test to mean anything.
constexpr int kBurn = 20001;
constexpr int kFrozen = 20003;
constexpr int kShock = 20004;
// cfg::monsterType
enum MonsterType { noob = 0, lowboss = 1, finalboss = 2, eventnoob = 3, all = 4, highboss = 5 };

// The shot battle with enemies that hold buffs: the buff settings in the lookup, buffs Burn,
// Frozen, Shock and Swim defined (3 s unless the add says otherwise), and the bolts' add-buff
// reports recorded.
class SpecialWorld : public ShotTest::ShotWorld {
  protected:
    // Runs the base content first, then overwrites the bolt template. If the plain collider text
    // is no longer in kBoltTemplate, find returns npos and replace throws std::out_of_range, so a
    // changed template stops the tests instead of silently leaving a solid collider.
    void AddContent(std::vector<TestSupport::TempContent::Entry>& entries) override {
        ShotWorld::AddContent(entries);
        // The bolt of the shot battle, its collider a trigger so that flying bolts hit.
        std::string bolt = ShotTest::kBoltTemplate;
        const std::string plain = R"({ "type": "Platform::CircleCollider2D" })";
        bolt.replace(
            bolt.find(plain), plain.size(),
            R"({ "type": "Platform::CircleCollider2D", "fields": { "isTrigger": true, "radius": 0.3 } })");
        content.Write("templates/bolt.json", bolt);
        SkillTest::ShownNumbers::AddContent(content, entries);
    }

    // The order matters: the buff table is emptied before this fixture fills it, and the counter
    // baseline and the log clearing come last, so nothing noted or logged during the setup shows
    // up in a test's results.
    void SetUp() override {
        ShotWorld::SetUp();
        content.Write("templates/enemy.json", BattleTest::kBuffEnemyTemplate);
        Quorvel::Data::BuffData::cfgs.clear();
        BattleTest::InstallBuffAssets(settings, reaction, perform, processor);
        // The first element spells out std::pair because the element type of the list is deduced
        // from it; the bare braces after it only convert to that type.
        for (auto [id, name] : {std::pair{kBurn, "Burn"},
                                {kFrozen, "Frozen"},
                                {kShock, "Shock"},
                                {Quorvel::Buff::kSwimId, "Swim"}}) {
            Quorvel::Data::BuffData::Data data;
            data.buffName = name;
            Quorvel::Data::BuffData::cfgs.Set(id, data);
        }
        // Durations are answered in milliseconds, so 3000 is the 3 s default. Each buff starts
        // with one layer, and any other attribute reads as 0.
        tool->GetBuffAttr = [](int, std::string key) {
            return key == "duration" ? 3000.0f : key == "layer" ? 1.0f : 0.0f;
        };
        gun->Init(10101);
        stats0 = Counts();
        log.Clear();
    }

    // The buff table and the random script are process-wide and outlive the fixture, so they are
    // reset here. The time scale goes back to 1 because a test may end while the game is paused.
    void TearDown() override {
        Quorvel::Data::BuffData::cfgs.clear();
        Platform::Random::Instance().ClearScript();
        world.time().setTimeScale(1);
        ShotWorld::TearDown();
    }

    // A started bolt at the origin flying along +x, its add-buff reports recorded.
    Bullet* Fire() {
        // Five frames let the bolt start before it is handed out. The last active bullet is taken
        // as the new one, and null comes back when there is none, so callers assert on the result
        // before using it.
        gun->CreateBulletWithDir(glm::vec3(0), glm::vec3(1, 0, 0));
        Tick(5);
        std::vector<Bullet*> bullets = ActiveBullets();
        if (bullets.empty()) {
            return nullptr;
        }
        Record(*bullets.back());
        return bullets.back();
    }

    // Each call adds another listener, so a bullet recorded twice would report every buff twice.
    // Fire and Zone already do this for the bullets they return.
    void Record(Bullet& bullet) {
        bullet.addBuffEvents.AddListener(
            [this](int id, Platform::Ref<Quorvel::Buff::BuffTarget>) { added.push_back(id); });
    }

    // A still enemy of monster `id` tagged "Enemy", off the bolts' path; `maxHp` and its hit
    // points replaced when given.
    Live* Target(int id = 1, glm::vec2 pos = {0, 4}, int maxHp = 0) {
        // A failed spawn is only an EXPECT here and null is still returned, so the calling test
        // has to stop itself with an ASSERT.
        Live* enemy = SpawnTarget(id, pos);
        EXPECT_NE(enemy, nullptr);
        if (enemy) {
            enemy->entity().setTag("Enemy");
            if (maxHp > 0) {
                enemy->maxHp = maxHp;
                enemy->setHp(maxHp);
            }
        }
        return enemy;
    }

    // A bolt from Fire has already started, so a component attached here misses that start. Tests
    // of start-time behaviour must call Init again afterwards, as the AddBuffTag test does.
    template <class C, class F>
    C* Attach(Bullet& bullet, F configure) {
        return bullet.entity().template AddComponent<C>(configure);
    }

    // Goes around the physics: the handler is called at once with the enemy's avatar collider, so
    // the two need not overlap and no tick is needed. Each call is one contact.
    void Touch(Bullet& bullet, Live& enemy) { bullet.OnBulletTrigger(*enemy.colliderAvatar); }

    // A still area bullet at `pos` with a Region of `radius` checking every 0.1 s on `mask`;
    // `add` attaches the component under test before the bullet starts.
    template <class F>
    Bullet* Zone(glm::vec2 pos, float radius, Platform::LayerMask mask, F add) {
        // Init comes last on purpose: the Region, the component under test and the recording
        // listener are all in place when the bullet starts, so a report made during the start is
        // caught too.
        Platform::Entity* zone = world.CreateEntity("Zone");
        zone->transform().setPosition(glm::vec3(pos, 0));
        auto* bullet = zone->AddComponent<Bullet>([](Bullet& b) { b._id = 10101; });
        zone->AddComponent<GamePlay::Func::Region>([&](GamePlay::Func::Region& r) {
            r.radius = radius;
            r.interval = 0.1f;
            r.layerMask = mask;
        });
        add(*zone);
        Record(*bullet);
        bullet->Init(gun);
        return bullet;
    }

    // Ticks until `seconds` of game time have passed.
    void TickSeconds(float seconds) { Tick(static_cast<int>(seconds / 0.02f + 0.5f)); }

    // Looks the buff up by its registered name, not its id. An enemy without a buff target simply
    // counts as not holding it.
    static bool Holds(const Live& enemy, const std::string& name) {
        return enemy.buffTarget && enemy.buffTarget->HasBuff(name);
    }

    // Running totals since the process began, in the fixed order damage, kill, buff. Tests index
    // into this order, for example Noted()[2] for buffs.
    std::vector<int64_t> Counts() const {
        std::vector<int64_t> counts;
        for (SpecialFamily family :
             {SpecialFamily::Damage, SpecialFamily::Kill, SpecialFamily::Buff}) {
            counts.push_back(SpecialStats::ins().Acted(family));
        }
        return counts;
    }
    // What the components noted since SetUp: damage, kill, buff.
    std::vector<int64_t> Noted() const {
        std::vector<int64_t> now = Counts();
        for (size_t i = 0; i < now.size(); ++i) {
            now[i] -= stats0[i];
        }
        return now;
    }

    // These three are handed to InstallBuffAssets in SetUp and are members rather than locals so
    // that they last for the whole test.
    Quorvel::Buff::BuffReaction reaction;
    Quorvel::Buff::BuffPerform perform;
    Quorvel::Enemy::EnemyEventProcessor processor;
    // Buff ids in the order the recorded bullets reported them; a refused or blocked buff must
    // leave no entry.
    std::vector<int> added;
    std::vector<int64_t> stats0;
};

// ---- percent of life -------------------------------------------------------------------

struct LifeCase {
    float p;
    int maxHp;
    float damageScale;
    int expected;
};

class PercentOfLifeTest : public ::testing::TestWithParam<LifeCase> {};

// The amount is cut to a whole number twice. For 12.5 % of 41 the share 5.125 becomes 5, and 5
// times 1.5 is 7.5, which becomes 7. A maxHp of 0 gives 0 whatever the percent and scale.
TEST_P(PercentOfLifeTest, CutsTheShareThenTheScaledAmount) {
    const LifeCase& c = GetParam();
    EXPECT_EQ(SpecialHit::PercentOfLife(c.p, c.maxHp, c.damageScale), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PercentOfLifeTest,
                         ::testing::Values(LifeCase{10, 40, 1, 4}, LifeCase{33.3f, 10, 1, 3},
                                           // 4.5 is cut to 4 before the scale: 6, not 6.75.
                                           LifeCase{10, 45, 1.5f, 6}, LifeCase{12.5f, 41, 1.5f, 7},
                                           LifeCase{0, 100, 1, 0}, LifeCase{10, 0, 2, 0}));

// How one member reads the map when the enemy's type has an entry of 0, none, or 20.
enum class Member { PercentDamage, BuffToPercent, OnAddBuff };
enum class Entry { Zero, Missing, Twenty };

struct MapCase {
    Member member;
    Entry entry;
    // Damage beyond the bolt's own (atk 0), and what joined the hit's total.
    int damage;
    // Kept apart from the damage because an amount can cost hit points without counting as part of
    // the hit: the OnAddBuff row with an entry of 20 deals 40 and leaves this at 0.
    int hitTotal;
};

class PercentMapTest : public SpecialWorld, public ::testing::WithParamInterface<MapCase> {};

// With attack and critical chance at 0, all lost hit points come from the component. Of 200 hit
// points, 10 % is 20 and an entry of 20 is 40. PercentDamage treats an entry of 0 like a missing
// one and falls back to its percent; BuffToPercentDamageOnTrigger takes the 0 at its word and
// falls back only when the entry is missing; PercentDamageOnAddBuff gets no percent here and deals
// nothing without a nonzero entry.
TEST_P(PercentMapTest, EachMemberReadsTheMapItsOwnWay) {
    const MapCase& c = GetParam();
    bulletAttrs = {{"atk", 0}, {"critChance", 0}};
    Live* enemy = Target(1, {0, 4}, 200);
    Bullet* bolt = Fire();
    ASSERT_TRUE(enemy && bolt);
    TypeMap map;
    if (c.entry != Entry::Missing) {
        map.AddItem(noob, c.entry == Entry::Zero ? 0.0f : 20.0f);
    }
    map.OnAfterLoad();
    switch (c.member) {
        case Member::PercentDamage:
            Attach<PercentDamage>(*bolt, [&](PercentDamage& d) {
                d.percent = 10;
                d.map = map;
            });
            break;
        case Member::BuffToPercent:
            // The buff has to be there before the touch, since this component only acts on an
            // enemy that already holds it.
            enemy->buffTarget->AddBuff(kBurn);
            Attach<BuffToPercentDamageOnTrigger>(*bolt, [&](BuffToPercentDamageOnTrigger& d) {
                d.buffName = "Burn";
                d.percent = 10;
                d.map = map;
            });
            break;
        case Member::OnAddBuff:
            // Two components work together here: the touch makes the first one add Burn, and the
            // second answers that add because its buffId matches. Without the first there would be
            // nothing to answer.
            Attach<AddEnemyBuffOnTrigger>(*bolt,
                                          [](AddEnemyBuffOnTrigger& a) { a.buffId = kBurn; });
            Attach<PercentDamageOnAddBuff>(*bolt, [&](PercentDamageOnAddBuff& d) {
                d.buffId = kBurn;
                d.map = map;
            });
            break;
    }
    Touch(*bolt, *enemy);
    EXPECT_EQ(200 - enemy->hp(), c.damage);
    EXPECT_EQ(bolt->hitData.damage, c.hitTotal);
}

INSTANTIATE_TEST_SUITE_P(Table, PercentMapTest,
                         ::testing::Values(MapCase{Member::PercentDamage, Entry::Zero, 20, 20},
                                           MapCase{Member::PercentDamage, Entry::Missing, 20, 20},
                                           MapCase{Member::PercentDamage, Entry::Twenty, 40, 40},
                                           MapCase{Member::BuffToPercent, Entry::Zero, 0, 0},
                                           MapCase{Member::BuffToPercent, Entry::Missing, 20, 20},
                                           MapCase{Member::BuffToPercent, Entry::Twenty, 40, 40},
                                           MapCase{Member::OnAddBuff, Entry::Zero, 0, 0},
                                           MapCase{Member::OnAddBuff, Entry::Missing, 0, 0},
                                           MapCase{Member::OnAddBuff, Entry::Twenty, 40, 0}));

// 10 % of 200 is 20, and the bullet's scale of 1.5 makes it 30, so 170 remain. The second touch
// finds the enemy marked as dying and must neither cost hit points nor be counted, which is why
// the damage count stays at 1.
TEST_F(SpecialWorld, PercentDamageSkipsDyingEnemiesAndScalesWithTheBullet) {
    bulletAttrs = {{"atk", 0}, {"critChance", 0}};
    Live* enemy = Target(1, {0, 4}, 200);
    Bullet* bolt = Fire();
    ASSERT_TRUE(enemy && bolt);
    bolt->damageScale = 1.5f;
    Attach<PercentDamage>(*bolt, [](PercentDamage& d) { d.percent = 10; });
    Touch(*bolt, *enemy);
    EXPECT_EQ(enemy->hp(), 170);
    enemy->_isDying = true;
    Touch(*bolt, *enemy);
    EXPECT_EQ(enemy->hp(), 170);
    EXPECT_EQ(Noted(), (std::vector<int64_t>{1, 0, 0}));
}

// 10 % of 200 is 20, and the fire resistance of 0.5 halves it to the 10 that is shown. The kill
// follows with its own critical number. The bolt's own hit of 0 adds no text to the list, and the
// kill's amount does not join the hit total, which stays at 20.
TEST_F(SpecialWorld, DealtDamageShowsTheValueAfterResistanceAndTheKillACriticalMillion) {
    SkillTest::ShownNumbers shown;
    shown.Make(world, *env);
    bulletAttrs = {{"atk", 0}, {"critChance", 0}};
    Live* enemy = Target(2, {0, 4}, 200);  // fire resistance 0.5
    Bullet* bolt = Fire();
    ASSERT_TRUE(enemy && bolt);
    bolt->elementType = 1;  // fire
    Attach<PercentDamage>(*bolt, [](PercentDamage& d) { d.percent = 10; });
    Attach<OneShotOneKill>(*bolt, [](OneShotOneKill&) {});
    Touch(*bolt, *enemy);
    Tick(3);
    EXPECT_EQ(shown.Texts(),
              (std::vector<std::string>{Common::Utils::SpriteTextNumber(10),
                                        Common::Utils::SpriteTextNumber(999999) + " crit"}));
    EXPECT_EQ(bolt->hitData.damage, 20) << "the total counts before resistance";
    EXPECT_TRUE(enemy->isDying());
}

// ---- the real-time wait ------------------------------------------------------------------

class DelayedPercentTest : public SpecialWorld {
  protected:
    // A bolt whose hits on a burning enemy cost 25 % of life after 0.5 s of real time, with a
    // visual from the "Spark" template.
    void SetUp() override {
        // The spark is switched off so that it serves only as a template. Burn is given here,
        // before any touch, because the delayed hit depends on it.
        SpecialWorld::SetUp();
        bulletAttrs = {{"atk", 0}, {"critChance", 0}};
        spark = world.CreateEntity("Spark");
        spark->SetActive(false);
        enemy = Target(1, {2, 4}, 200);
        bolt = Fire();
        ASSERT_TRUE(enemy && bolt);
        enemy->buffTarget->AddBuff(kBurn);
        Attach<BuffToPercentDamageOnTrigger>(*bolt, [this](BuffToPercentDamageOnTrigger& d) {
            d.buffName = "Burn";
            d.percent = 25;
            d.delay = 0.5f;
            d.asset = Platform::Ref<Platform::Entity>(spark);
        });
    }

    // Raw pointers that the tests may outlive: once a test destroys the bolt or the enemy, the
    // matching member must not be used again in that test.
    Platform::Entity* spark = nullptr;
    Live* enemy = nullptr;
    Bullet* bolt = nullptr;
};

// A frame is 0.02 s, so the first 20 frames reach 0.4 s and the next 10 pass the delay of 0.5 s
// although the game clock stands still. Then 25 % of 200 takes 50 hit points, Burn ends, and the
// total of 3 grows to 53.
TEST_F(DelayedPercentTest, WaitsInRealTimeThroughAPauseThenEndsTheBuffAndDeals) {
    Touch(*bolt, *enemy);
    Platform::Entity* fx = nullptr;
    for (Platform::Transform* child : objLayer->transform().children()) {
        // Pooled copies are named after the pool key of their template, which is how the copy is
        // told apart from other children of the layer.
        if (child->entity().name() == Common::ObjectPool::PoolExtensions::GetPoolKey(*spark)) {
            fx = &child->entity();
        }
    }
    ASSERT_NE(fx, nullptr) << "the visual comes from the pool, under objLayer";
    EXPECT_EQ(fx->transform().position(),
              glm::vec3(glm::vec2(enemy->colliderAvatar->transform().position()),
                        Common::ObjectPool::PoolExtensions::kParkingPosition.z))
        << "at the enemy, keeping the z it came out of the pool with";
    EXPECT_EQ(enemy->hp(), 200);
    // Stops game time only. A wait that ran on scaled time would never end here, and the checks
    // after the next ten frames would fail.
    world.time().setTimeScale(0);
    Tick(20);  // 0.4 s of real time
    EXPECT_EQ(enemy->hp(), 200);
    EXPECT_TRUE(Holds(*enemy, "Burn"));
    bolt->hitData.damage = 3;  // a later contact's total
    Tick(10);
    EXPECT_EQ(enemy->hp(), 150);
    EXPECT_FALSE(Holds(*enemy, "Burn"));
    EXPECT_EQ(bolt->hitData.damage, 53) << "the amount joins the total of that moment";
    EXPECT_EQ(Noted(), (std::vector<int64_t>{1, 0, 0}));
}

// Covers both ends of the wait. In the first half the bullet is gone, so the enemy keeps its hit
// points and also its Burn, which the second half relies on. In the second half the enemy is gone.
// Both waits must end quietly, with no count and no logged error.
TEST_F(DelayedPercentTest, AnEnemyOrBulletGoneByThenIsSkipped) {
    Touch(*bolt, *enemy);
    // The member bolt dangles from here on, so the second half fires a new bolt of its own.
    world.DestroyImmediate(&bolt->entity());
    Tick(30);
    EXPECT_EQ(enemy->hp(), 200) << "no bullet, no damage";
    EXPECT_TRUE(Holds(*enemy, "Burn"));

    Bullet* second = Fire();
    ASSERT_NE(second, nullptr);
    Attach<BuffToPercentDamageOnTrigger>(*second, [](BuffToPercentDamageOnTrigger& d) {
        d.buffName = "Burn";
        d.percent = 25;
        d.delay = 0.5f;
    });
    Touch(*second, *enemy);
    world.DestroyImmediate(&enemy->entity());
    Tick(30);
    EXPECT_EQ(Noted(), (std::vector<int64_t>{0, 0, 0}));
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty());
}

TEST_F(DelayedPercentTest, ARecycledEnemyIsNotHurtInItsNextLife) {
    Touch(*bolt, *enemy);
    // Recover sends the enemy back to the pool while the hit is still pending, and the next spawn
    // reuses the object. The pointer is therefore valid again when the wait ends, so checking that
    // the enemy exists is not enough to drop the hit.
    enemy->Recover();
    Tick();
    Live* again = Target(1, {2, 4}, 200);
    ASSERT_EQ(again, enemy) << "the pool hands the same object back";
    // Burn is given again so that a missing buff cannot be the reason the hit is skipped; only the
    // change of life can.
    again->buffTarget->AddBuff(kBurn);
    Tick(30);
    EXPECT_EQ(again->hp(), 200);
    EXPECT_TRUE(Holds(*again, "Burn"));
}

// ---- extra damage on a buffed enemy --------------------------------------------------------

struct ExtCase {
    int numType;
    int extDamage;
    int hitDamage;
    int expected;
};

class ExtraDamageTest : public ::testing::TestWithParam<ExtCase> {};

// Type 0 returns extDamage as it is, even when the hit dealt 0. The tested types 1 and 2 take a
// percentage and cut it toward zero: 50 % of 99 is 49.5 and gives 49, while -50 % gives -49 and
// not -50.
TEST_P(ExtraDamageTest, NumIsFlatAndEveryOtherTypeAWholeNumberPercent) {
    const ExtCase& c = GetParam();
    EXPECT_EQ(BuffToDamageOnTrigger::Amount(c.numType, c.extDamage, c.hitDamage), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ExtraDamageTest,
                         ::testing::Values(ExtCase{0, 7, 99, 7}, ExtCase{1, 50, 99, 49},
                                           ExtCase{2, 50, 99, 49}, ExtCase{1, 50, 0, 0},
                                           ExtCase{1, -50, 99, -49}, ExtCase{0, 7, 0, 7}));

// The hit total starts afresh with each touch: the first gives 99, and the second gives 99 plus
// 49, which is 148, rather than adding to the earlier 99. The extra 49 also comes off the hit
// points.
TEST_F(SpecialWorld, BuffToDamageBuildsOnTheDamageOfTheComponentsBeforeIt) {
    bulletAttrs = {{"atk", 99}, {"critChance", 0}};
    Live* enemy = Target(1, {0, 4}, 1000);
    Bullet* bolt = Fire();
    ASSERT_TRUE(enemy && bolt);
    Attach<BuffToDamageOnTrigger>(*bolt, [](BuffToDamageOnTrigger& d) {
        d.buffName = "Burn";
        d.extDamage = 50;
        d.numType = 1;
    });
    Touch(*bolt, *enemy);
    EXPECT_EQ(bolt->hitData.damage, 99) << "no extra damage without the buff";
    enemy->buffTarget->AddBuff(kBurn);
    Touch(*bolt, *enemy);
    EXPECT_EQ(bolt->hitData.damage, 148);
    EXPECT_EQ(enemy->hp(), 1000 - 99 - 99 - 49);
}

// ---- executions ----------------------------------------------------------------------------

struct ShareCase {
    float p;
    int hp;
    int maxHp;
    bool byKill;
    bool byStay;
};

class ExecuteShareTest : public ::testing::TestWithParam<ShareCase> {};

// 5 of 11 hit points is about 45.45 %. Against a limit of 45.2 the float comparison says no, but
// the whole-number share is cut to 45 and lies below it. The row with exactly 45 shows that the
// whole-number share must be strictly below the limit: being equal does not execute.
TEST_P(ExecuteShareTest, KillComparesInFloatAndStayInWholeNumbers) {
    const ShareCase& c = GetParam();
    EXPECT_EQ(ExecuteKill::Executes(c.p, c.hp, c.maxHp), c.byKill);
    EXPECT_EQ(ExecuteOnStay::Executes(c.p, c.hp, c.maxHp), c.byStay);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExecuteShareTest,
    ::testing::Values(ShareCase{45.2f, 5, 11, false, true}, ShareCase{45.5f, 5, 11, true, true},
                      ShareCase{45, 5, 11, false, false}, ShareCase{0, 1, 100, false, false},
                      // maxHp 0: the whole-number share is 0; the float share is no number.
                      ShareCase{10, 0, 0, false, true}, ShareCase{10, 5, 0, false, true}));

// The rock comes first to show that a contact without an enemy neither fails nor counts as a kill.
// The first touch on the enemy then leaves 95 of 100, above the limit of 60, so it lives.
TEST_F(SpecialWorld, ExecuteKillNeedsAHitThatDealtDamageAndUsesTheMapOverPercent) {
    bulletAttrs = {{"atk", 10}, {"critChance", 0}};
    Live* enemy = Target(2, {0, 4}, 100);  // lowboss
    Bullet* bolt = Fire();
    ASSERT_TRUE(enemy && bolt);
    std::vector<std::string> events;
    enemy->eventTarget->evt.AddListener(
        [&](std::string name, Platform::Value) { events.push_back(name); });
    Attach<ExecuteKill>(*bolt, [](ExecuteKill& e) {
        e.percent = 5;
        e.map.AddItem(lowboss, 60);
        e.map.OnAfterLoad();
    });
    Platform::Entity* rock = world.CreateEntity("Rock");
    bolt->OnBulletTrigger(*rock->AddComponent<Platform::CircleCollider2D>());
    Touch(*bolt, *enemy);  // 100 - 10 before the element's resistance: 95 left
    EXPECT_FALSE(enemy->isDying());
    // 59 of 100 is under the map's 60 and far above the percent of 5, so a death on the next touch
    // proves that the map entry was the one used.
    enemy->setHp(59);
    Touch(*bolt, *enemy);
    EXPECT_TRUE(enemy->isDying());
    // The execution is also announced on the enemy's own event target, under this name.
    EXPECT_NE(std::find(events.begin(), events.end(), "OnExecute"), events.end());
    EXPECT_EQ(Noted(), (std::vector<int64_t>{0, 1, 0}));
}

struct TypeCase {
    int type;
    bool executed;
};

class ExecuteOnStayTypeTest : public SpecialWorld,
                              public ::testing::WithParamInterface<TypeCase> {};

// 30 of 100 hit points is a share of 30, just below the limit of 31, so the hit points would allow
// the execution in every row and only the type decides. The type is overwritten after the spawn,
// so one monster serves for all rows.
TEST_P(ExecuteOnStayTypeTest, OnlySmallEnemiesInsideAreExecuted) {
    Live* enemy = Target(1, {5, 3}, 100);
    ASSERT_NE(enemy, nullptr);
    enemy->_type = GetParam().type;
    enemy->setHp(30);
    Zone({5, 3}, 2, Platform::LayerBit(BattleTest::kEnemyLayer), [](Platform::Entity& zone) {
        zone.AddComponent<ExecuteOnStay>([](ExecuteOnStay& e) { e.executePercent = 31; });
    });
    // Long enough for a round of stay visits; other region tests here see their first round within
    // 1.15 s, even though the Region checks every 0.1 s.
    TickSeconds(1.2f);
    EXPECT_EQ(enemy->isDying(), GetParam().executed);
}

INSTANTIATE_TEST_SUITE_P(Table, ExecuteOnStayTypeTest,
                         ::testing::Values(TypeCase{noob, true}, TypeCase{lowboss, true},
                                           TypeCase{finalboss, false}, TypeCase{eventnoob, false},
                                           TypeCase{all, false}, TypeCase{highboss, false}));

// The one bolt test here that goes through real collisions instead of Touch. With 100000 hit
// points against an attack of 1, the enemy cannot die from the bolt's own damage, so its death has
// to come from the component.
TEST_F(SpecialWorld, OneShotOneKillExecutesWhatTouchesTheBolt) {
    bulletAttrs = {{"atk", 1}, {"critChance", 0}};
    Live* enemy = Target(1, {3, 0}, 100000);
    // A chasing enemy walks into the bolt: a resting body would not notice a bolt without a
    // body of its own.
    enemy->entity().GetComponent<GamePlay::Func::MoveToTarget>()->setEnabled(true);
    gun->CreateBulletWithDir(glm::vec3(0), glm::vec3(1, 0, 0));
    Tick(5);
    std::vector<Bullet*> bolts = ActiveBullets();
    ASSERT_TRUE(enemy && !bolts.empty());
    Attach<OneShotOneKill>(*bolts.back(), [](OneShotOneKill&) {});
    TickSeconds(2.5f);
    EXPECT_TRUE(enemy->isDying());
    EXPECT_EQ(Noted(), (std::vector<int64_t>{0, 1, 0}));
}

// ---- buffs on enemies ----------------------------------------------------------------------

TEST_F(SpecialWorld, AddEnemyBuffRollsOnEveryTouchBeforeTestingTheEnemy) {
    bulletAttrs = {{"atk", 0}};
    Live* enemy = Target();
    Bullet* bolt = Fire();
    ASSERT_TRUE(enemy && bolt);
    auto* add = Attach<AddEnemyBuffOnTrigger>(*bolt, [](AddEnemyBuffOnTrigger& a) {
        a.chance.val = 50;
        a.buffId = kShock;
        a.mutexBuffName = {"", "Frozen"};
    });
    Platform::Entity* rock = world.CreateEntity("Rock");
    auto* rockCollider = rock->AddComponent<Platform::CircleCollider2D>();
    Platform::Random& random = Platform::Random::Instance();
    // The generator is shared by the whole process, so draws are compared by difference and not by
    // absolute count.
    uint64_t draws = random.drawCount();
    random.Script({10});  // a pass, spent on a touch without an enemy
    bolt->OnBulletTrigger(*rockCollider);
    EXPECT_EQ(random.drawCount(), draws + 1);
    enemy->buffTarget->AddBuff(kFrozen);
    random.Script({10});
    Touch(*bolt, *enemy);
    EXPECT_FALSE(Holds(*enemy, "Shock")) << "Frozen blocks it";
    enemy->buffTarget->EndBuff("Frozen");
    random.Script({90});  // not below 50: fails
    Touch(*bolt, *enemy);
    EXPECT_FALSE(Holds(*enemy, "Shock"));
    random.Script({10});
    Touch(*bolt, *enemy);
    EXPECT_TRUE(Holds(*enemy, "Shock"));
    EXPECT_EQ(added, (std::vector<int>{kShock}));

    // initData replaces the settings of a live component and also empties the list of blocking
    // buffs. With buff id 0 the touch ends before the roll, which keeps the sequence of random
    // numbers unchanged.
    add->initData(100, 0);
    draws = random.drawCount();
    Touch(*bolt, *enemy);
    EXPECT_EQ(random.drawCount(), draws) << "buff id 0 draws nothing";
    EXPECT_TRUE(add->mutexBuffName.empty());
    EXPECT_EQ(Noted()[2], 1);
}

// The source buff is used up only when the new one is really given. On the last touch Frozen is
// already held, so Burn stays and nothing further is reported.
TEST_F(SpecialWorld, BuffToBuffTurnsOneBuffIntoAnother) {
    bulletAttrs = {{"atk", 0}};
    Live* enemy = Target();
    Bullet* bolt = Fire();
    ASSERT_TRUE(enemy && bolt);
    Attach<BuffToBuffOnTrigger>(*bolt, [](BuffToBuffOnTrigger& b) {
        b.checkBuffName = "Burn";
        b.buffId = kFrozen;
    });
    Touch(*bolt, *enemy);
    EXPECT_TRUE(added.empty()) << "nothing to turn";
    enemy->buffTarget->AddBuff(kBurn);
    Touch(*bolt, *enemy);
    EXPECT_FALSE(Holds(*enemy, "Burn"));
    EXPECT_TRUE(Holds(*enemy, "Frozen"));
    enemy->buffTarget->AddBuff(kBurn);
    Touch(*bolt, *enemy);
    EXPECT_TRUE(Holds(*enemy, "Burn")) << "Frozen is held already";
    EXPECT_EQ(added, (std::vector<int>{kFrozen}));
}

// Two counters on the enemy do the work: "zap" counts touches, and "zap_exec" marks that the buff
// was given. Because of the mark, touches four to six give nothing, although Shock has ended by
// then. The counters belong to the enemy and not to the bolt, so the second enemy starts at 1.
TEST_F(SpecialWorld, CountToBuffGivesTheBuffOnceAtTheCountPerEnemyLife) {
    bulletAttrs = {{"atk", 0}};
    Live* enemy = Target();
    Live* other = Target(1, {-3, 4});
    Bullet* bolt = Fire();
    ASSERT_TRUE(enemy && other && bolt);
    Attach<CountToBuffOnTrigger>(*bolt, [](CountToBuffOnTrigger& c) {
        c.buffId = kShock;
        c.count = 3;
        c.countKey = "zap";
    });
    std::vector<bool> held;
    for (int hit = 0; hit < 3; ++hit) {
        Touch(*bolt, *enemy);
        held.push_back(Holds(*enemy, "Shock"));
    }
    EXPECT_EQ(held, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(enemy->counter.GetCount("zap_exec"), 1);
    enemy->buffTarget->EndBuff("Shock");
    for (int hit = 0; hit < 3; ++hit) {
        Touch(*bolt, *enemy);
    }
    EXPECT_FALSE(Holds(*enemy, "Shock")) << "never again through this key";
    Touch(*bolt, *other);
    EXPECT_EQ(other->counter.GetCount("zap"), 1) << "each enemy counts for itself";
    EXPECT_EQ(added, (std::vector<int>{kShock}));
}

struct SwimCase {
    int type;
    bool heldAtFirst;
    bool heldAfterASecond;
};

class SwimTest : public SpecialWorld, public ::testing::WithParamInterface<SwimCase> {};

// The checks fall 0.1 s and 1.1 s after the touch. A noob still holds Swim at the second one,
// while lowboss and finalboss have lost it, well before the 3 s default, so the component passes a
// time of its own. For eventnoob and highboss the buff is never added and no report is sent.
TEST_P(SwimTest, TheStunLastsByMonsterType) {
    const SwimCase& c = GetParam();
    Live* enemy = Target();
    Bullet* bolt = Fire();
    ASSERT_TRUE(enemy && bolt);
    enemy->_type = c.type;
    Attach<Swim>(*bolt, [](Swim&) {});
    Touch(*bolt, *enemy);
    Tick(5);
    EXPECT_EQ(Holds(*enemy, "Swim"), c.heldAtFirst);
    TickSeconds(1);
    EXPECT_EQ(Holds(*enemy, "Swim"), c.heldAfterASecond);
    EXPECT_EQ(added, c.heldAtFirst ? std::vector<int>{Quorvel::Buff::kSwimId} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Table, SwimTest,
                         ::testing::Values(SwimCase{noob, true, true},
                                           SwimCase{lowboss, true, false},
                                           SwimCase{finalboss, true, false},
                                           SwimCase{eventnoob, false, false},
                                           SwimCase{highboss, false, false}));

// A script keeps a time function (reading timeFuncs gives a copy) and calls it after the
// bullet is gone: it answers 0.
TEST_F(SpecialWorld, AKeptSwimTimeOfADestroyedBulletAnswersZero) {
    Bullet* bolt = Fire();
    ASSERT_NE(bolt, nullptr);
    Swim* swim = Attach<Swim>(*bolt, [](Swim& s) { s.noobTime = 3; });
    Platform::Function<float()> time = swim->timeFuncs.Get(noob);
    ASSERT_TRUE(time);
    EXPECT_EQ(time(), 3) << "the copy answers while the component lives";
    // From here bolt and swim both dangle. Only the copied function may still be called, and it
    // must notice by itself that its component is gone.
    world.DestroyImmediate(&bolt->entity());
    EXPECT_EQ(time(), 0);
}

// ---- region members ------------------------------------------------------------------------

TEST_F(SpecialWorld, RegionDamageVisitsEachEnemyInsideOncePerTravel) {
    // The inside enemy loses the attack of 7 and 10 % of 200, which is 20, leaving 173. The other
    // one stands 4 units from the centre with a radius of 2 and loses nothing.
    bulletAttrs = {{"atk", 7}, {"critChance", 0}};
    Live* inside = Target(1, {5, 3}, 200);
    Live* outside = Target(1, {9, 3}, 200);
    ASSERT_TRUE(inside && outside);
    std::vector<std::string> delivered;
    Bullet* zone =
        Zone({5, 3}, 2, Platform::LayerBit(BattleTest::kEnemyLayer), [&](Platform::Entity& z) {
            // Gives the zone its own event target, through which DamageOnStay sends "Scorched"
            // with the enemy as the argument.
            z.AddComponent<Common::Event::EventTarget>();
            z.AddComponent<DamageOnStay>(
                [](DamageOnStay& d) { d.eventNames.triggers = {"Scorched"}; });
            z.AddComponent<PercentDamageOnStay>([](PercentDamageOnStay& d) { d.percent = 10; });
        });
    zone->entity().GetComponent<Common::Event::EventTarget>()->evt.AddListener(
        [&](std::string name, Platform::Value arg) {
            delivered.push_back(name + (arg.as<Live>() == inside ? " inside" : " other"));
        });
    TickSeconds(1.15f);
    EXPECT_EQ(inside->hp(), 200 - 7 - 20);
    EXPECT_EQ(outside->hp(), 200);
    EXPECT_EQ(delivered, (std::vector<std::string>{"Scorched inside"}));
    EXPECT_EQ(zone->hitData.damage, 0) << "region damage is not a hit";
    // Switching off one component must stop only that one. The next second brings one more
    // percentage hit, again 20 and not 17, because the share is taken from the maximum and not
    // from the 173 left.
    zone->entity().GetComponent<DamageOnStay>()->setEnabled(false);
    TickSeconds(1);
    EXPECT_EQ(inside->hp(), 200 - 7 - 20 - 20);
}

// The Region can report the collider of colliderAvatar rather than the enemy itself, so the
// component has to find its way from there to the Live that holds the buffs. That Live is what
// `_enemy` must point to, and the buff is reported just once.
TEST_F(SpecialWorld, AddBuffOnStayFindsTheEnemyBehindItsHitCollider) {
    Live* enemy = Target(1, {5, 3});
    ASSERT_NE(enemy, nullptr);
    enemy->colliderAvatar->entity().setTag("Enemy");
    Bullet* zone = Zone({5, 3}, 2, Platform::LayerBit(9), [](Platform::Entity& z) {
        z.AddComponent<AddBuffOnStay>([](AddBuffOnStay& a) {
            a.buffId = kBurn;
            a.mutexBuffNames = {"Frozen"};
        });
    });
    TickSeconds(1.15f);
    EXPECT_TRUE(Holds(*enemy, "Burn"));
    EXPECT_EQ(added, (std::vector<int>{kBurn}));
    EXPECT_EQ(zone->entity().GetComponent<AddBuffOnStay>()->_enemy.get(), enemy);
}

// `percent` is a slow-down in percent, as the records write it: 30 leaves 70 % of the speed.
TEST_F(SpecialWorld, SlowDownHoldsWhileTheEnemyIsInsideAndEndsWithTheZone) {
    Live* enemy = Target(1, {5, 3});
    ASSERT_NE(enemy, nullptr);
    const float base = enemy->move->baseSpeed();
    // With a base speed of 0 the slowed and the normal speed would be equal and the test would
    // prove nothing.
    ASSERT_GT(base, 0);
    Bullet* zone =
        Zone({5, 3}, 2, Platform::LayerBit(BattleTest::kEnemyLayer), [](Platform::Entity& z) {
            z.AddComponent<SlowDownOnStay>([](SlowDownOnStay& s) { s.percent = 30; });
        });
    TickSeconds(0.15f);
    EXPECT_EQ(enemy->move->speedMods, (std::vector<float>{30}));
    EXPECT_FLOAT_EQ(enemy->move->moveSpeed().value_or(-1), 0.7f * base);
    // The slow-down must be gone at once, with no tick in between: switching the zone off has to
    // undo it, since the Region will not run again to report that the enemy left.
    zone->entity().SetActive(false);
    EXPECT_TRUE(enemy->move->speedMods.empty());
    EXPECT_FLOAT_EQ(enemy->move->moveSpeed().value_or(-1), base);
}

// A zone over an enemy whose first enter listener destroys the zone, with `add` adding the
// component under test after it; the zone is gone once the enemy has been touched.
class DestroyedZoneTest : public SpecialWorld {
  protected:
    // The destroying listener is added before the component under test, so it runs first and the
    // component is already destroyed when its turn in the same event would come. The bullet that
    // Zone returns is dropped because it will not survive the ticks.
    Live* TouchAndDestroy(const std::function<void(Platform::Entity&)>& add) {
        Live* enemy = Target(1, {5, 3});
        Zone({5, 3}, 2, Platform::LayerBit(BattleTest::kEnemyLayer), [&](Platform::Entity& z) {
            // Copied into a pointer and captured by value, because the listener runs long after
            // this lambda has returned.
            Platform::Entity* zone = &z;
            z.GetComponent<GamePlay::Func::Region>()->OnEnterRegion +=
                [this, zone](Platform::Ref<Platform::Collider2D>) { world.DestroyImmediate(zone); };
            add(z);
        });
        TickSeconds(0.15f);
        // Shows that the enemy really was touched. Without this, a zone that found nothing would
        // also leave the enemy unchanged and the tests would pass for the wrong reason.
        EXPECT_EQ(world.Find("Zone"), nullptr);
        return enemy;
    }
};

// The zone's component, destroyed with it, is not called for that touch.
TEST_F(DestroyedZoneTest, ASpecialComponentOnTheZoneIsNotCalled) {
    Live* enemy = TouchAndDestroy([](Platform::Entity& z) {
        z.AddComponent<SlowDownOnStay>([](SlowDownOnStay& s) { s.percent = 30; });
    });
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->move->speedMods.empty());
}

// The same for the plain bullet's region tag.
TEST_F(DestroyedZoneTest, ARegionTagOnTheZoneIsNotCalled) {
    Live* enemy = TouchAndDestroy([](Platform::Entity& z) {
        z.AddComponent<Quorvel::Skill::Func::Bullet::RegionTag>(
            [](Quorvel::Skill::Func::Bullet::RegionTag& t) { t.buffId = kShock; });
    });
    ASSERT_NE(enemy, nullptr);
    EXPECT_FALSE(enemy->buffTarget->HasBuff("Shock"));
}

// ---- the hero and the bullet itself --------------------------------------------------------

TEST_F(SpecialWorld, HeroMembersSkipAHeroWithoutBuffsAndActOnceItHasThem) {
    // The first touch finds no buff target on the hero and leaves `player` empty. The second one
    // succeeds, so the component looks again at each touch instead of remembering the failure.
    Live* enemy = Target();
    Bullet* bolt = Fire();
    ASSERT_TRUE(enemy && bolt);
    auto* give =
        Attach<AddPlayerBuffOnTrigger>(*bolt, [](AddPlayerBuffOnTrigger& a) { a.buffId = kBurn; });
    Touch(*bolt, *enemy);
    EXPECT_FALSE(give->player);
    auto* heroBuffs = player->AddComponent<Quorvel::Buff::BuffTarget>();
    Touch(*bolt, *enemy);
    EXPECT_TRUE(heroBuffs->HasBuff("Burn"));

    player->setTag("Player");
    player->AddComponent<Platform::CircleCollider2D>();
    player->transform().setPosition(glm::vec3(-5, -3, 0));
    Bullet* zone = Zone({-5, -3}, 2, Platform::kAllLayers, [](Platform::Entity& z) {
        z.AddComponent<PlayerRegionTag>([](PlayerRegionTag& p) { p.buffId = kShock; });
    });
    TickSeconds(0.15f);
    ASSERT_TRUE(heroBuffs->HasBuff("Shock"));
    EXPECT_EQ(heroBuffs->GetBuff("Shock")->tagCount(), 1);
    // The zone held the only tag on Shock, so removing it ends the buff at once, without a tick.
    // The final count of 2 is one buff from the bolt and one from the zone.
    zone->entity().SetActive(false);
    EXPECT_FALSE(heroBuffs->HasBuff("Shock"));
    EXPECT_EQ(Noted()[2], 2);
}

// The tag is attached after the bolt's first start, so only the two Init calls count, and a
// restart adds to the tags instead of replacing them. The second bolt has no holder: its start
// must carry on and log a single error.
TEST_F(SpecialWorld, AddBuffTagCountsOnTheBulletsOwnHolderAtEveryStart) {
    Bullet* bolt = Fire();
    ASSERT_NE(bolt, nullptr);
    auto* holder = bolt->entity().AddComponent<Quorvel::Buff::BuffTarget>();
    Attach<AddBuffTag>(*bolt, [](AddBuffTag& a) { a.buffId = kShock; });
    bolt->Init(gun);
    bolt->Init(gun);
    ASSERT_TRUE(holder->HasBuff("Shock"));
    EXPECT_EQ(holder->GetBuff("Shock")->tagCount(), 2);

    Bullet* bare = Fire();
    ASSERT_NE(bare, nullptr);
    Attach<AddBuffTag>(*bare, [](AddBuffTag& a) { a.buffId = kShock; });
    bare->Init(gun);
    std::vector<std::string> errors = log.Texts(Platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << "a bullet without a holder is reported once";
    EXPECT_NE(errors[0].find("no Quorvel::Buff::BuffTarget"), std::string::npos);
}

TEST_F(SpecialWorld, RelaysHurtTheHeroAndPushTheEnemyTheyAreGiven) {
    bulletAttrs = {{"atk", 0}, {"beatBack", 6}};
    std::vector<int> hurt;
    auto* intake = player->AddComponent<Quorvel::Player::GetDamage>();
    intake->OnDamage.Add([&](int damage) { hurt.push_back(damage); });
    Live* enemy = Target(1, {0, 4});
    Bullet* bolt = Fire();
    ASSERT_TRUE(enemy && bolt);
    // The event target has to exist before the two relays are added, because with listenOnAwake
    // they subscribe as they wake.
    auto* hub = bolt->entity().AddComponent<Common::Event::EventTarget>();
    bolt->entity().AddComponent<DamageRole>([](DamageRole& d) {
        d.damage = 12;
        d.eventNames.listens = {"Boom"};
        d.listenOnAwake = true;
    });
    bolt->entity().AddComponent<ForceOnEvent>([](ForceOnEvent& f) {
        f.eventNames.listens = {"Boom"};
        f.listenOnAwake = true;
    });
    hub->Trigger("Boom", Platform::Value(Platform::Ref<Live>(enemy)));
    EXPECT_EQ(hurt, (std::vector<int>{12}));
    EXPECT_TRUE(enemy->isForcing()) << "pushed away from the bolt";
    // The argument is now a number and not an enemy. DamageRole ignores the argument and hurts the
    // hero again, while ForceOnEvent has nobody to push. The damage count is therefore 3: two
    // hurts and one push.
    hub->Trigger("Boom", Platform::Value(7));
    EXPECT_EQ(hurt, (std::vector<int>{12, 12}));
    EXPECT_EQ(Noted()[0], 3);
}

}  // namespace
}  // namespace SpecialTest
