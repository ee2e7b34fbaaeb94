/*
 * Tests bullets that report their life to a graph, and the helper components such graphs use:
 * trail, body speed, electric line and item. The bullet fixture registers a small graph and a
 * bullet template as content, and Fire shoots one bullet and picks out the object that is new in
 * the layer. A recorder attached to that bullet's graph then shows which events arrived. Recover
 * ends a life and puts the object in a pool, so the same object may return at a later shot. The
 * component tests use the plain shot world and set positions, speeds and targets by hand.
 */
#include "gameplay/skill/graph/graph_bullet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/func/line_box_2d.h"
#include "common/graph/wait_coroutine.h"
#include "common/utils/text.h"
#include "gameplay/shot_world.h"
#include "gameplay/skill/graph/body_speed.h"
#include "gameplay/skill/graph/elec_line.h"
#include "gameplay/skill/graph/item.h"
#include "gameplay/skill/graph/trail_line.h"
#include "gameplay/skill/graph_recorder.h"
#include "gameplay/skill/shown_numbers.h"
#include "gameplay/stage/avatar_pos.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/line_renderer.h"

namespace ShotTest {
namespace {

using GraphBullet = Quorvel::SkillGraph::Bullet;

// A graph bullet whose graph records its two events.
inline const char* kGraphBoltTemplate = R"({ "object": {
  "name": "GraphBolt",
  "components": [
    { "type": "Platform::Graph::GraphMachine", "fields": { "graph": { "$asset": "Graphs/Bolt" } } },
    { "type": "Quorvel::SkillGraph::Bullet",
      "fields": { "_id": 10101,
                  "flow": { "$ref": "GraphBolt", "component": "Platform::Graph::GraphMachine" } } } ] } })";

class GraphBulletTest : public ShotWorld {
  protected:
    void AddContent(std::vector<TestSupport::TempContent::Entry>& entries) override {
        ShotWorld::AddContent(entries);
        // The graph document written next is built of these units, so they are registered before
        // the entries for it are handed on.
        Common::GraphFunc::RegisterGraphUnits();
        content.Write("graphs/bolt.json",
                      GraphTest::Recorder::Document({"OnBulletInit", "OnBulletRecover"}));
        content.Write("templates/graph_bolt.json", kGraphBoltTemplate);
        // The key "Graphs/Bolt" must match the "$asset" in the bullet template, which is how the
        // template finds its graph.
        entries.push_back({"Graphs/Bolt", "graph", "graphs/bolt.json"});
        // The last value is the id that SetUp passes to Reference, so the two must stay equal.
        entries.push_back(
            {"GraphBolt", "template", "templates/graph_bolt.json", {}, "", "bullet-graph-bolt"});
    }

    void SetUp() override {
        ShotWorld::SetUp();
        bulletList.assets.AddItem("graph_bolt", Reference("bullet-graph-bolt"));
        // Called after the item is added, so that what it prepares from the list can include
        // graph_bolt. The gun is initialised last, once the list and the model name are in place.
        bulletList.assets.OnAfterLoad();
        model = "graph_bolt";
        gun->Init(10101);
    }

    // The graph bullets in a life under objLayer.
    std::vector<GraphBullet*> InLife() const {
        std::vector<GraphBullet*> found;
        for (Platform::Transform* child : objLayer->transform().children()) {
            // The layer may hold other objects too; those have no graph bullet and give null here.
            // A pooled bullet is left out by the active and inLife checks.
            auto* bullet = child->entity().GetComponent<GraphBullet>();
            if (bullet && child->entity().activeSelf() && bullet->inLife()) {
                found.push_back(bullet);
            }
        }
        return found;
    }

    // Fires one graph bullet from the gun and returns it once it started.
    GraphBullet* Fire() {
        // Bullets already in a life are noted first, and the one missing from this list is the new
        // one. A reused object still counts as new, because it was in its pool and not in a life
        // when the list was made. If no bullet appears the result is null, so callers assert on
        // it.
        std::vector<GraphBullet*> before = InLife();
        gun->CreateBulletWithDir(glm::vec3(0), glm::vec3(1, 0, 0));
        Tick(5);
        for (GraphBullet* bullet : InLife()) {
            if (std::find(before.begin(), before.end(), bullet) == before.end()) {
                return bullet;
            }
        }
        return nullptr;
    }
};

