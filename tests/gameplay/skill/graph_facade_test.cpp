/*
 * Calls the operations of a General component directly, and in one test from a script, then checks
 * what they did to the world around it. The fixtures first build a battle, then add the component
 * and listen to the hub's events, so a test can compare return values, out parameters and raised
 * events with the state of the hub's own objects. Shots, damage, events and queries run in a shot
 * world, while casts, durations, cool-downs and poles run in a skill battle. Bullets and floating
 * numbers need several frames, so those tests settle before they look.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/event/event_target.h"
#include "common/event/event_target_collector.h"
#include "common/graph/wait_coroutine.h"
#include "common/utils/text.h"
#include "gameplay/shot_world.h"
#include "gameplay/skill/graph/general.h"
#include "gameplay/skill/graph_recorder.h"
#include "gameplay/skill/pole/negative.h"
#include "gameplay/skill/pole/positive.h"
#include "gameplay/skill/pole_world.h"
#include "gameplay/skill/shown_numbers.h"
#include "gameplay/skill/skill_world.h"
#include "platform/graph/object_variables.h"
#include "platform/graph/scene_variables.h"

namespace ShotTest {
namespace {

using Quorvel::SkillGraph::Func::General;

class GraphFacadeTest : public ShotWorld {
  protected:
    void SetUp() override {
        // The base set-up has to come first, because the lines below use the world and the hub it
        // builds.
        ShotWorld::SetUp();
        Common::GraphFunc::RegisterGraphUnits();
        facade = world.CreateEntity("Facade")->AddComponent<General>();
        env->gameEvent.ReduceEmitterCd.AddListener(
            [this](int id, int seconds) { cuts.emplace_back(id, seconds); });
    }

    // Ticks until nothing is loading any more (templates load over a few frames).
    void Settle() { Tick(5); }

    General* facade = nullptr;
    // Holds id and seconds in the order the hub raised them. The seconds arrive as an int, so a
    // cut of 2.9 is recorded as 2.
    std::vector<std::pair<int, int>> cuts;
};

// No tick passes between adding the component and these checks, so the references must be in place
// as soon as it is created.
TEST_F(GraphFacadeTest, TakesTheHubsReferencesWhenCreated) {
    EXPECT_EQ(facade->env.get(), env);
    EXPECT_EQ(facade->player.get(), player);
    EXPECT_EQ(facade->objLayer.get(), objLayer);
}

// KeyCount restarts its key when it fires: with a recount of 3 the count runs 1, 2, fire, 1, 2,
// fire, which leaves 0 after six calls.
TEST_F(GraphFacadeTest, KeyCountFiresEveryRecountThAddAndKeyLimitStopsAtItsLimit) {
    std::vector<bool> fired;
    for (int i = 0; i < 6; ++i) {
        fired.push_back(facade->KeyCount("hits", 3));
    }
    EXPECT_EQ(fired, (std::vector<bool>{false, false, true, false, false, true}));
    EXPECT_EQ(facade->GetKeyCount("hits"), 0);

    // KeyLimit does not restart its key. It accepts while the count is below 2, then refuses and
    // leaves the count at 2 instead of raising it to 3.
    EXPECT_TRUE(facade->KeyLimit("cap", 2));
    EXPECT_TRUE(facade->KeyLimit("cap", 2));
    EXPECT_FALSE(facade->KeyLimit("cap", 2));
    EXPECT_EQ(facade->GetKeyCount("cap"), 2);

    facade->CounterAdd("hits", 4);
    // 4 for "hits", 2 for "cap" and 0 for a key that was never counted make 6.
    EXPECT_EQ(facade->GetKeysCount({"hits", "cap", "never"}), 6);
    facade->ClearCount("hits");
    EXPECT_EQ(facade->GetKeyCount("hits"), 0);
    EXPECT_EQ(facade->GetKeyCount("never"), 0);
}

// One row: the key is brought to start, then KeyCountTimes is called with recount and add, which
// must return result and leave countAfter under the key.
struct TimesCase {
    int start;
    int recount;
    int add;
    int result;
    int countAfter;
};

class KeyCountTimesTest : public GraphFacadeTest,
                          public ::testing::WithParamInterface<TimesCase> {};

TEST_P(KeyCountTimesTest, ReturnsTheWholeMultiplesReachedAndKeepsTheRest) {
    const TimesCase& c = GetParam();
    // GoogleTest builds a new fixture for each row, so the key holds exactly start before the call
    // under test and nothing from another row.
    facade->CounterAdd("k", c.start);
    EXPECT_EQ(facade->KeyCountTimes("k", c.recount, c.add), c.result);
    EXPECT_EQ(facade->GetKeyCount("k"), c.countAfter);
}

// In the first row 3 + 9 = 12 holds 5 twice, with 12 - 10 = 2 kept. In the row with -1 the total 2
// + 5 = 7 comes back negated.
INSTANTIATE_TEST_SUITE_P(Cases, KeyCountTimesTest,
                         ::testing::Values(TimesCase{3, 5, 9, 2, 2},  // 12 reaches 5 twice, 2 left
                                           TimesCase{0, 5, 4, 0, 4},  // below the recount: nothing
                                           TimesCase{2, -1, 5, -7,
                                                     0},  // -1: the key reset, -a returned
                                           TimesCase{3, 0, 9, 0, 12}));  // 0: counted, no division

TEST_F(GraphFacadeTest, CoolDownRaisesItsEventOnlyForAcceptedCutsOfRegisteredEnabledEmitters) {
    emitterAttrs = {{"coolDown", 5000}, {"duration", 3000}, {"bulletId", 10201}};
    gun->Init(10201);
    Tick();
    // The fractions count towards the allowance although the event drops them: 2.9 + 2.1 makes the
    // full 5 s, yet both events report 2.
    facade->CoolDown(10201, 2.9f);
    facade->CoolDown(10201, 2.1f);
    facade->CoolDown(10201, 0.1f);  // the 5 s allowance of this cycle is used up
    // No emitter is registered under 999, so this raises nothing and the list stays at two
    // entries.
    facade->CoolDown(999, 1);
    EXPECT_EQ(cuts, (std::vector<std::pair<int, int>>{{10201, 2}, {10201, 2}}));

    // The reset clears the reduction taken so far. Without it the next cut would be refused for
    // the used-up allowance, and the disabled state would not be what is tested.
    gun->ResetCoolDown();
    gun->setEnabled(false);
    facade->CoolDown(10201, 1);
    EXPECT_EQ(cuts.size(), 2u) << "a disabled emitter takes no cut";
    EXPECT_FLOAT_EQ(gun->coolDownReducePer, 0.0f);

    std::vector<std::pair<int, int>> entered;
    env->gameEvent.ReduceEmitterEnterCD.AddListener(
        [&](int id, int seconds) { entered.emplace_back(id, seconds); });
    // Unlike CoolDown, this raises its event even for an id without an emitter, again with the
    // fraction dropped: 3.7 becomes 3.
    facade->EmitterEnterCD(999, 3.7f);
    EXPECT_EQ(entered, (std::vector<std::pair<int, int>>{{999, 3}}));
}

TEST_F(GraphFacadeTest, OperationsByIdIgnoreUnknownEmittersButGetEmitterAttrFails) {
    int shots = 0;
    gun->excute = [&] { ++shots; };
    gun->excuteNum = [&](int num) { shots += num; };
    gun->Init(10101);
    facade->SpecialEmit(10101);
    facade->SpecialEmitByNum(10101, 3);
    facade->SpecialEmit(4242);
    facade->SpecialEmitByPos(10101, player);  // no excutePos set
    // One shot from SpecialEmit and three from SpecialEmitByNum make 4. The unknown id and the
    // call without a position callback add nothing.
    EXPECT_EQ(shots, 4);
    EXPECT_EQ(facade->GetEmitter(10101), gun);
    EXPECT_EQ(facade->GetEmitter(4242), nullptr);
    EXPECT_FLOAT_EQ(facade->GetEmitterAttr(10101, "coolDown"), 1000.0f);
    // GetEmitter can answer null for an unknown id, but an attribute read has no such value to
    // give and throws.
    EXPECT_THROW(facade->GetEmitterAttr(4242, "coolDown"), std::out_of_range);
}

TEST_F(GraphFacadeTest,
       DropBulletPutsTheBulletUnderObjLayerAtZ0AndDropBulletAtUnderTheGivenObject) {
    gun->Init(10101);
    Platform::Entity* anchor = world.CreateEntity("Anchor");
    anchor->transform().setPosition(glm::vec3(3, 4, 5));
    facade->DropBullet(10101, glm::vec3(1, 2, 9));
    facade->DropBulletAt(10101, anchor);
    // The bullet templates load over several frames, so neither bullet can be expected right after
    // the calls.
    Settle();
    std::vector<Quorvel::Skill::Bullet*> dropped = ActiveBullets();
    // Two bullets were dropped but one is listed here. The other hangs under the anchor and is
    // checked as its child.
    ASSERT_EQ(dropped.size(), 1u);
    // The z of 9 that was passed in is replaced by 0, while x and y are kept.
    EXPECT_EQ(dropped[0]->entity().transform().position(), glm::vec3(1, 2, 0));
    ASSERT_EQ(anchor->transform().children().size(), 1u);
    Platform::Entity& child = anchor->transform().children()[0]->entity();
    // A bullet dropped at an object takes over its whole position, so here the z of 5 stays.
    EXPECT_EQ(child.transform().position(), glm::vec3(3, 4, 5));
    EXPECT_EQ(child.GetComponent<Quorvel::Skill::Bullet>()->emitter.get(), gun);
}

TEST_F(GraphFacadeTest, AGraphVariableIsOnTheBulletBeforeItStarts) {
    gun->Init(10101);
    facade->CreateBulletWithGraphVar(10101, glm::vec3(2, 0, 0), "power", 2.5f);
    facade->CreateBulletDirWithGraphVar(10101, glm::vec3(0), glm::vec3(0, 1, 0), "power", 4);
    Settle();
    std::vector<Quorvel::Skill::Bullet*> bullets = ActiveBullets();
    ASSERT_EQ(bullets.size(), 2u);
    std::vector<float> powers;
    for (Quorvel::Skill::Bullet* bullet : bullets) {
        EXPECT_EQ(bullet->emitter.get(), gun);
        // Read from the bullet's own object variables, so two bullets of the same emitter can
        // carry different values under one name.
        powers.push_back(Platform::Graph::ObjectVariables::Of(&bullet->entity()).GetFloat("power"));
    }
    EXPECT_EQ(powers, (std::vector<float>{2.5f, 4.0f}));
    EXPECT_EQ(bullets[1]->direction, glm::vec3(0, 1, 0));
    EXPECT_EQ(bullets[0]->entity().transform().position(), glm::vec3(2, 0, 0));
}

TEST_F(GraphFacadeTest, StoredBulletsAreNothingUntilStoredThenAListThatMayBeEmpty) {
    gun->Init(10101);
    facade->CreateBulletWithDir(10101, glm::vec3(0), glm::vec3(1, 0, 0));
    facade->CreateBulletWithDir(10101, glm::vec3(1, 0, 0), glm::vec3(1, 0, 0));
    Settle();
    std::vector<Quorvel::Skill::Bullet*> bullets = ActiveBullets();
    ASSERT_EQ(bullets.size(), 2u);

    // The optional tells two kinds of "no bullets" apart: without a value nothing was ever stored
    // under the id, with an empty list everything stored was removed again.
    std::optional<std::vector<Platform::Ref<Quorvel::Skill::IBullet>>> stored;
    EXPECT_FALSE(facade->GetStoreBullets(10101, stored));
    EXPECT_FALSE(stored.has_value()) << "nothing was ever stored under the id";

    facade->StoreBullet(bullets[0]);
    facade->StoreBullet(bullets[1]);
    facade->RemoveStoreBullet(bullets[0]);
    facade->RemoveStoreBullet(bullets[1]);
    // The return value is false for an emptied list too, so a caller that needs the difference
    // must look at the optional.
    EXPECT_FALSE(facade->GetStoreBullets(10101, stored));
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->empty());

    facade->StoreBullet(bullets[0]);
    facade->StoreBullet(bullets[1]);
    EXPECT_TRUE(facade->GetStoreBullets(10101, stored));
    ASSERT_EQ(stored->size(), 2u);

    std::vector<Platform::Ref<Quorvel::Skill::IBullet>> taken;
    // Stored as bullets[0], bullets[1] and handed out in reverse. The store is emptied by the same
    // call.
    EXPECT_TRUE(facade->GetAndCleanStoreBullets(10101, taken));
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].get(), bullets[1]) << "last stored first";
    EXPECT_EQ(taken[1].get(), bullets[0]);
    // taken still holds the two bullets from the call before, so this also shows that the out list
    // is cleared when there is nothing to hand out.
    EXPECT_FALSE(facade->GetAndCleanStoreBullets(10101, taken));
    EXPECT_TRUE(taken.empty());
    EXPECT_FALSE(facade->GetAndCleanStoreBullets(555, taken));
}

// The out reference and the return value answer different questions: which enemy the collider
// belongs to, and whether that enemy is alive. Callers that only test the reference would also act
// on a dying enemy.
TEST_F(GraphFacadeTest, ColToEnemyHandsOutADyingEnemyButSaysItIsNotAlive) {
    Quorvel::Enemy::Live* enemy = SpawnTarget(1, {3, 0});
    ASSERT_NE(enemy, nullptr);
    ASSERT_TRUE(enemy->colliderAvatar);
    Platform::Ref<Quorvel::Enemy::Live> found;
    EXPECT_TRUE(facade->ColToEnemy(enemy->colliderAvatar.get(), found));
    EXPECT_EQ(found.get(), enemy);
    EXPECT_FALSE(facade->IsEnemyDead(enemy));

    enemy->_isDying = true;
    EXPECT_FALSE(facade->ColToEnemy(enemy->colliderAvatar.get(), found));
    EXPECT_EQ(found.get(), enemy);
    EXPECT_TRUE(facade->IsEnemyDead(enemy));
    // Null counts as "not dead", so a false result does not prove that there is an enemy.
    EXPECT_FALSE(facade->IsEnemyDead(nullptr));

    auto* stray = world.CreateEntity("Stray")->AddComponent<Platform::CircleCollider2D>();
    // found still refers to the enemy from above. A collider without an enemy must reset it, or
    // the caller would go on with the old one.
    EXPECT_FALSE(facade->ColToEnemy(stray, found));
    EXPECT_FALSE(found);
    // The entity has no player component, so the tag alone decides that it counts as the player.
    stray->entity().setTag("Player");
    EXPECT_TRUE(facade->ColToPlayer(stray));
}

TEST_F(GraphFacadeTest, TriggerTargetEventPrefersTheObjectsHubThenTheCollectorsThenItsGraph) {
    Platform::Entity* graphObject = world.CreateEntity("Graph");
    GraphTest::Recorder graph(*graphObject, {"Boom"}, registry);
    Tick();
    std::vector<std::string> heard;
    auto listen = [&heard](const std::string& who) {
        // who is captured by copy because the parameter refers to a temporary string that is gone
        // once listen returns. heard outlives the listeners' use and is captured by reference.
        return [&heard, who](std::string name, Platform::Value) { heard.push_back(who + name); };
    };

    Platform::Entity* own = world.CreateEntity("Own");
    own->AddComponent<Common::Event::EventTarget>()->evt.AddListener(listen("own:"));
    auto* ownCollector = own->AddComponent<Common::Event::EventTargetCollector>();
    // This collector and the next one also point at the graph, so a graph count of 0 later shows
    // that the search stopped at the event target.
    ownCollector->flow = Platform::Ref<Platform::Entity>(graphObject);

    Platform::Entity* hubObject = world.CreateEntity("Hub");
    auto* hub = hubObject->AddComponent<Common::Event::EventTarget>();
    hub->evt.AddListener(listen("collected:"));
    Platform::Entity* viaCollector = world.CreateEntity("ViaCollector");
    auto* collector = viaCollector->AddComponent<Common::Event::EventTargetCollector>();
    collector->eventTarget = Platform::Ref<Common::Event::EventTarget>(hub);
    collector->flow = Platform::Ref<Platform::Entity>(graphObject);

    Platform::Entity* viaGraph = world.CreateEntity("ViaGraph");
    auto* graphCollector = viaGraph->AddComponent<Common::Event::EventTargetCollector>();
    // This object has neither an event target of its own nor one on its collector, which leaves
    // the graph as the receiver.
    graphCollector->flow = Platform::Ref<Platform::Entity>(graphObject);

    Platform::Entity* bare = world.CreateEntity("Bare");

    facade->TriggerTargetEvent(ownCollector, "Boom");
    facade->TriggerTargetEvent(collector, "Boom");
    EXPECT_EQ(graph.count("Boom"), 0);
    facade->TriggerTargetEvent(graphCollector, "Boom");
    // A collector with nothing set, and then a null one, must pass without effect: heard stays at
    // two entries and the graph at one event.
    facade->TriggerTargetEvent(bare->AddComponent<Common::Event::EventTargetCollector>(), "Boom");
    facade->TriggerTargetEvent(nullptr, "Boom");
    EXPECT_EQ(heard, (std::vector<std::string>{"own:Boom", "collected:Boom"}));
    EXPECT_EQ(graph.count("Boom"), 1);
}

TEST_F(GraphFacadeTest, TheCallbackTableOperationsReachTheScriptLayer) {
    std::vector<std::string> calls;
    tool->AddSpecialEffect = [&](int sp) { calls.push_back("add " + std::to_string(sp)); };
    tool->RemoveSpecialEffect = [&](int sp) { calls.push_back("remove " + std::to_string(sp)); };
    tool->AddSpecialEffectWithCount = [&](int sp, int n) {
        calls.push_back("add " + std::to_string(sp) + " x" + std::to_string(n));
    };
    std::map<std::string, float> role = {{"hp", 30}, {"maxHp", 100}};
    // role is captured by reference, so changing maxHp further down changes what the facade reads
    // on its next call.
    tool->GetRoleAttr = [&](std::string key) { return role[key]; };
    facade->AddSpEffect(3005);
    facade->AddSpEffectWithCount(3005, 2);
    facade->RemoveSpEffect(3005);
    facade->AddHp(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"add 3005", "add 3005 x2", "remove 3005"}));
    // Healing does not go through the three callbacks set above. It shows up in the fixture's own
    // list.
    EXPECT_EQ(healed, std::vector<int>{7});
    EXPECT_EQ(facade->GetSpEventName(3005), "OnGetSp_3005");
    // The ratio is 30 / 100 = 0.3 and the comparison is strict, so it is less than 0.5 but not
    // less than 0.3.
    EXPECT_TRUE(facade->CheckRoleHpLess(0.5f));
    EXPECT_FALSE(facade->CheckRoleHpLess(0.3f));
    role["maxHp"] = 0;
    EXPECT_FALSE(facade->CheckRoleHpLess(0.5f)) << "no maximum, no ratio";
    EXPECT_FLOAT_EQ(facade->GetRoleAttr("hp"), 30.0f);

    std::vector<std::pair<int, int>> counts;
    env->gameEvent.SpKeyCount.AddListener([&](int sp, int n) { counts.emplace_back(sp, n); });
    facade->SpKeyCount(3005, 4);
    EXPECT_EQ(counts, (std::vector<std::pair<int, int>>{{3005, 4}}));
}

TEST_F(GraphFacadeTest, ShapeAndElementQueriesConcatenateTheEjectorListsInTableOrder) {
    auto table = GamePlay::Setting::Config::cfg_skilleffect();
    // The record at index 0 supplies the shape and id for the rest of the test, so an empty table
    // has to stop it here.
    ASSERT_FALSE(table->DataList().empty());
    const cfg::skilleffect& first = *table->DataList()[0];
    int shape = static_cast<int>(first.Shape());
    std::vector<int> expected;
    std::vector<int> others;
    // Builds the expected lists from the same table, in record order and without sorting or
    // removing duplicates, so the test holds when the table's contents change.
    for (const cfg::skilleffect* record : table->DataList()) {
        if (static_cast<int>(record->Shape()) == shape) {
            expected.insert(expected.end(), record->Ejectorlist().begin(),
                            record->Ejectorlist().end());
            if (record->Id() != first.Id()) {
                others.insert(others.end(), record->Ejectorlist().begin(),
                              record->Ejectorlist().end());
            }
        }
    }
    // -1 excludes no record. Passing a record's id leaves out that record's emitters but keeps
    // those of other records with the same shape.
    EXPECT_EQ(facade->ShapeSkillMainEmitter(shape, -1), expected);
    EXPECT_EQ(facade->ShapeSkillMainEmitter(shape, first.Id()), others);
    EXPECT_FALSE(facade->ElementSkillMainEmitter(static_cast<int>(first.Element()), -1).empty());
}

TEST_F(GraphFacadeTest, InRangeInWallWalksTheComponentsLastToFirst) {
    auto place = [&](const char* name, glm::vec3 at) {
        Platform::Entity* e = world.CreateEntity(name);
        e->transform().setPosition(at);
        // The queries take components but hand back entities, so any component will do to stand
        // for its object.
        return Platform::Ref<Platform::Component>(e->AddComponent<Common::Event::EventTarget>());
    };
    // The wall spans (0, 0) to (100, 100).
    std::vector<Platform::Ref<Platform::Component>> comps = {
        place("near", {11, 10, 0}), place("outside", {-1, 10, 0}), place("nearer", {10, 11, 0}),
        place("far", {30, 10, 0})};
    Platform::Ref<Platform::Entity> one;
    // "near" and "nearer" both lie 1 from the centre, so distance cannot choose between them. The
    // walk starts at the end of the list, passes "far" at 20 and meets "nearer" first.
    EXPECT_TRUE(facade->GetInRangeTransformInWall(comps, {10, 10, 0}, 2, one));
    EXPECT_EQ(one->name(), "nearer");
    std::vector<Platform::Ref<Platform::Entity>> all;
    EXPECT_TRUE(facade->GetInRangeTransformsInWall(comps, {10, 10, 0}, 2, all));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name(), "nearer");
    EXPECT_EQ(all[1]->name(), "near");
    // Nothing lies within 2 of (50, 50). one still held "nearer", so the failed search must clear
    // it.
    EXPECT_FALSE(facade->GetInRangeTransformInWall(comps, {50, 50, 0}, 2, one));
    EXPECT_FALSE(one);
}

TEST_F(GraphFacadeTest, SceneVarIsTheActiveScenesVariablesOrNothing) {
    EXPECT_EQ(facade->SceneVar(), nullptr);
    auto* declared =
        world.CreateEntity("SceneVars")->AddComponent<Platform::Graph::SceneVariables>();
    declared->variables().Set("spears", 2);
    // Compares addresses: the facade hands out the component's own variables, not a copy, so a
    // value set through either is seen by both. The assertion also guards the dereference below.
    ASSERT_EQ(facade->SceneVar(), &declared->variables());
    EXPECT_EQ(facade->SceneVar()->GetInt("spears"), 2);
}

// The facade's battle with the hub's floating numbers.
using GraphFacadeDamageTest = SkillTest::NumbersWorld<GraphFacadeTest>;

TEST_F(GraphFacadeDamageTest, DamageShowsTheValueAfterResistanceWithItsCritFlag) {
    using Common::Utils::SpriteTextNumber;
    Quorvel::Enemy::Live* enemy = SpawnTarget(2, {3, 0});  // fire resistance 0.5
    ASSERT_NE(enemy, nullptr);
    enemy->maxHp = 1000;
    enemy->setHp(1000);
    constexpr int kFire = 1;
    // Half of the 20 is resisted, so both the lost health and the shown number are 10, not the
    // amount passed in.
    facade->Damage(enemy, 20, kFire, true, 7, 70);
    facade->ExtraDamage(enemy, 8, 0, 7, 70);
    facade->Damage(enemy, 0, 0, false, 7, 70);  // nothing to show
    // A null enemy is accepted and ignored, so it adds no third number to the list below.
    facade->Damage(nullptr, 5, 0, false, 7, 70);
    Settle();
    EXPECT_EQ(enemy->hp(), 1000 - 10 - 8);
    EXPECT_EQ(shown.Texts(),
              (std::vector<std::string>{SpriteTextNumber(10) + " crit", SpriteTextNumber(8)}));
}

// Without a script environment the callback table does not exist.
class GraphFacadeNoScriptsTest : public BattleTest::BattleWorld {};

// Operations without a result are skipped and yes-or-no queries answer false, but an attribute
// read has no neutral value and throws.
TEST_F(GraphFacadeNoScriptsTest, CallbackOperationsAreSkippedExceptTheTwoThatFail) {
    // The precondition for everything below: with a callback table present, these calls would take
    // the other path.
    ASSERT_EQ(Quorvel::JsTool::ins(), nullptr);
    auto* facade = world.CreateEntity("Facade")->AddComponent<General>();
    facade->AddHp(5);
    facade->AddSpEffect(1);
    EXPECT_FALSE(facade->CheckRoleHpLess(1));
    EXPECT_FALSE(facade->HasSp(1));
    EXPECT_THROW(facade->GetRoleAttr("hp"), std::runtime_error);
    EXPECT_THROW(facade->GetFinalBulletAttr(1, 2, "atk"), std::runtime_error);
}

}  // namespace
}  // namespace ShotTest

namespace BattleTest {
namespace {

using Quorvel::SkillGraph::Func::General;

// The skill battle (active skills 11, 12 and 13 on the hub) with a facade; records the hub's
// cast and end events.
class GraphFacadeSkillTest : public SkillWorld {
  protected:
    void SetUp() override {
        SkillWorld::SetUp();
        // Added after the base set-up, which builds the hub and its skills.
        facade = world.CreateEntity("Facade")->AddComponent<General>();
        env->gameEvent.ActiveSkill.AddListener(
            [this](int id) { events.push_back("cast " + std::to_string(id)); });
        env->gameEvent.ActiveSkillOver.AddListener(
            [this](int id) { events.push_back("over " + std::to_string(id)); });
    }

    General* facade = nullptr;
    // Casts and ends share one list, so the tests can check their order and not just how many
    // there were.
    std::vector<std::string> events;
};

TEST_F(GraphFacadeSkillTest, DurationsRunOnTheHubsActiveSkillInGameTime) {
    facade->ActiveSkill(13);  // 1 s
    EXPECT_TRUE(facade->IsActiveSkillOn(13));
    facade->ActiveSkillDuringAdd(13, 2);
    // A tick is 0.02 s, so 140 ticks are 2.8 s: past the original 1 s but short of 1 + 2 = 3 s.
    // The 15 ticks after them reach 3.1 s.
    Tick(140);  // 2.8 s
    EXPECT_TRUE(facade->IsActiveSkillOn(13)) << "lengthened to 3 s";
    Tick(15);
    EXPECT_FALSE(facade->IsActiveSkillOn(13));
    EXPECT_EQ(events, (std::vector<std::string>{"cast 13", "over 13"}));

    bool actived = false;
    facade->ActiveSkillEx(11, actived);
    EXPECT_TRUE(actived);
    EXPECT_FLOAT_EQ(during->Durings.Get(11), 4) << "4500 ms last 4 whole seconds";
    facade->ActiveSkillForceOver(11);
    EXPECT_FALSE(facade->IsActiveSkillOn(11));
    EXPECT_EQ(events.back(), "over 11");
    // The skill was just ended, so there is nothing to add to. The call must not start a new
    // duration of 3 s.
    facade->ActiveSkillDuringAdd(11, 3);
    EXPECT_FALSE(facade->IsActiveSkillOn(11)) << "only a running duration is lengthened";
}

TEST_F(GraphFacadeSkillTest, CoolDownsStartFromTheRecordOrTheGivenSecondsAndBlockCasts) {
    EXPECT_EQ(facade->GetActiveSkillCd(11), 12);  // 12999 ms
    // Without seconds the cool-down comes from the record, in whole seconds: 12999 ms gives 12,
    // not 13.
    facade->ActiveSkillCd(11);
    EXPECT_FLOAT_EQ(cd->cds.Get(11), 12);
    // Shortens the cool-down that is running: 12 - 4.5 = 7.5.
    facade->ReduceActiveSkillCd(11, 4.5f);
    EXPECT_FLOAT_EQ(cd->cds.Get(11), 7.5f);
    // Starts again from the record and takes 2 off that: 12 - 2 = 10. Taking it off the running
    // 7.5 would give 5.5.
    facade->ActiveSkillCdCutDown(11, 2);
    EXPECT_FLOAT_EQ(cd->cds.Get(11), 10);
    // Given seconds replace the running cool-down, even when they are shorter than what is left.
    facade->ActiveSkillCd(11, 1);
    EXPECT_FLOAT_EQ(cd->cds.Get(11), 1);

    // Starts as true so that the false below can only come from the call.
    bool actived = true;
    facade->ActiveSkillEx(11, actived);
    EXPECT_FALSE(actived) << "cooling";
    facade->ActiveSkill(11);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(facade->IsActiveSkillOn(11));

    // 55 ticks of 0.02 s pass the 1 s cool-down, after which the same cast is accepted.
    Tick(55);  // 1.1 s
    EXPECT_FALSE(cd->IsCding(11));
    facade->ActiveSkillEx(11, actived);
    EXPECT_TRUE(actived);
    EXPECT_EQ(events, (std::vector<std::string>{"cast 11"}));
    facade->ReduceActiveSkillCd(12, 1);
    EXPECT_FALSE(cd->IsCding(12)) << "a skill that does not cool is not shortened";
    EXPECT_ANY_THROW(facade->GetActiveSkillCd(99)) << "the table has no skill 99";
}

TEST_F(GraphFacadeSkillTest, WithoutTheHubsActiveSkillTheOperationsDoNothing) {
    // The facade already exists at this point, so the operations must look up the hub's active
    // skill at each call and cope with its absence.
    env->activeSkill = nullptr;
    bool actived = true;
    facade->ActiveSkill(13);
    facade->ActiveSkillEx(13, actived);
    facade->ActiveSkillCd(11);
    facade->ActiveSkillCd(11, 5);
    facade->ActiveSkillCdCutDown(11, 1);
    facade->ReduceActiveSkillCd(11, 1);
    facade->ActiveSkillDuringAdd(13, 1);
    facade->ActiveSkillForceOver(13);
    EXPECT_FALSE(actived);
    // Answers 0 without the active skill, although the record for skill 11 gives 12.
    EXPECT_EQ(facade->GetActiveSkillCd(11), 0);
    EXPECT_FALSE(facade->IsActiveSkillOn(13));
    EXPECT_TRUE(events.empty());
    // Read from the fixture's own cool-down and duration objects, which shows that the calls above
    // did not reach them by another way.
    EXPECT_FALSE(cd->IsCding(11));
    EXPECT_FALSE(during->IsDuringing(13));
}

TEST_F(GraphFacadeSkillTest, GetPositveNpsGivesTheNegativesLinkedFarthestFirst) {
    using Quorvel::Skill::Pole::Negative;
    using Quorvel::Skill::Pole::Positive;
    Quorvel::Skill::Pole::Poles poles;
    AddPoles(world, settings, poles);
    // P appears in no parameter and cannot be deduced, which is why the calls below spell out
    // operator() with the type.
    auto place = [this]<class P>(const char* name, float x) {
        Platform::Entity* object = world.CreateEntity(name);
        object->transform().setPosition({x, 0, 0});
        P* pole = object->AddComponent<P>();
        pole->setUseageCount(1);
        return pole;
    };
    auto* positive = place.operator()<Positive>("Positive", 0);
    auto* near = place.operator()<Negative>("Near", 0.3f);
    auto* far = place.operator()<Negative>("Far", 0.9f);
    place.operator()<Negative>("Beyond", 1.5f);
    // The links are read after a frame has run with all four poles in place.
    Tick();
    // Farthest first: 0.9 comes before 0.3, although "Near" was created earlier. The pole at 1.5
    // is not linked.
    EXPECT_EQ(facade->GetPositveNps(positive),
              (std::vector<Platform::Ref<Negative>>{Platform::Ref<Negative>(far),
                                                    Platform::Ref<Negative>(near)}));
    EXPECT_TRUE(facade->GetPositveNps(nullptr).empty());
}

TEST_F(GraphFacadeSkillTest, ABundleCastsCoolsAndReadsPolesThroughTheFacade) {
    using Quorvel::Skill::Pole::Negative;
    using Quorvel::Skill::Pole::Positive;
    Quorvel::Skill::Pole::Poles poles;
    AddPoles(world, settings, poles);
    auto* positive = world.CreateEntity("Positive")->AddComponent<Positive>();
    positive->setUseageCount(1);
    Platform::Entity* negativeObject = world.CreateEntity("Negative");
    negativeObject->transform().setPosition({0.5f, 0, 0});
    negativeObject->AddComponent<Negative>()->setUseageCount(1);
    Tick();

    SkillScript script;
    script.SetUp();
    script.Expose("facade", *facade);
    script.Expose("positive", *positive);
    script.Expose("cd", *cd);
    script.Expose("negativeObject", *negativeObject);
    // In a script ActiveSkillEx returns its flag instead of filling an out parameter. Skill 12 is
    // cast once before its cool-down starts, so again is true, and refused afterwards, so blocked
    // is false. Its cool-down ends at 5 - 1.5 = 3.5.
    Platform::Value result = script.Eval(R"(
        facade.ActiveSkill(13);
        const on = facade.IsActiveSkillOn(13);
        const again = facade.ActiveSkillEx(12);
        facade.ActiveSkillCd(11);
        facade.ActiveSkillCd(12, 5);
        facade.ReduceActiveSkillCd(12, 1.5);
        const blocked = facade.ActiveSkillEx(12);
        const nps = facade.GetPositveNps(positive);
        [on, again, blocked, facade.GetActiveSkillCd(11), cd.cds.Get(11), cd.cds.Get(12),
         nps.length, nps[0].entity === negativeObject, facade.player !== null,
         facade.objLayer !== null].join(' ')
    )");
    // The entity comparison uses ===, so reaching the pole's object through the facade must give
    // the same script object as the exposed one.
    EXPECT_EQ(result.asString(), "true true false 12 12 3.5 1 true true true");
    script.TearDown();
}

}  // namespace
}  // namespace BattleTest
