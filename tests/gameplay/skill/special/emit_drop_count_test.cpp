/*
 * Tests a family of bullet components that fire a second emitter, drop items, gold or holies,
 * heal, or count events toward an effect. A fixture fires bolts from one emitter, adds the
 * component under test to a bolt, then drives it by hand: starts through Init, hits through
 * OnBulletTrigger, ends through Recover, or events triggered directly. Results are read in three
 * places: the number of bullets the second emitter has started, the callback log, and the battle
 * counters kept by key. Frames must be ticked before bullets or items are counted, since they
 * arrive asynchronously. A derived fixture gives enemies a buff holder for the components that
 * look at buffs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/event/event_target.h"
#include "common/physics2d/trigger_relays.h"
#include "gameplay/buff_world.h"
#include "gameplay/shot_world.h"
#include "gameplay/skill/func/bullet/bullet_collector.h"
#include "gameplay/skill/func/bullet/emit_pos.h"
#include "gameplay/skill/func/bullet/special/add_gold_on_trigger.h"
#include "gameplay/skill/func/bullet/special/add_hp_on_drop_bullet.h"
#include "gameplay/skill/func/bullet/special/buff_to_bullet_on_trigger.h"
#include "gameplay/skill/func/bullet/special/bullet_recover_count_drop_item.h"
#include "gameplay/skill/func/bullet/special/count_on_add_enemy_buff.h"
#include "gameplay/skill/func/bullet/special/drop_bullet_add_effect.h"
#include "gameplay/skill/func/bullet/special/drop_bullet_on_be_trigger_bullet.h"
#include "gameplay/skill/func/bullet/special/drop_bullet_on_event.h"
#include "gameplay/skill/func/bullet/special/drop_bullet_on_kill.h"
#include "gameplay/skill/func/bullet/special/drop_bullet_on_kill_buff_enemy.h"
#include "gameplay/skill/func/bullet/special/drop_bullet_on_recover.h"
#include "gameplay/skill/func/bullet/special/drop_bullet_on_trigger_bullet.h"
#include "gameplay/skill/func/bullet/special/drop_bullet_on_trigger_shape_bullet.h"
#include "gameplay/skill/func/bullet/special/drop_gold_on_kill.h"
#include "gameplay/skill/func/bullet/special/drop_item_on_trigger.h"
#include "gameplay/skill/func/bullet/special/emit_on_add_buff.h"
#include "gameplay/skill/func/bullet/special/emit_on_all_child_dis.h"
#include "gameplay/skill/func/bullet/special/emit_on_shape_bullet_trigger.h"
#include "gameplay/skill/func/bullet/special/fire_count_drop_holy.h"
#include "gameplay/skill/func/bullet/special/fire_count_drop_item.h"
#include "gameplay/skill/func/bullet/special/footprint_bullet.h"
#include "gameplay/skill/func/bullet/special/interval_emit.h"
#include "gameplay/skill/func/bullet/special/kill_count.h"
#include "gameplay/skill/func/bullet/special/kill_count_drop_item.h"
#include "gameplay/skill/func/bullet/special/kill_drop_item.h"
#include "gameplay/skill/func/bullet/special/pass_region_drop_bullet.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "gameplay/skill/func/bullet/special/trigger_by_bullet.h"
#include "gameplay/skill/func/bullet/special/trigger_check_buff_count.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/tasks/scheduler.h"

namespace ShotTest {
namespace {

using namespace Quorvel::Skill::Func::Bullet::Special;
using Quorvel::Enemy::Live;
using Quorvel::Skill::Bullet;
using Quorvel::Skill::EmitEx;
using Quorvel::Skill::Emitter;
using Quorvel::Skill::Func::Bullet::BulletCollector;
using Quorvel::Skill::Func::Bullet::EmitPos;

// The ejector whose emitter the specials fire; its bullets are mines (no collider, no mover).
constexpr int kDropper = 10201;
// A bullet id of shape column (1); the test bolts are 10101, shape ball (3).
constexpr int kLanceId = 10301;
// The armory template writes the same number for the shape of its EmitOnShapeBulletTrigger, so the
// two must change together.
constexpr int kColumnShape = 1;

// One bullet template naming every component of the family by type, with settings.
inline const char* kArmoryTemplate = R"({ "object": {
  "name": "Armory",
  "components": [
    { "type": "Quorvel::Skill::Bullet", "fields": { "_id": 10101 } },
    { "type": "Common::Event::EventTarget" },
    { "type": "GamePlay::Func::Region" },
    { "type": "GamePlay::Func::Footprint" },
    { "type": "Quorvel::Skill::Func::Bullet::Special::TriggerByBullet" },
    { "type": "Quorvel::Skill::Func::Bullet::Special::EmitOnShapeBulletTrigger",
      "fields": { "shape": 1, "chance": { "val": 40 }, "emitter": { "emitterId": 10201, "emitType": 1 } } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::DropBulletOnTriggerBullet",
      "fields": { "bulletIds": [ 10301, 10201 ], "isDestroy": true } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::DropBulletOnBeTriggerBullet",
      "fields": { "emitterId": 10201, "bulletIds": [ 10301 ] } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::DropBulletOnTriggerShapeBullet",
      "fields": { "shape": 4, "isDestroy": true } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::BuffToBulletOnTrigger",
      "fields": { "checkBuffName": "Burn" } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::DropBulletOnEvent",
      "fields": { "emitter": { "emitterId": 10201 } } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::DropBulletOnKill", "fields": { "timeLimit": 2 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::DropBulletOnKillBuffEnemy",
      "fields": { "checkBuffName": "Frozen" } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::DropBulletOnRecover" },
    { "type": "Quorvel::Skill::Func::Bullet::Special::EmitOnAddBuff", "fields": { "buffId": 20003 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::EmitOnAllChildDis", "fields": { "emitterId": 10201 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::PassRegionDropBullet" },
    { "type": "Quorvel::Skill::Func::Bullet::Special::FootprintBullet", "fields": { "checkTag": "Print" } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::IntervalEmit",
      "fields": { "eventNames": [ "Tick" ], "ranRange": { "enable": true, "min": 1, "max": 2 } } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::AddGoldOnTrigger",
      "fields": { "num": 5, "countKey": "gold", "limit": 9 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::DropGoldOnKill",
      "fields": { "num": 3, "countKey": "bulk", "limit": 4, "checkBuffName": "Stone" } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::DropItemOnTrigger", "fields": { "chance": { "val": 25 } } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::KillDropItem",
      "fields": { "limit": 3, "limitKey": "loot" } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::KillCountDropItem",
      "fields": { "countKey": "kills", "recount": 6, "itemId": 202, "_itemModel": "item_gem" } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::FireCountDropItem",
      "fields": { "countKey": "fires", "recount": 7, "itemId": 202 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::BulletRecoverCountDropItem",
      "fields": { "recount": 3, "itemId": 202 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::FireCountDropHoly",
      "fields": { "countKey": "holy", "limit": 2, "recount": 10, "isRandPos": true } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::AddHpOnDropBullet", "fields": { "nType": 1, "recover": 8 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::DropBulletAddEffect", "fields": { "type": 34 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::KillCount",
      "fields": { "countEffect": { "countKey": "streak", "recount": 5, "type": 3 } } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::TriggerCheckBuffCount",
      "fields": { "checkBuffName": "Wet" } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::CountOnAddEnemyBuff" } ] } })";

// The battle of ShotWorld with a second emitter, kDropper, for the specials to fire, bolts that
// kill monster 1 (hp 40) in one hit, and the script callbacks the family calls recorded here.
class EmitDropCountTest : public ShotWorld {
  protected:
    // Runs the base content first, then writes the armory template and registers it under the key
    // "bullet-armory", which SetUp refers to when it extends the bullet list.
    void AddContent(std::vector<TestSupport::TempContent::Entry>& entries) override {
        ShotWorld::AddContent(entries);
        content.Write("templates/armory.json", kArmoryTemplate);
        entries.push_back({"Armory", "template", "templates/armory.json", {}, "", "bullet-armory"});
    }

    // The base SetUp has to run first, because the bullet list, gun, tool and attributes changed
    // here are all taken from it.
    void SetUp() override {
        ShotWorld::SetUp();
        // Makes "armory" a model name of the bullet list, so that a test can select the template
        // just by assigning `model`.
        bulletList.assets.AddItem("armory", Reference("bullet-armory"));
        bulletList.assets.OnAfterLoad();
        gun->Init(10101);
        dropper = world.CreateEntity("Dropper")->AddComponent<Emitter>();
        dropper->Init(kDropper);
        // The dropper gets the "mine" model and any other emitter gets the current `model`. The
        // lambda captures `this` and reads `model` at each call, so a test can change it after
        // SetUp.
        tool->GetEmitterBulletModel = [this](int id) -> std::optional<std::string> {
            return id == kDropper ? std::optional<std::string>("mine") : model;
        };
        // The position goes into a list of its own, in step with the "drop" entries, so that
        // `calls` can still be compared as plain strings.
        tool->EnemyDrop = [this](int id, glm::vec3 pos) {
            calls.push_back("drop " + std::to_string(id));
            dropAt.push_back(pos);
        };
        // The callbacks append to one shared log, which lets a test check the order between
        // different kinds of call as well as their number.
        tool->AddSpecialEffect = [this](int sid) {
            calls.push_back("effect " + std::to_string(sid));
        };
        tool->AddGold = [this](int num) { calls.push_back("gold " + std::to_string(num)); };
        tool->AddHp = [this](int num) { calls.push_back("hp " + std::to_string(num)); };
        tool->AddHpPercent = [this](int num) { calls.push_back("hp% " + std::to_string(num)); };
        tool->DropRandHoly = [this](int id, glm::vec3) {
            calls.push_back("holy " + std::to_string(id));
        };
        tool->DropRandHolyAnyWhere = [this](int id) {
            calls.push_back("holy anywhere " + std::to_string(id));
        };
        // An attack of 100 against 40 hp makes a hit lethal. A bolt reads its damage when it
        // starts, so a test that changes this value must fire again or call Init before the next
        // hit.
        bulletAttrs = {{"atk", 100}};
        // The statistics belong to a single shared instance that keeps counting from test to test.
        // This copy is the starting level that Noted subtracts.
        before = SpecialStats::ins();
    }

    // One started bolt of the gun at `pos`, standing still.
    Bullet* Fire(glm::vec3 pos = glm::vec3(0)) {
        // Creation is asynchronous: the task needs frames to finish, hence the three ticks.
        // Returns null when the task is not done or produced no object, so callers assert on the
        // result.
        auto task = gun->CreateBullet(pos);
        Tick(3);
        Platform::Entity* shot = task.IsCompleted() ? task.result().get() : nullptr;
        return shot ? shot->GetComponent<Bullet>() : nullptr;
    }
    // Recovers `shot` and fires again; the pool hands the same object back.
    Bullet* Refire(Bullet& shot) {
        // Recovery comes first, with two frames for it to complete, so that the object is back in
        // the pool when Fire asks for one. The new shot starts at the origin wherever the old one
        // stood.
        shot.Recover();
        Tick(2);
        return Fire();
    }
    // Adds a special component to a bullet the way a special record does.
    template <class T, class F>
    T* Give(Bullet& shot, F configure) {
        // The settings function runs before the component wakes. IntervalEmit depends on this,
        // since it can fire its configured names while it is still being added.
        return shot.entity().AddComponent<T>(configure);
    }
    // Calls the bolt's trigger handler directly with the enemy's avatar collider, so a hit needs
    // neither overlapping positions nor a physics step.
    void Hit(Bullet& shot, Live& enemy) { shot.OnBulletTrigger(*enemy.colliderAvatar); }
    // A fresh enemy of monster 1 standing at `pos`.
    Live* Target(glm::vec2 pos = {3, 0}) {
        // The expectation is not fatal, so a failed spawn is reported and null is still returned;
        // tests that dereference the result at once rely on the spawn working.
        Live* enemy = SpawnTarget(1, pos);
        EXPECT_NE(enemy, nullptr);
        return enemy;
    }
    // Nothing here forces a death: the hit kills only if the bolt started while "atk" was high
    // enough for the monster's 40 hp.
    void Kill(Bullet& shot) { Hit(shot, *Target()); }
    // Bullets the dropper has started so far, after the pending ones arrive.
    uint64_t Dropped() {
        // Advances the world by three frames as a side effect, so timers move too. The result is a
        // running total for the whole test; tests that loop over cases subtract an earlier
        // reading.
        Tick(3);
        return dropper->bulletsStarted();
    }
    // Gives only what this test added, for example 3 when the shared count went from 12 to 15
    // since SetUp.
    int64_t Noted(SpecialFamily family) const {
        return SpecialStats::ins().Acted(family) - before.Acted(family);
    }
    // Items dropped so far: the objects under objLayer from the pool of `guid`.
    int Dropped(const std::string& guid) const {
        // Unlike the overload without arguments this one does not tick, so callers tick first to
        // let the item arrive. Items are recognised by the entity name, which equals the guid of
        // their asset.
        int found = 0;
        for (Platform::Transform* child : objLayer->transform().children()) {
            found += child->entity().name() == guid ? 1 : 0;
        }
        return found;
    }
    // Builds the settings most tests share. Passing another id, as the test with an unregistered
    // emitter does, changes only which emitter is looked up.
    static EmitEx DropAt(int emitterId = kDropper) {
        EmitEx emit;
        emit.emitType = EmitEx::EmitType::Drop;
        emit.emitterId = emitterId;
        return emit;
    }

    Emitter* dropper = nullptr;
    // One text entry per script callback, in call order; tests that loop over cases clear it at
    // the start of each case.
    std::vector<std::string> calls;
    std::vector<glm::vec3> dropAt;
    SpecialStats before;
};

// Checks that the type names in the template resolve to components, that their settings arrive,
// and that links to neighbours on the same object and to emitters are made by the time the bullet
// has started.
TEST_F(EmitDropCountTest, EveryComponentIsMadeByTypeNameWithTheSettingsOfTheDocument) {
    // From here the gun's bullets are built from the armory template instead of the plain bolt.
    model = "armory";
    auto task = gun->CreateBullet(glm::vec3(0));
    Tick(3);
    ASSERT_TRUE(task.IsCompleted() && task.result());
    Platform::Entity& armory = *task.result();
    auto* shape = armory.GetComponent<EmitOnShapeBulletTrigger>();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->shape, kColumnShape);
    EXPECT_FLOAT_EQ(shape->chance.val, 40);
    EXPECT_EQ(shape->emitter.emitterId, kDropper);
    EXPECT_EQ(shape->emitter.emitType, EmitEx::EmitType::Drop);
    // The template holds a TriggerByBullet and an EventTarget, so both links are filled. It has no
    // EmitPos, and that link must stay empty rather than cause a failure.
    EXPECT_TRUE(shape->triggerByBullet && shape->eventTarget && !shape->emitPos);
    EXPECT_EQ(armory.GetComponent<DropBulletOnTriggerBullet>()->bulletIds,
              (std::vector<int>{kLanceId, kDropper}));
    EXPECT_TRUE(armory.GetComponent<DropBulletOnTriggerShapeBullet>()->isDestroy);
    // The settings carry only the number 10201; the comparison shows it was resolved to the very
    // emitter made in SetUp.
    EXPECT_EQ(armory.GetComponent<DropBulletOnBeTriggerBullet>()->emitter.get(), dropper);
    EXPECT_EQ(armory.GetComponent<BuffToBulletOnTrigger>()->checkBuffName, "Burn");
    EXPECT_EQ(armory.GetComponent<DropBulletOnEvent>()->emitter.emitterId, kDropper);
    EXPECT_EQ(armory.GetComponent<DropBulletOnKill>()->timeLimit, 2);
    EXPECT_EQ(armory.GetComponent<DropBulletOnKillBuffEnemy>()->checkBuffName, "Frozen");
    EXPECT_NE(armory.GetComponent<DropBulletOnRecover>(), nullptr);
    EXPECT_EQ(armory.GetComponent<EmitOnAddBuff>()->buffId, 20003);
    EXPECT_EQ(armory.GetComponent<EmitOnAllChildDis>()->emitter.get(), dropper);
    EXPECT_TRUE(armory.GetComponent<PassRegionDropBullet>()->region);
    EXPECT_TRUE(armory.GetComponent<FootprintBullet>()->footprint);
    EXPECT_EQ(armory.GetComponent<IntervalEmit>()->ranRange.max, 2);
    EXPECT_EQ(armory.GetComponent<AddGoldOnTrigger>()->countKey, "gold");
    EXPECT_EQ(armory.GetComponent<DropGoldOnKill>()->checkBuffName, "Stone");
    EXPECT_FLOAT_EQ(armory.GetComponent<DropItemOnTrigger>()->chance.val, 25);
    EXPECT_EQ(armory.GetComponent<KillDropItem>()->limitKey, "loot");
    auto* kills = armory.GetComponent<KillCountDropItem>();
    EXPECT_EQ(kills->itemModel(), "item_gem");
    EXPECT_NE(kills->asset, nullptr) << "a model named in the settings is looked up too";
    EXPECT_EQ(armory.GetComponent<FireCountDropItem>()->recount, 7);
    EXPECT_EQ(armory.GetComponent<BulletRecoverCountDropItem>()->itemId, 202);
    EXPECT_TRUE(armory.GetComponent<FireCountDropHoly>()->isRandPos);
    EXPECT_EQ(armory.GetComponent<AddHpOnDropBullet>()->recover, 8);
    EXPECT_EQ(armory.GetComponent<DropBulletAddEffect>()->type, 34);
    EXPECT_EQ(armory.GetComponent<KillCount>()->countEffect.countKey, "streak");
    EXPECT_EQ(armory.GetComponent<TriggerCheckBuffCount>()->checkBuffName, "Wet");
    // The template gives this component no fields, so -1 is its default, the value with which it
    // listens to no buff.
    EXPECT_EQ(armory.GetComponent<CountOnAddEnemyBuff>()->buffId, -1);
    // The start ran every init hook once: the heal and the effect were reported.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "hp% 8"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "effect 34"), calls.end());
}

// The limit of two emissions belongs to one use of the bolt: starting again from the pool resets
// it, although the component object stays the same.
TEST_F(EmitDropCountTest, DropBulletOnKillEmitsOnTheFirstKillsOfAUseUpToItsLimit) {
    Bullet* shot = Fire();
    ASSERT_NE(shot, nullptr);
    auto* drop = Give<DropBulletOnKill>(*shot, [](DropBulletOnKill& c) {
        c.timeLimit = 2;
        c.emitter = DropAt();
    });
    std::vector<uint64_t> seen;
    for (int kill = 0; kill < 3; ++kill) {
        Kill(*shot);
        seen.push_back(Dropped());
    }
    // These are running totals: the first and second kill emit, the third is over timeLimit and
    // leaves the total at 2.
    EXPECT_EQ(seen, (std::vector<uint64_t>{1, 2, 2}));
    bulletAttrs["atk"] = 1;  // a hit that does not kill emits nothing
    // Firing again is what makes the bolt pick up the attack of 1; the hit that follows leaves the
    // enemy alive.
    Bullet* again = Refire(*shot);
    ASSERT_EQ(again, shot) << "the pool hands the same object back";
    Hit(*again, *Target());
    EXPECT_EQ(Dropped(), 2u);
    bulletAttrs["atk"] = 100;
    again = Refire(*again);
    Kill(*again);
    EXPECT_EQ(Dropped(), 3u) << "a re-fired object starts its count again";
    // `drop` is still valid because the same pooled object came back with its components. Its
    // count is 1, not 3, since the latest start cleared it.
    EXPECT_EQ(drop->emitCount, 1);
    // Two emissions in the first use and one in the last. The third kill and the hit that did not
    // kill are not recorded as actions.
    EXPECT_EQ(Noted(SpecialFamily::Emit), 3);
}

// The drop depends on a passed chance and on the collider belonging to an enemy, not on whether
// the hit kills.
TEST_F(EmitDropCountTest, DropItemOnTriggerDropsOnEveryHitOfAnEnemyKillingOrNot) {
    struct Case {
        const char* name;
        float chance;
        float atk;
        bool enemy;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"a hit that does not kill", 100, 1, true, {"drop 1"}},
        {"a killing hit", 100, 100, true, {"drop 1"}},
        {"a failed chance", 0, 1, true, {}},
        {"a touch without an enemy", 100, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        dropAt.clear();
        // Set before Fire, because the bolt takes its damage at the start.
        bulletAttrs["atk"] = c.atk;
        Bullet* shot = Fire();
        ASSERT_NE(shot, nullptr);
        Give<DropItemOnTrigger>(*shot, [&](DropItemOnTrigger& d) { d.chance.val = c.chance; });
        Live* enemy = Target({4, 1});
        if (c.enemy) {
            Hit(*shot, *enemy);
        } else {
            // A collider on the player leads to no enemy, so even a chance of 100 must drop
            // nothing.
            shot->OnBulletTrigger(*player->AddComponent<Platform::CircleCollider2D>());
        }
        EXPECT_EQ(calls, c.calls);
        if (!c.calls.empty()) {
            ASSERT_EQ(dropAt.size(), 1u);
            // The item appears where the enemy stands, around (4, 1), and not at the bolt, which
            // was fired at the origin.
            EXPECT_EQ(dropAt[0], enemy->entity().transform().position());
        }
        // Removes the bolt at once, so that the next case starts without one left over from this
        // case.
        world.DestroyImmediate(&shot->entity());
    }
}

// The bolts share a parent, and each one checks on recovery whether a sibling is still active.
// Only the last one to go fires the emitter.
TEST_F(EmitDropCountTest, EmitOnAllChildDisFiresWhenTheLastActiveSiblingRecovers) {
    Platform::Entity* volley = world.CreateEntity("Volley");
    std::vector<Bullet*> shots;
    for (int i = 0; i < 3; ++i) {
        Bullet* shot = Fire();
        ASSERT_NE(shot, nullptr);
        // The common parent is what makes the three bolts a group; it has to be in place before
        // the first of them recovers.
        shot->entity().transform().SetParent(&volley->transform());
        Give<EmitOnAllChildDis>(*shot, [](EmitOnAllChildDis& c) { c.emitterId = kDropper; });
        shot->Init(gun);  // the emitter is looked up at each start
        shots.push_back(shot);
    }
    int executed = 0;
    // Replacing the emitter's action with a counter shows how often it was asked to fire without
    // any mines being created.
    dropper->excute = [&executed] { ++executed; };
    std::vector<int> seen;
    for (Bullet* shot : shots) {
        shot->Recover();
        Tick(2);
        seen.push_back(executed);
    }
    // After the first recovery two siblings are active and after the second one is, so nothing
    // fires. The third leaves none and fires exactly once.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1}));
}

// The cap counts drops, not kills: a failed roll uses nothing up, and once the cap is reached the
// chance is no longer rolled.
TEST_F(EmitDropCountTest, KillDropItemCountsOnlyPassedRollsTowardItsCap) {
    Bullet* shot = Fire();
    ASSERT_NE(shot, nullptr);
    Give<KillDropItem>(*shot, [](KillDropItem& c) {
        c.chance.val = 50;
        c.limit = 3;
        c.limitKey = "loot";
    });
    // The enemies are spawned before the rolls are scripted, so spawning cannot use up a scripted
    // number meant for a kill.
    std::vector<Live*> enemies;
    for (int i = 0; i < 7; ++i) {
        enemies.push_back(Target({3, static_cast<float>(i)}));
    }
    // fail, pass, fail, pass, pass: three drops after five kills; then the cap stops the rolls.
    Platform::Random::Instance().Script({60, 10, 70, 20, 30, 5, 5});
    std::vector<size_t> drops;
    for (Live* enemy : enemies) {
        Hit(*shot, *enemy);
        drops.push_back(calls.size());
    }
    EXPECT_EQ(drops, (std::vector<size_t>{0, 1, 1, 2, 3, 3, 3}));
    // Kills six and seven happen with three drops already counted, so the last two numbers of the
    // seven stay unused.
    EXPECT_EQ(Platform::Random::Instance().scriptedLeft(), 2u) << "no roll once capped";
    EXPECT_EQ(env->counter.GetCount("loot"), 3);
    EXPECT_EQ(calls[0], "drop 1");
    EXPECT_EQ(Noted(SpecialFamily::Drop), 3);
    // The random source is shared and two scripted numbers are still queued; without this a later
    // draw would receive them.
    Platform::Random::Instance().ClearScript();
}

// Two counts are at work: one of starts, which drops at each multiple of `recount`, and one of
// drops, which stops it at `limit`. The random-position flag changes only which callback is used.
TEST_F(EmitDropCountTest, FireCountDropHolyDropsEveryRecountStartsUpToItsCap) {
    for (bool isRandPos : {false, true}) {
        SCOPED_TRACE(isRandPos ? "anywhere" : "at the bullet");
        calls.clear();
        // The counters live in the battle, which lasts through both passes. With one key for both,
        // the second pass would find its cap already used up.
        std::string key = isRandPos ? "holy_anywhere" : "holy_here";
        Bullet* shot = Fire();
        ASSERT_NE(shot, nullptr);
        Give<FireCountDropHoly>(*shot, [&](FireCountDropHoly& c) {
            c.countKey = key;
            c.recount = 10;
            c.limit = 2;
            c.isRandPos = isRandPos;
        });
        std::vector<int> droppedAt;
        // The start made inside Fire came before the component was added, so it is not counted;
        // start 1 is the first Init of this loop.
        for (int start = 1; start <= 30; ++start) {
            size_t had = calls.size();
            shot->Init(gun);
            if (calls.size() > had) {
                droppedAt.push_back(start);
            }
        }
        // With a recount of 10 and a limit of 2, starts 10 and 20 drop, while start 30 would be
        // the third drop and is refused.
        EXPECT_EQ(droppedAt, (std::vector<int>{10, 20}));
        std::string expected = isRandPos ? "holy anywhere 1" : "holy 1";
        EXPECT_EQ(calls, (std::vector<std::string>{expected, expected}));
        // The drops are counted under the key with "_limit" appended, apart from the starts
        // counted under the key itself.
        EXPECT_EQ(env->counter.GetCount(key + "_limit"), 2);
        world.DestroyImmediate(&shot->entity());
    }
}

// This count belongs to the component and is not cleared by a new start, unlike that of
// DropBulletOnKill. It drops when it reaches `recount` and does not begin again.
TEST_F(EmitDropCountTest, BulletRecoverCountDropItemDropsOnceInTheObjectsLife) {
    Bullet* shot = Fire();
    ASSERT_NE(shot, nullptr);
    Give<BulletRecoverCountDropItem>(*shot, [](BulletRecoverCountDropItem& c) {
        c.recount = 3;
        c.itemId = 202;
        c.setItemModel("item_gem");
    });
    std::vector<int> gems;
    for (int use = 0; use < 5; ++use) {
        // The recovery inside Refire is the event being counted; the firing after it only makes
        // the bolt ready for the next round.
        Bullet* again = Refire(*shot);
        ASSERT_EQ(again, shot);
        Tick(3);
        gems.push_back(Dropped("item-gem"));
    }
    // The third recovery drops the gem. The fourth and fifth add none, so the total stays at 1.
    EXPECT_EQ(gems, (std::vector<int>{0, 0, 1, 1, 1}));

    // Without the model's entry nothing drops.
    Bullet* other = Fire(glm::vec3(1, 0, 0));
    ASSERT_NE(other, nullptr);
    auto* missing = Give<BulletRecoverCountDropItem>(*other, [](BulletRecoverCountDropItem& c) {
        c.recount = 1;
        c.itemId = 202;
        c.setItemModel("item_none");
    });
    EXPECT_EQ(missing->asset, nullptr);
    other->Recover();
    Tick(3);
    EXPECT_EQ(Dropped("item-gem"), 1);
    // With a recount of 1 this single recovery would have been enough to drop. The count stays 0,
    // so without an asset the recovery is not even counted.
    EXPECT_EQ(missing->count, 0);
}

// Counts kept under a key belong to the battle, so bolts with the same key add to one total and
// whichever reaches `recount` makes the drop.
TEST_F(EmitDropCountTest, KillCountAndFireCountDropItemShareTheirBattleCounts) {
    std::vector<Bullet*> shots = {Fire(), Fire(glm::vec3(1, 0, 0))};
    for (Bullet* shot : shots) {
        ASSERT_NE(shot, nullptr);
        Give<KillCountDropItem>(*shot, [](KillCountDropItem& c) {
            c.countKey = "kills";
            c.recount = 3;
            c.itemId = 202;
            c.setItemModel("item_gem");
        });
    }
    // One kill from each bolt brings the shared count to 2, one short of the recount.
    Kill(*shots[0]);
    Kill(*shots[1]);
    bulletAttrs["atk"] = 1;
    shots[0]->Init(gun);        // the damage is read at the start
    Hit(*shots[0], *Target());  // not a kill: not counted
    Tick(3);
    EXPECT_EQ(Dropped("item-gem"), 0);
    bulletAttrs["atk"] = 100;
    Kill(*shots[1]);
    Tick(3);
    EXPECT_EQ(Dropped("item-gem"), 1);
    // The third kill reached the recount, dropped the gem and set the count back to 0.
    EXPECT_EQ(env->counter.GetCount("kills"), 0);

    // Both bolts have already started, and neither starts again below. The two counts therefore
    // come from their recoveries, and the second of these drops the gold.
    for (Bullet* shot : shots) {
        Give<FireCountDropItem>(*shot, [](FireCountDropItem& c) {
            c.countKey = "fires";
            c.recount = 2;
            c.itemId = 101;
            c.setItemModel("item_gold");
        });
    }
    shots[0]->Recover();
    Tick(3);
    EXPECT_EQ(Dropped("item-gold"), 0);
    shots[1]->Recover();
    Tick(3);
    EXPECT_EQ(Dropped("item-gold"), 1);
}

// The count is shared by key between three bolts. Reaching `recount` reports the effect and starts
// the count over, keeping the kills that follow.
TEST_F(EmitDropCountTest, KillCountReportsItsEffectOnceEveryRecountKillsOfAllItsBullets) {
    std::vector<Bullet*> shots;
    for (int i = 0; i < 3; ++i) {
        Bullet* shot = Fire(glm::vec3(static_cast<float>(i), 0, 0));
        ASSERT_NE(shot, nullptr);
        Give<KillCount>(*shot, [](KillCount& c) {
            c.countEffect.countKey = "streak";
            c.countEffect.recount = 5;
            c.countEffect.type = 3;
        });
        shots.push_back(shot);
    }
    for (int kill = 0; kill < 9; ++kill) {
        // The bolts take turns, so no bolt has more than three kills; a count per bolt would never
        // reach 5.
        Kill(*shots[kill % 3]);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"effect 3"}));
    // Nine kills: the fifth reported the effect and cleared the count, and the remaining four are
    // what is left.
    EXPECT_EQ(env->counter.GetCount("streak"), 4);
    // The statistics record the one effect reported, not the nine kills counted.
    EXPECT_EQ(Noted(SpecialFamily::Counter), 1);
}

// Each component has its own key and limit. Hits add gold through the callback, while kills drop
// an item that must be found in the item list.
TEST_F(EmitDropCountTest, GoldOnHitsAndKillsStopsAtTheBattleLimit) {
    // The entry has to be in the list before the component is added, because its asset is looked
    // up then. It points to the gold item, so the drop is counted under "item-gold".
    itemList.assets.AddItem("bulk", Reference("item-gold"));
    itemList.assets.OnAfterLoad();
    bulletAttrs["atk"] = 1;
    Bullet* shot = Fire();
    ASSERT_NE(shot, nullptr);
    Give<AddGoldOnTrigger>(*shot, [](AddGoldOnTrigger& c) {
        c.num = 5;
        c.countKey = "gold";
        c.limit = 2;
    });
    auto* bulk = Give<DropGoldOnKill>(*shot, [](DropGoldOnKill& c) {
        c.num = 3;
        c.countKey = "bulk";
        c.limit = 1;
    });
    ASSERT_NE(bulk->asset, nullptr);
    Hit(*shot, *Target());  // gold, no kill
    bulletAttrs["atk"] = 100;
    // Starts the same bolt again so that it takes the attack of 100; the battle counts are
    // unaffected and the one hit so far still stands.
    shot->Init(gun);
    Kill(*shot);  // gold and a bulk drop
    Kill(*shot);  // both capped
    Tick(5);
    // The weak hit and the first kill use up the gold limit of 2. The second kill finds both gold
    // at 2 and bulk at 1, so it adds nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"gold 5", "gold 5"}));
    EXPECT_EQ(Dropped("item-gold"), 1);
    EXPECT_EQ(env->counter.GetCount("bulk"), 1);
}

// Two conditions are checked separately, first without the item entry and then without the buff.
// In both cases the kill must also leave the counter alone.
TEST_F(EmitDropCountTest, DropGoldOnKillNeedsTheBulkEntryAndTheDeathTimeBuff) {
    Bullet* shot = Fire();
    ASSERT_NE(shot, nullptr);
    Give<DropGoldOnKill>(*shot, [](DropGoldOnKill& c) {
        c.num = 3;
        c.countKey = "bulk";
        c.limit = 5;
    });
    Kill(*shot);
    Tick(5);
    EXPECT_EQ(Dropped("item-gold"), 0) << "no entry \"bulk\" in the item list";

    itemList.assets.AddItem("bulk", Reference("item-gold"));
    itemList.assets.OnAfterLoad();
    // A new bolt is needed so that its component finds the entry just added; the first bolt is not
    // used again.
    Bullet* other = Fire(glm::vec3(1, 0, 0));
    ASSERT_NE(other, nullptr);
    Give<DropGoldOnKill>(*other, [](DropGoldOnKill& c) {
        c.num = 3;
        c.countKey = "bulk";
        c.limit = 5;
        c.checkBuffName = "Stone";
    });
    Kill(*other);
    Tick(5);
    EXPECT_EQ(Dropped("item-gold"), 0) << "the enemy died without the buff";
    // Both kills were refused before counting, so neither used up any of the limit of 5.
    EXPECT_EQ(env->counter.GetCount("bulk"), 0);
}

// Both components act at each start, in the order they were added. For the numbers tried, nType 0
// heals by points, while 1 and 2 heal by percent.
TEST_F(EmitDropCountTest, StartHooksHealByNumberTypeAndReportTheEffect) {
    struct Case {
        int nType;
        std::string expected;
    };
    for (const Case& c : {Case{0, "hp 7"}, Case{1, "hp% 7"}, Case{2, "hp% 7"}}) {
        SCOPED_TRACE(c.nType);
        calls.clear();
        Bullet* shot = Fire();
        ASSERT_NE(shot, nullptr);
        Give<AddHpOnDropBullet>(*shot, [&](AddHpOnDropBullet& h) {
            h.nType = c.nType;
            h.recover = 7;
        });
        Give<DropBulletAddEffect>(*shot, [](DropBulletAddEffect& e) { e.type = 34; });
        // Two starts show that the reports repeat with every use. Adding the components has
        // reported nothing so far, which the exact list of four entries confirms.
        shot->Init(gun);
        shot->Init(gun);
        EXPECT_EQ(calls,
                  (std::vector<std::string>{c.expected, "effect 34", c.expected, "effect 34"}));
        world.DestroyImmediate(&shot->entity());
    }
    // Three cases with two starts each make six heals, recorded as drops, and six effects,
    // recorded as counter actions.
    EXPECT_EQ(Noted(SpecialFamily::Drop), 6);
    EXPECT_EQ(Noted(SpecialFamily::Counter), 6);
}

// The components must go on working, without calling back, when the script tool has gone away
// while they were in use.
TEST_F(EmitDropCountTest, TheScriptCallbacksAreSkippedWithoutAScriptLayer) {
    Bullet* shot = Fire();
    ASSERT_NE(shot, nullptr);
    Give<AddHpOnDropBullet>(*shot, [](AddHpOnDropBullet& h) { h.recover = 7; });
    Give<DropItemOnTrigger>(*shot, [](DropItemOnTrigger&) {});
    // Comes after the components are added, so they were set up while the tool still existed and
    // have to notice at the time of the call that it is gone.
    manager->Dispose();
    ASSERT_EQ(Quorvel::JsTool::ins(), nullptr);
    shot->Init(gun);
    Hit(*shot, *Target());
    EXPECT_TRUE(calls.empty());
}

// The listeners filter by buff id and follow their own enabled state, so disabling one does not
// silence the others on the same bolt, while recovery silences them all.
TEST_F(EmitDropCountTest, AddBuffListenersHearTheirBuffIdOnlyWhileEnabled) {
    Bullet* shot = Fire();
    ASSERT_NE(shot, nullptr);
    Give<EmitOnAddBuff>(*shot, [](EmitOnAddBuff& c) {
        c.buffId = 20003;
        c.emitter = DropAt();
    });
    auto* count = Give<CountOnAddEnemyBuff>(*shot, [](CountOnAddEnemyBuff& c) {
        c.buffId = 20003;
        c.countEffect.countKey = "frozen";
        c.countEffect.recount = 2;
        c.countEffect.type = 15;
    });
    Give<CountOnAddEnemyBuff>(*shot, [](CountOnAddEnemyBuff& c) {
        c.countEffect.countKey = "never";  // buff id -1: listens to nothing
    });
    // Buff 20003 is reported twice and 20007 once. That gives two emissions, and a count of 2 that
    // meets the recount and reports effect 15 once.
    shot->addBuffEvents.Trigger(20003, nullptr);
    shot->addBuffEvents.Trigger(20007, nullptr);
    shot->addBuffEvents.Trigger(20003, nullptr);
    EXPECT_EQ(Dropped(), 2u);
    EXPECT_EQ(calls, (std::vector<std::string>{"effect 15"}));
    EXPECT_EQ(env->counter.GetCount("never"), 0);

    // Disables only the counting component. The emitting one still hears the next event and brings
    // the total to 3.
    count->setEnabled(false);
    shot->addBuffEvents.Trigger(20003, nullptr);
    // The count went back to 0 when the effect was reported; had the disabled component still
    // listened, it would now be 1.
    EXPECT_EQ(env->counter.GetCount("frozen"), 0);
    EXPECT_EQ(Dropped(), 3u);
    shot->Recover();  // the pooled object hears nothing
    Tick(2);
    shot->addBuffEvents.Trigger(20003, nullptr);
    EXPECT_EQ(Dropped(), 3u);
}

// A use allows one emission. An entry by something other than the hero neither emits nor uses it
// up, and a new start allows one again.
TEST_F(EmitDropCountTest, PassRegionDropBulletEmitsOnTheHerosFirstEntryOfEachUse) {
    Bullet* shot = Fire();
    ASSERT_NE(shot, nullptr);
    // The region is added first because the component takes its link to it from the same object
    // while being added.
    auto* region = shot->entity().AddComponent<GamePlay::Func::Region>();
    auto* pass =
        Give<PassRegionDropBullet>(*shot, [](PassRegionDropBullet& c) { c.emitter = DropAt(); });
    ASSERT_EQ(pass->region.get(), region);
    Platform::Entity* rock = world.CreateEntity("Rock");
    auto* rockCol = rock->AddComponent<Platform::CircleCollider2D>();
    // The tag is what sets the hero apart from the rock; both carry the same kind of collider.
    player->setTag("Player");
    auto* heroCol = player->AddComponent<Platform::CircleCollider2D>();
    // The region's event is invoked by hand, so the colliders do not have to enter the region
    // physically.
    region->OnEnterRegion.Invoke(Platform::Ref<Platform::Collider2D>(rockCol));
    EXPECT_EQ(Dropped(), 0u);
    region->OnEnterRegion.Invoke(Platform::Ref<Platform::Collider2D>(heroCol));
    region->OnEnterRegion.Invoke(Platform::Ref<Platform::Collider2D>(heroCol));
    EXPECT_EQ(Dropped(), 1u);
    // A start without a recovery is enough to begin a new use, and the next entry emits again.
    shot->Init(gun);
    region->OnEnterRegion.Invoke(Platform::Ref<Platform::Collider2D>(heroCol));
    EXPECT_EQ(Dropped(), 2u);
}

// The component turns on the Footprint next to it and fires the dropper where a print is made,
// unless a collider with the tag to check already lies there.
TEST_F(EmitDropCountTest, FootprintBulletPrintsWhereNoPrintLiesYet) {
    for (bool printed : {false, true}) {
        SCOPED_TRACE(printed ? "a print lies there" : "free ground");
        uint64_t had = Dropped();
        // The two passes use places 12 units apart, so what the first leaves behind cannot count
        // as a print for the second.
        glm::vec3 at(static_cast<float>(printed ? 6 : -6), 2, 0);
        if (printed) {
            Platform::Entity* print = world.CreateEntity("Print");
            print->setTag("Print");
            print->transform().setPosition(at);
            print->AddComponent<Platform::CircleCollider2D>();
            Tick();
        }
        Bullet* shot = Fire(at);
        ASSERT_NE(shot, nullptr);
        // The bolt stands still and never covers a distance of 100, so no further prints follow
        // from movement.
        auto* steps = shot->entity().AddComponent<GamePlay::Func::Footprint>(
            [](GamePlay::Func::Footprint& f) { f.spacing = 100; });
        // Switched off first, so that the check below proves that adding FootprintBullet is what
        // turns it on.
        steps->setEnabled(false);
        Give<FootprintBullet>(*shot, [](FootprintBullet& c) {
            c.emitterId = kDropper;
            c.checkTag = "Print";
        });
        EXPECT_TRUE(steps->enabled());
        shot->Init(gun);
        EXPECT_EQ(Dropped() - had, printed ? 0u : 1u);
        world.DestroyImmediate(&shot->entity());
    }
}

// A bullet of id kLanceId standing at `pos` with a body, so that a sensor notices it.
Platform::Entity* Lance(Platform::World& world, glm::vec2 pos) {
    // The entity is built by hand rather than fired by an emitter, so it belongs to no pool and
    // the test that made it destroys it.
    Platform::Entity* lance = world.CreateEntity("Lance");
    lance->transform().setPosition(glm::vec3(pos, 0));
    lance->AddComponent<Platform::Rigidbody2D>();
    lance->AddComponent<Platform::CircleCollider2D>();
    auto* own = lance->AddComponent<Bullet>([](Bullet& b) { b._id = kLanceId; });
    // The collector leads from a touched collider to its bullet. A component that looks at bullet
    // touches finds this one first and reads the id or shape through it.
    lance->AddComponent<BulletCollector>(
        [own](BulletCollector& c) { c.bullet = Platform::Ref<Quorvel::Skill::IBullet>(own); });
    return lance;
}

// A touch at about 0.2 s after the start is dropped and one at about 0.4 s emits, so the delay
// lies between the two. The early touch is not kept for later.
TEST_F(EmitDropCountTest, TriggerByBulletIgnoresTouchesUntilItsDelayHasPassed) {
    struct Case {
        int frames;  // of 0.02 s after the start
        uint64_t emits;
    };
    for (const Case& c : {Case{10, 0}, Case{20, 1}}) {
        SCOPED_TRACE(c.frames);
        uint64_t had = Dropped();
        Platform::Entity* seeker = world.CreateEntity("Seeker");
        seeker->AddComponent<Bullet>([](Bullet& b) { b._id = 10101; });
        // The sensor is a child with a trigger collider. Its relay passes the contact on to the
        // TriggerByBullet of the parent, which in turn informs the components listening for
        // touches.
        Platform::Entity* sense = world.CreateEntity("Sense", seeker);
        sense->AddComponent<Platform::CircleCollider2D>(
            [](Platform::CircleCollider2D& col) { col.setIsTrigger(true); });
        auto* relay = sense->AddComponent<Common::Physics2D::TriggerEnter>();
        // The relay is listed in the settings function, so it is already there when the component
        // wakes.
        seeker->AddComponent<TriggerByBullet>(
            [relay](TriggerByBullet& t) { t.tris.tris.emplace_back(relay); });
        Give<DropBulletOnTriggerBullet>(*seeker->GetComponent<Bullet>(),
                                        [](DropBulletOnTriggerBullet& d) {
                                            d.emitter = DropAt();
                                            d.bulletIds = {kLanceId};
                                        });
        // The start sets the delay running, so the frames ticked next are measured from here.
        seeker->GetComponent<Bullet>()->Init(gun);
        Tick(c.frames);
        Platform::Entity* lance = Lance(world, {0, 0});  // passes through for two steps
        Tick(2);
        // Moves the lance far away, so that it touches the sensor only in the short time after the
        // frames of the case.
        lance->transform().setPosition(glm::vec3(40, 40, 0));
        Tick(2);
        EXPECT_EQ(Dropped() - had, c.emits);
        world.DestroyImmediate(lance);
        world.DestroyImmediate(seeker);
    }
}

// Touches are handed to the components directly, with bolt and lance standing far apart, so that
// each component's own filter can be checked alone.
TEST_F(EmitDropCountTest, BulletTouchesEmitByIdAndShape) {
    Platform::Entity* lance = Lance(world, {5, 5});
    Platform::Collider2D& touch = *lance->GetComponent<Platform::CircleCollider2D>();
    Bullet* shot = Fire(glm::vec3(-5, -5, 0));
    ASSERT_NE(shot, nullptr);
    shot->entity().AddComponent<TriggerByBullet>();
    auto* byId = Give<DropBulletOnTriggerBullet>(*shot, [](DropBulletOnTriggerBullet& d) {
        d.emitter = DropAt();
        // The lance has id 10301, so a list holding only 99 must refuse it.
        d.bulletIds = {99};
    });
    auto* byShape =
        Give<DropBulletOnTriggerShapeBullet>(*shot, [](DropBulletOnTriggerShapeBullet& d) {
            d.emitter = DropAt();
            d.shape = kColumnShape;
        });
    auto* beTouched = Give<DropBulletOnBeTriggerBullet>(*shot, [](DropBulletOnBeTriggerBullet& d) {
        d.emitterId = kDropper;
        d.bulletIds = {kLanceId};
        d.isDestroy = true;
    });
    // This component is given only an emitter id, which is looked up at the start; without this
    // Init it would have no emitter to fire.
    shot->Init(gun);
    byId->OnTouch(touch);
    EXPECT_EQ(Dropped(), 0u) << "not one of its bullet ids";
    byShape->OnTouch(touch);
    EXPECT_EQ(Dropped(), 1u);
    EXPECT_EQ(byShape->bulletCol.get(), lance->GetComponent<BulletCollector>());
    // Here the lance's id is in the list, so the dropper fires a second time, and isDestroy then
    // ends the bolt that was touched, not the lance.
    beTouched->OnTouch(touch);
    EXPECT_EQ(Dropped(), 2u);
    EXPECT_TRUE(shot->isRecovering) << "isDestroy recovers the touched bullet itself";
    // A collider of no bullet is no touch.
    byShape->OnTouch(*player->AddComponent<Platform::CircleCollider2D>());
    EXPECT_EQ(Dropped(), 2u);
    // Only the two accepted touches are recorded; the wrong id and the collider without a bullet
    // leave no trace.
    EXPECT_EQ(Noted(SpecialFamily::Emit), 2);
}

// The mine appears at the bolt itself if it has an EmitPos, otherwise at the bullet that was
// touched. Either way the bolt's event target hears of it once.
TEST_F(EmitDropCountTest, EmitOnShapeBulletTriggerFiresFromItsEmitPosOrTheOtherBullet) {
    for (bool withEmitPos : {false, true}) {
        SCOPED_TRACE(withEmitPos ? "with an EmitPos" : "without");
        Platform::Entity* lance = Lance(world, {5, 5});
        Bullet* shot = Fire(glm::vec3(-5, -5, 0));
        ASSERT_NE(shot, nullptr);
        shot->entity().AddComponent<TriggerByBullet>();
        // Added before the component under test, which links to an EmitPos on its object while it
        // is being set up.
        if (withEmitPos) {
            shot->entity().AddComponent<EmitPos>();
        }
        auto* hub = shot->entity().AddComponent<Common::Event::EventTarget>();
        std::vector<std::string> heard;
        hub->evt.AddListener([&](std::string name, Platform::Value) { heard.push_back(name); });
        auto* emit = Give<EmitOnShapeBulletTrigger>(*shot, [](EmitOnShapeBulletTrigger& e) {
            e.emitter = DropAt();
            e.shape = kColumnShape;
        });
        uint64_t had = Dropped();
        emit->OnTouch(*lance->GetComponent<Platform::CircleCollider2D>());
        Tick(3);
        EXPECT_EQ(dropper->bulletsStarted() - had, 1u);
        glm::vec3 expected = withEmitPos ? glm::vec3(-5, -5, 0) : glm::vec3(5, 5, 0);
        bool found = false;
        // Looks for a mine at exactly the expected place; an exact comparison works because mines
        // do not move. The mine of the first pass lies at (5, 5, 0) and so cannot satisfy the
        // second.
        for (Platform::Transform* child : objLayer->transform().children()) {
            auto* mine = child->entity().GetComponent<Bullet>();
            found = found || (mine && mine->id() == kDropper && child->position() == expected);
        }
        EXPECT_TRUE(found);
        EXPECT_EQ(heard, (std::vector<std::string>{"BulletSelfEmit"}));
        world.DestroyImmediate(lance);
        world.DestroyImmediate(&shot->entity());
    }
}

// A period of zero must not fire repeatedly within one frame. Each firing sends all the event
// names, from last to first.
TEST_F(EmitDropCountTest, IntervalEmitWithAPeriodOfZeroFiresAtMostOncePerFrame) {
    struct Case {
        const char* name;
        bool random;
        // The frames before the first firing of the loop: 0.1 s for the cool-down timer.
        std::vector<size_t> firstFiring;
    };
    emitterAttrs["coolDown"] = 0;
    // The cool-down case waits 0.1 s first, which is five frames of 0.02 s, so index 4, or 5 if
    // rounding adds a frame. The random case is due in the very first frame.
    for (const Case& c : {Case{"cool-down 0", false, {4, 5}}, Case{"random delay 0", true, {0}}}) {
        SCOPED_TRACE(c.name);
        Platform::Entity* turret = world.CreateEntity("Turret");
        // The event target and its listener must exist before the component is added, because the
        // random case fires during the adding.
        auto* hub = turret->AddComponent<Common::Event::EventTarget>();
        std::vector<std::string> heard;
        hub->evt.AddListener([&](std::string name, Platform::Value) { heard.push_back(name); });
        auto* interval = turret->AddComponent<IntervalEmit>([&](IntervalEmit& e) {
            e.emitterId = kDropper;
            e.eventNames = {"A", "B"};
            e.ranRange.enable = c.random;
        });
        ASSERT_EQ(interval->emitter.get(), dropper);
        if (c.random) {
            EXPECT_EQ(heard, (std::vector<std::string>{"B", "A"})) << "at once, last to first";
        }
        std::vector<size_t> perFrame;
        // Starts after whatever was heard during the adding, so the immediate firing is not
        // counted as part of frame 0.
        size_t last = heard.size();
        for (int frame = 0; frame < 15; ++frame) {
            Tick();
            // A firing sends the two names A and B, so half of the new entries is the number of
            // firings in this frame.
            perFrame.push_back((heard.size() - last) / 2);
            last = heard.size();
        }
        auto first = std::find(perFrame.begin(), perFrame.end(), 1u);
        ASSERT_NE(first, perFrame.end());
        size_t firstAt = static_cast<size_t>(first - perFrame.begin());
        EXPECT_NE(std::find(c.firstFiring.begin(), c.firstFiring.end(), firstAt),
                  c.firstFiring.end())
            << firstAt;
        EXPECT_TRUE(std::all_of(perFrame.begin(), first, [](size_t n) { return n == 0; }));
        // From the first firing on there is exactly one in each frame, neither a skipped frame nor
        // two in one.
        EXPECT_TRUE(std::all_of(first, perFrame.end(), [](size_t n) { return n == 1; }));
        interval->setEnabled(false);
        Tick(3);
        // `last` holds the length after the final frame of the loop; three more frames must add
        // nothing to it.
        EXPECT_EQ(heard.size(), last) << "disabling cancels the firings";
        world.DestroyImmediate(turret);
    }
}

// A firing has to work on names of its own, because a listener may assign a new list in the middle
// of it.
TEST_F(EmitDropCountTest, IntervalEmitFiresItsNamesEvenWhenAListenerReplacesThem) {
    Platform::Entity* turret = world.CreateEntity("Turret");
    // Set up before the component for the same reason as the listener: the firing happens inside
    // AddComponent. The listener also fetches the component by type, as `interval` has no value
    // yet at that moment.
    auto* hub = turret->AddComponent<Common::Event::EventTarget>();
    std::vector<std::string> heard;
    hub->evt.AddListener([&](std::string name, Platform::Value) {
        heard.push_back(name);
        if (heard.size() == 1) {
            // A fresh list in its place frees the one being fired.
            turret->GetComponent<IntervalEmit>()->eventNames = std::vector<std::string>{"Other"};
        }
    });
    // A random delay fires once at once, while the component is being added.
    auto* interval = turret->AddComponent<IntervalEmit>([&](IntervalEmit& e) {
        e.emitterId = kDropper;
        e.eventNames = {"A", "B", "C"};
        e.ranRange.enable = true;
    });
    // C is heard first and replaces the list at once, yet B and A still follow. "Other" is not
    // heard, since no frame passes for a second firing.
    EXPECT_EQ(heard, (std::vector<std::string>{"C", "B", "A"})) << "the names of this firing";
    EXPECT_EQ(interval->eventNames, std::vector<std::string>{"Other"});
    world.DestroyImmediate(turret);
}

// Covers two pending timers, the repeated firing of IntervalEmit and the start delay of
// TriggerByBullet, whose objects go away before they are due.
TEST_F(EmitDropCountTest, ATimerWhoseObjectIsDestroyedNeverFiresAgain) {
    Platform::Entity* turret = world.CreateEntity("Turret");
    turret->AddComponent<IntervalEmit>([](IntervalEmit& e) {
        e.emitterId = kDropper;
        e.ranRange.enable = true;
        // Equal bounds turn the random delay into a fixed 0.5 s, so the time of the second firing
        // is known.
        e.ranRange.min = e.ranRange.max = 0.5f;
    });
    Bullet* shot = Fire();
    ASSERT_NE(shot, nullptr);
    auto* triggers = shot->entity().AddComponent<TriggerByBullet>();
    shot->Init(gun);
    // Confirms that a call really is pending; otherwise destroying the bolt would prove nothing
    // about timers.
    ASSERT_TRUE(Platform::IsInvoking(*triggers));
    world.Destroy(turret);
    world.Destroy(&shot->entity());
    // Forty frames of 0.02 s are 0.8 s, well past the 0.5 s at which the turret would have fired
    // again.
    Tick(40);
    EXPECT_EQ(Noted(SpecialFamily::Emit), 1) << "only the firing at the enabling";
}

// An id that belongs to no emitter makes the component do nothing, and the attempt is not recorded
// as an emission either.
TEST_F(EmitDropCountTest, AnEmitterOfNoRegisteredIdEmitsNothing) {
    Bullet* shot = Fire();
    ASSERT_NE(shot, nullptr);
    Give<DropBulletOnRecover>(*shot, [](DropBulletOnRecover& d) { d.emitter = DropAt(424242); });
    auto* event = shot->entity().AddComponent<Common::Event::EventTarget>();
    Give<DropBulletOnEvent>(*shot, [](DropBulletOnEvent& d) {
        d.emitter = DropAt();
        d.eventNames.listens = {"Pop"};
        // Listening starts as soon as the component is added, so the event below is heard without
        // another Init.
        d.listenOnAwake = true;
    });
    // Shows that the bolt can emit through a valid id, so the unchanged total after the recovery
    // is due to the unknown one.
    event->Trigger("Pop");
    EXPECT_EQ(Dropped(), 1u);
    shot->Recover();
    EXPECT_EQ(Dropped(), 1u);
    EXPECT_EQ(Noted(SpecialFamily::Emit), 1);
}

// The battle above whose enemies carry a buff holder, with the buff settings assets and two
// buffs defined, 20001 "Burn" and 20003 "Frozen" (and the hit flash), each lasting far longer
// than a test.
class BuffedEnemyTest : public EmitDropCountTest {
  protected:
    static constexpr int kBurn = 20001;
    static constexpr int kFrozen = 20003;
    static constexpr int kHitFlash = 20006;  // added by every hit of an enemy

    // Must follow the base SetUp, which provides the content, settings and tool changed here.
    // Enemies spawned from now on use the rewritten template with the buff holder.
    void SetUp() override {
        EmitDropCountTest::SetUp();
        content.Write("templates/enemy.json", BattleTest::kBuffEnemyTemplate);
        // The table is static and shared by the whole program, so entries left from elsewhere are
        // removed before the three buffs are defined.
        Quorvel::Data::BuffData::cfgs.clear();
        for (auto [id, name] : {std::pair{kBurn, "Burn"}, std::pair{kFrozen, "Frozen"},
                                std::pair{kHitFlash, "HitFlash"}}) {
            Quorvel::Data::BuffData::Data data;
            data.buffName = name;
            Quorvel::Data::BuffData::cfgs.Set(id, data);
        }
        // The names given to the objects match the keys under which they are listed in the
        // settings below; keep both in step.
        reaction.setName("buffReaction");
        perform.setName("buffPerform");
        processor.setName("enemyEvent");
        reaction.OnAfterLoad();
        processor.OnAfterLoad();
        // The settings receive references to members of this fixture, which remains their owner,
        // so the list is of use only while the fixture lives.
        settings.objs.push_back({"buffReaction", Platform::Ref<Platform::Object>(&reaction)});
        settings.objs.push_back({"buffPerform", Platform::Ref<Platform::Object>(&perform)});
        settings.objs.push_back({"enemyEvent", Platform::Ref<Platform::Object>(&processor)});
        settings.OnAfterLoad();
        // Only "duration" has a value, a million, so no buff runs out during a test; the other
        // attributes read as 0.
        tool->GetBuffAttr = [](int, const std::string& key) {
            return key == "duration" ? 1e6f : 0.0f;
        };
    }

    // Empties the shared buff table so that later tests do not see these definitions, then lets
    // the base clean up.
    void TearDown() override {
        Quorvel::Data::BuffData::cfgs.clear();
        EmitDropCountTest::TearDown();
    }

    // A fresh enemy holding the buffs `buffIds`.
    Live* Holding(std::vector<int> buffIds, glm::vec2 pos = {3, 0}) {
        // If the spawn fails or the enemy has no holder, the failure is reported and the enemy,
        // possibly null, is returned without buffs.
        Live* enemy = Target(pos);
        if (!enemy || !enemy->buffTarget) {
            ADD_FAILURE() << "no buff holder on the enemy";
            return enemy;
        }
        for (int id : buffIds) {
            enemy->buffTarget->AddBuff(id);
        }
        return enemy;
    }

    Quorvel::Buff::BuffReaction reaction;
    Quorvel::Buff::BuffPerform perform;
    Quorvel::Enemy::EnemyEventProcessor processor;
};

// A hit on an enemy with the named buff removes that buff and fires at the position of the enemy's
// avatar collider. An enemy with a different buff is left alone.
TEST_F(BuffedEnemyTest, BuffToBulletOnTriggerEndsTheBuffAndFiresAtTheEnemy) {
    // With an attack of 1 the enemies survive, so their buffs can still be examined after the hit.
    bulletAttrs["atk"] = 1;
    Bullet* shot = Fire();
    ASSERT_NE(shot, nullptr);
    auto* turn = Give<BuffToBulletOnTrigger>(*shot, [](BuffToBulletOnTrigger& b) {
        b.checkBuffName = "Burn";
        b.emitter = DropAt();
    });
    Live* plain = Holding({kFrozen}, {2, 2});
    Hit(*shot, *plain);
    EXPECT_EQ(Dropped(), 0u);
    Live* burning = Holding({kBurn}, {4, -1});
    ASSERT_TRUE(burning->buffTarget->HasBuff("Burn"));
    Hit(*shot, *burning);
    EXPECT_FALSE(burning->buffTarget->HasBuff("Burn"));
    EXPECT_EQ(Dropped(), 1u);
    // The expected place is taken from the avatar's own transform, which need not coincide with
    // that of the enemy's root object.
    glm::vec3 avatar = burning->colliderAvatar->entity().transform().position();
    bool atAvatar = false;
    for (Platform::Transform* child : objLayer->transform().children()) {
        auto* mine = child->entity().GetComponent<Bullet>();
        atAvatar = atAvatar || (mine && mine->id() == kDropper && child->position() == avatar);
    }
    EXPECT_TRUE(atAvatar);

    // The chance is rolled first, on every hit.
    turn->chance.val = 50;
    Live* again = Holding({kBurn}, {4, 1});
    // Two rolls of 80 both fail a chance of 50. The second hit is on an enemy without the buff and
    // still uses its number, which shows that the roll comes before the buff check.
    Platform::Random::Instance().Script({80, 80});
    Hit(*shot, *again);
    Hit(*shot, *Target({5, 5}));
    EXPECT_EQ(Platform::Random::Instance().scriptedLeft(), 0u);
    EXPECT_TRUE(again->buffTarget->HasBuff("Burn"));
    EXPECT_EQ(Dropped(), 1u);
}

// The component needs two things at once: the hit kills, and the enemy carried the named buff when
// it died. Further buffs on the same enemy do no harm.
TEST_F(BuffedEnemyTest, KillsOfEnemiesThatDiedWithTheBuffEmit) {
    Bullet* shot = Fire();
    ASSERT_NE(shot, nullptr);
    Give<DropBulletOnKillBuffEnemy>(*shot, [](DropBulletOnKillBuffEnemy& d) {
        d.checkBuffName = "Frozen";
        d.emitter = DropAt();
    });
    Hit(*shot, *Holding({kBurn}));
    EXPECT_EQ(Dropped(), 0u) << "killed without the buff";
    Hit(*shot, *Holding({kBurn, kFrozen}));
    EXPECT_EQ(Dropped(), 1u);
    bulletAttrs["atk"] = 1;
    // The bolt must start again to take the attack of 1. It comes back from the pool with the
    // component still on it, so nothing has to be added again.
    Bullet* again = Refire(*shot);
    ASSERT_NE(again, nullptr);
    Hit(*again, *Holding({kFrozen}));
    EXPECT_EQ(Dropped(), 1u) << "a hit that does not kill";
}

// Hits are counted, not enemies: the same burning enemy hit twice meets the recount of 2. Enemies
// with another buff or none do not count.
TEST_F(BuffedEnemyTest, TriggerCheckBuffCountCountsHitsOfEnemiesHoldingTheBuff) {
    bulletAttrs["atk"] = 1;
    Bullet* shot = Fire();
    ASSERT_NE(shot, nullptr);
    Give<TriggerCheckBuffCount>(*shot, [](TriggerCheckBuffCount& t) {
        t.checkBuffName = "Burn";
        t.countEffect.countKey = "burning";
        t.countEffect.recount = 2;
        t.countEffect.type = 40;
    });
    Live* burning = Holding({kBurn});
    Hit(*shot, *Holding({kFrozen}, {2, 2}));
    Hit(*shot, *Target({5, 5}));
    Hit(*shot, *burning);
    // At this point one hit of three has counted, the one on the burning enemy, so the effect is
    // still one hit away.
    EXPECT_TRUE(calls.empty());
    Hit(*shot, *burning);
    EXPECT_EQ(calls, (std::vector<std::string>{"effect 40"}));
    // Reporting the effect put the count back to 0, ready for the next two hits.
    EXPECT_EQ(env->counter.GetCount("burning"), 0);
}

}  // namespace
}  // namespace ShotTest