TEST_F(GraphBulletTest, InitAndRecoverReachTheGraphAndRecoverPoolsTheBulletInTheSameCall) {
    GraphBullet* bullet = Fire();
    ASSERT_NE(bullet, nullptr);
    ASSERT_TRUE(bullet->flowGo);
    // The recorder is attached after the bullet has started, yet the check below finds one
    // OnBulletInit. The count is therefore kept by the graph, and attaching late loses nothing.
    GraphTest::Recorder graph(bullet->flow.get());
    EXPECT_EQ(graph.count("OnBulletInit"), 1);
    EXPECT_EQ(bullet->emitter.get(), gun);

    // Starts at -1 to tell a callback that never ran from one that ran before the graph had heard
    // the event, which would give 0.
    int recoversSeen = -1;
    bool activeAtRecover = false;
    // Takes its readings in the middle of Recover. The graph has been told by then, and the object
    // is still active; it is switched off after the callback returns.
    bullet->OnRecover += [&] {
        recoversSeen = graph.count("OnBulletRecover");
        activeAtRecover = bullet->entity().activeSelf();
    };
    bullet->Recover();
    EXPECT_EQ(recoversSeen, 1) << "the graph hears the end before OnRecover";
    EXPECT_TRUE(activeAtRecover);
    // No tick lies between Recover and this check, so the pooling can't have been put off to a
    // later frame.
    EXPECT_FALSE(bullet->entity().activeSelf()) << "back in its pool at once";
    EXPECT_FALSE(bullet->emitter);
}

TEST_F(GraphBulletTest, ASecondRecoverInOneLifeDoesNothing) {
    GraphBullet* bullet = Fire();
    ASSERT_NE(bullet, nullptr);
    // Counts from the graph and from the OnRecover listener are compared separately, as either
    // could be raised twice without the other.
    GraphTest::Recorder graph(bullet->flow.get());
    int recovers = 0;
    bullet->OnRecover += [&] { ++recovers; };
    bullet->Recover();
    bullet->Recover();
    EXPECT_EQ(recovers, 1);
    EXPECT_EQ(graph.count("OnBulletRecover"), 1);

    // Handed to its pool once, the object comes back for one bullet only.
    GraphBullet* again = Fire();
    GraphBullet* other = Fire();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(again, other);
    // If the second Recover had pooled the object again, both shots could get the same object, and
    // just one life would be found here.
    EXPECT_EQ(InLife().size(), 2u);
}

// critChance, critMul and critAdd are percentages: a critMul of 50 makes a critical hit 1.5 times
// as strong. The chances used are 0 or 100, which keeps the outcome free of luck.
struct DamageCase {
    float atk;
    float critChance;
    float critMul;
    float damageScale;
    float critAdd;
    int expected;
    bool crit;
};

class GraphBulletDamageTest : public GraphBulletTest,
                              public ::testing::WithParamInterface<DamageCase> {};

TEST_P(GraphBulletDamageTest, TheHitValueUsesTheBulletsOwnAttributes) {
    const DamageCase& c = GetParam();
    // The attributes are set before the shot so that the new bullet starts with them, while
    // damageScale is set on the bullet itself afterwards.
    bulletAttrs = {{"atk", c.atk}, {"critChance", c.critChance}, {"critMul", c.critMul}};
    GraphBullet* bullet = Fire();
    ASSERT_NE(bullet, nullptr);
    bullet->damageScale = c.damageScale;
    // Starts as the opposite of the expected flag, so a call that left it untouched would fail.
    bool crit = !c.crit;
    EXPECT_EQ(bullet->GetDamageCritMod(c.critAdd, crit), c.expected);
    EXPECT_EQ(crit, c.crit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphBulletDamageTest,
    ::testing::Values(DamageCase{9.7f, 100, 50, 1, 0, 13, true},   // 9 x 1.5 = 13.5, cut
                      DamageCase{9.7f, 100, 50, 2, 0, 26, true},   // then x damageScale
                      DamageCase{9.7f, 0, 50, 1, 0, 9, false},     // no crit: atk cut
                      DamageCase{10, 0, 50, 1.5f, 100, 22, true},  // critAdd raises the chance
                      DamageCase{10, 0, 50, 0.55f, 0, 5, false}));

TEST_F(GraphBulletTest, DamageNeedsAnEmitterWhileEasyDamageDoesNot) {
    bulletAttrs = {{"atk", 6}};
    Quorvel::Enemy::Live* enemy = SpawnTarget(1, {3, 0});
    ASSERT_NE(enemy, nullptr);
    GraphBullet* bullet = Fire();
    ASSERT_NE(bullet, nullptr);
    int hp = enemy->hp();
    // No critical chance is given, so the result is false and the hit takes the plain 6.
    EXPECT_FALSE(bullet->DamageEx(enemy));
    EXPECT_EQ(enemy->hp(), hp - 6);
    // Recover clears the emitter. The object is pooled and not destroyed, so the pointer can still
    // be used for the calls below.
    bullet->Recover();
    bullet->Damage(enemy);
    bullet->ExtraDamage(enemy, 3, false);
    EXPECT_EQ(enemy->hp(), hp - 6) << "no emitter, no hit";
    bullet->EasyDamage(enemy, 4);
    // 6 from the first hit and 4 from EasyDamage; the two calls in between added nothing.
    EXPECT_EQ(enemy->hp(), hp - 10);
}

using GraphBulletNumbersTest = SkillTest::NumbersWorld<GraphBulletTest>;

TEST_F(GraphBulletNumbersTest, EveryHitShowsTheValueAfterResistanceWithItsCritFlag) {
    using Common::Utils::SpriteTextNumber;
    bulletAttrs = {{"atk", 20}, {"critChance", 100}, {"critMul", 50}};
    Quorvel::Enemy::Live* enemy = SpawnTarget(2, {3, 0});  // fire resistance 0.5
    ASSERT_NE(enemy, nullptr);
    // A known health of 1000 lets the three hits be read off as one sum.
    enemy->maxHp = 1000;
    enemy->setHp(1000);
    GraphBullet* bullet = Fire();
    ASSERT_NE(bullet, nullptr);
    // The element has to match the enemy's resistance, or the hits would not be halved.
    bullet->elementType = 1;               // fire
    EXPECT_TRUE(bullet->DamageEx(enemy));  // 30, halved
    bullet->ExtraDamage(enemy, 8, true);
    bullet->EasyDamage(enemy, 6);
    Tick(5);
    // 20 times 1.5 is 30, halved to 15; 8 becomes 4 and 6 becomes 3, so 978 is left. The same
    // values must be shown, and EasyDamage, which takes no critical flag, shows its number without
    // one.
    EXPECT_EQ(enemy->hp(), 1000 - 15 - 4 - 3);
    EXPECT_EQ(shown.Texts(),
              (std::vector<std::string>{SpriteTextNumber(15) + " crit",
                                        SpriteTextNumber(4) + " crit", SpriteTextNumber(3)}));
}

class GraphComponentsTest : public ShotWorld {};

TEST_F(GraphComponentsTest, ATrailLaysOnePointPerSpacingAndKeepsAtMostLenMax) {
    Platform::Entity* target = world.CreateEntity("Target");
    Platform::Entity* colliderTemplate = world.CreateEntity("Node");
    colliderTemplate->AddComponent<Platform::CircleCollider2D>();
    Platform::Entity* root = world.CreateEntity("Nodes");
    Platform::Entity* trailObject = world.CreateEntity("Trail");
    trailObject->AddComponent<Platform::LineRenderer>();
    // The references are set in the callback, so they are in place while the trail is being
    // created. The line renderer is already on the object, and the trail fills lrComp from it
    // without help from the test.
    auto* trail = trailObject->AddComponent<Quorvel::SkillGraph::Func::TrailLine>(
        [&](Quorvel::SkillGraph::Func::TrailLine& t) {
            t.targetOptional = Platform::Ref<Platform::Entity>(target);
            t.colliderGO = Platform::Ref<Platform::Entity>(colliderTemplate);
            t.colRoot = Platform::Ref<Platform::Entity>(root);
        });
    target->transform().setPosition(glm::vec3(1, 0, 0));
    Tick();
    // The spacing is 0.2, so a move from 0 to 1 lays points at 0.2, 0.4, 0.6, 0.8 and 1.0.
    EXPECT_EQ(trail->linePositions.size(), 5u);
    EXPECT_NEAR(trail->linePositions.back().x, 1.0f, 1e-5f);
    EXPECT_EQ(trail->lrComp->positionCount(), 5);
    EXPECT_FLOAT_EQ(colliderTemplate->GetComponent<Platform::CircleCollider2D>()->radius(), 0.2f);

    target->transform().setPosition(glm::vec3(3, 0, 0));
    Tick();
    // The move from 1 to 3 lays ten more points, 15 in all, of which the newest ten stay. They run
    // from 1.2 to 3.0, and the colliders and line points keep the same number.
    EXPECT_EQ(trail->linePositions.size(), 10u);
    EXPECT_EQ(trail->colliders.size(), 10u);
    EXPECT_EQ(root->transform().children().size(), 10u) << "copies are recycled past lenMax";
    EXPECT_NEAR(trail->linePositions.front().x, 1.2f, 1e-4f);
    EXPECT_NEAR(trail->lrComp->GetPosition(9).x, 3.0f, 1e-4f);

    // A jump far beyond lenMax points ends with the last lenMax points behind the target.
    target->transform().setPosition(glm::vec3(1000.1f, 0, 0));
    Tick();
    EXPECT_EQ(trail->linePositions.size(), 10u);
    // The last point is at 1000.0 and not at the target's 1000.1, because the remaining 0.1 is
    // shorter than one spacing. Ten points end 9 x 0.2 = 1.8 further back, at 998.2.
    EXPECT_NEAR(trail->linePositions.back().x, 1000.0f, 1e-2f);
    EXPECT_NEAR(trail->linePositions.front().x, 998.2f, 1e-2f);
}

TEST_F(GraphComponentsTest, ATrailWithASpacingOf0LaysNothingInsteadOfLoopingForEver) {
    Platform::Entity* target = world.CreateEntity("Target");
    auto* trail = world.CreateEntity("Trail")->AddComponent<Quorvel::SkillGraph::Func::TrailLine>(
        [&](Quorvel::SkillGraph::Func::TrailLine& t) {
            t.targetOptional = Platform::Ref<Platform::Entity>(target);
            // With steps of length 0 the trail would never reach the target, so a missing guard
            // would show as a test that hangs, not as a failed check.
            t.colliderSize = 0;
        });
    target->transform().setPosition(glm::vec3(1, 0, 0));
    Tick();
    EXPECT_TRUE(trail->linePositions.empty());
}

TEST_F(GraphComponentsTest, BodySpeedKeepsTheDirectionAtItsSpeedAndLeavesABodyAtRest) {
    Platform::Entity* mover = world.CreateEntity("Mover");
    auto* body = mover->AddComponent<Platform::Rigidbody2D>();
    auto* speed = mover->AddComponent<Quorvel::SkillGraph::Func::BodySpeed>(
        [body](Quorvel::SkillGraph::Func::BodySpeed& s) {
            s.body2d = Platform::Ref<Platform::Rigidbody2D>(body);
        });
    // The component is off until SetSpeed gives it a speed to hold.
    EXPECT_FALSE(speed->enabled());
    Tick();
    speed->SetSpeed(5);
    EXPECT_TRUE(speed->enabled());
    Tick();
    // A zero velocity has no direction, and scaling it to length 5 would divide by zero.
    EXPECT_EQ(body->velocity(), glm::vec2(0)) << "no direction to keep";
    // This vector has length 5, equal to the speed set, so it must come through unchanged. At
    // speed 10 it is doubled to (6, 8).
    body->setVelocity(glm::vec2(3, 4));
    Tick();
    EXPECT_NEAR(body->velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 4.0f, 1e-4f);
    speed->SetSpeed(10);
    Tick();
    EXPECT_NEAR(body->velocity().x, 6.0f, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 8.0f, 1e-4f);
}

TEST_F(GraphComponentsTest, ElecLineLinksLivingEnemiesOnlyAndKeepsThemFromTheLostCheck) {
    Platform::Entity* lineTemplate = world.CreateEntity("Bolt");
    lineTemplate->AddComponent<Common::Func::LineBox2D>();
    Platform::Entity* head = world.CreateEntity("Head");
    auto* elec = world.CreateEntity("Elec")->AddComponent<Quorvel::SkillGraph::Func::ElecLine>(
        [&](Quorvel::SkillGraph::Func::ElecLine& e) {
            e.lineTemplate = Platform::Ref<Platform::Entity>(lineTemplate);
            e.headPos = Platform::Ref<Platform::Entity>(head);
        });
    EXPECT_EQ(elec->objLayer.get(), objLayer);
    Quorvel::Enemy::Live* enemy = SpawnTarget(1, {3, 0});
    ASSERT_NE(enemy, nullptr);
    // Counted after the enemy is spawned, so that a later difference comes from the lines alone.
    size_t before = objLayer->transform().children().size();

    // The dying enemy is the same one used for the real line below, which shows that the flag
    // alone makes the difference.
    enemy->_isDying = true;
    elec->DrawLine(enemy);
    elec->DrawLine(nullptr);
    EXPECT_EQ(objLayer->transform().children().size(), before);

    enemy->_isDying = false;
    // Set to 0 so that the 2.0 checked at the end must come from DrawLine.
    enemy->residentTime = 0;
    elec->DrawLine(enemy);
    ASSERT_EQ(objLayer->transform().children().size(), before + 1);
    // The count check above guarantees a new child, and new children are appended, so the last one
    // is the line.
    auto* box =
        objLayer->transform().children().back()->entity().GetComponent<Common::Func::LineBox2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->head.get(), head);
    EXPECT_FLOAT_EQ(enemy->residentTime, 2.0f);
}

TEST_F(GraphComponentsTest, AGraphItemRaisesPlayerGetItemThenWhatTheGraphAdded) {
    std::vector<std::string> order;
    env->gameEvent.PlayerGetItem.AddListener([&](int id, glm::vec3 pos) {
        order.push_back("get " + std::to_string(id) + " at " + std::to_string(int(pos.x)));
    });
    Platform::Entity* object = world.CreateEntity("Pickup");
    object->transform().setPosition(glm::vec3(4, 0, 0));
    auto* item = object->AddComponent<Quorvel::SkillGraph::Func::Item>();
    item->SetId(1001);
    // Added after the item's own listener, which is there from creation. Listeners run in the
    // order they were added, so the pick-up is announced before the graph reacts.
    item->OnTouch += [&] { order.push_back("graph"); };
    item->Touch();
    EXPECT_EQ(item->id(), 1001);
    EXPECT_EQ(order, (std::vector<std::string>{"get 1001 at 4", "graph"}));
}

// A script keeps OnTouch (reading the field gives a copy) and calls it after the item is gone:
// the item's own listener raises nothing.
TEST_F(GraphComponentsTest, AKeptOnTouchOfADestroyedGraphItemRaisesNothing) {
    int raised = 0;
    env->gameEvent.PlayerGetItem.AddListener([&](int, glm::vec3) { ++raised; });
    Platform::Entity* object = world.CreateEntity("Pickup");
    auto* item = object->AddComponent<Quorvel::SkillGraph::Func::Item>();
    item->SetId(1001);
    // The copy has its own list of listeners, including the item's. Destroying the item can't
    // remove that entry from the copy, so the listener itself has to notice that its item is gone.
    Platform::Delegate<void()> kept = item->OnTouch;
    kept.Invoke();
    // Without this first call, the unchanged count at the end could also mean that the copy never
    // worked.
    ASSERT_EQ(raised, 1) << "the copy raises the pick-up while the item lives";
    world.DestroyImmediate(object);
    kept.Invoke();
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace ShotTest
