/*
 * Checks the components that pass a game notification on to a graph as a named event. A test calls
 * Record to build a listening graph, adds a bridge aimed at that graph's machine, makes the
 * bridge's source notify, and reads back how often the event arrived and with what argument.
 * Record has to come first, because AddBridge takes the machine from the recorder. The table
 * kBridges feeds one shared test, with a row that builds its own source and hands back a function
 * to fire it. The tests after the table cover start values, filtering, replaced or restored
 * callbacks, and a source that dies first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/animation/sequence_play.h"
#include "common/graph/wait_coroutine.h"
#include "common/physics2d/trigger_relays.h"
#include "gameplay/move/move_insert_ground.h"
#include "gameplay/move/smooth_move_to_target.h"
#include "gameplay/player/get_damage.h"
#include "gameplay/shot_world.h"
#include "gameplay/skill/graph/hub_bridges.h"
#include "gameplay/skill/graph/item.h"
#include "gameplay/skill/graph/object_bridges.h"
#include "gameplay/skill/graph/pole_bridges.h"
#include "gameplay/skill/graph_recorder.h"
#include "gameplay/skill/pole/negative.h"
#include "gameplay/skill/pole/pole.h"
#include "gameplay/skill/pole/positive.h"
#include "gameplay/skill/pole_world.h"
#include "gameplay/stage/region.h"

namespace ShotTest {
namespace {

namespace Bridges = Quorvel::SkillGraph::Func;
using Platform::Value;

class GraphBridgesTest : public ShotWorld {
  protected:
    void SetUp() override {
        ShotWorld::SetUp();
        Common::GraphFunc::RegisterGraphUnits();
        // The graph object stays without a recorder until Record runs, because the event names
        // differ from test to test.
        graphObject = world.CreateEntity("Graph");
    }

    // A recorder of `names` on the graph object, running from the next tick.
    void Record(const std::vector<std::string>& names) {
        recorder = std::make_unique<GraphTest::Recorder>(*graphObject, names, registry);
        Tick();
    }

    // Adds bridge B on a new object named `name`, pointed at the recorder, configured by
    // `configure`.
    template <class B>
    B* AddBridge(const std::string& name, std::function<void(B&)> configure = nullptr) {
        // Record must have run before this line, since the recorder is null until then. The
        // machine pointer is copied into the lambda, so the lambda does not depend on the fixture.
        Platform::Graph::GraphMachine* machine = recorder->machine;
        // The fields are filled in by the callback instead of after AddComponent returns, because
        // a bridge may need its source while it is being created. OnPoleConnectCount, for example,
        // raises its first event with the count of the pole set here.
        return world.CreateEntity(name)->AddComponent<B>([machine, configure](B& bridge) {
            bridge.flow = Platform::Ref<Platform::Graph::GraphMachine>(machine);
            if (configure) {
                configure(bridge);
            }
        });
    }

    Platform::Collider2D* Collider() {
        return world.CreateEntity("Col")->AddComponent<Platform::CircleCollider2D>();
    }

    Platform::Entity* graphObject = nullptr;
    std::unique_ptr<GraphTest::Recorder> recorder;
};

// One bridge: it is added to an object named "Named" (unless its event name is fixed), and
// `fire` makes its source notify.
struct BridgeCase {
    const char* bridge;
    // This string both builds the recorder and is looked up in it, so a wrong name shows up as a
    // count of 0.
    const char* event;
    // Adds the bridge (with its source) and returns what makes the source notify.
    std::function<std::function<void()>(GraphBridgesTest&)> make;
    // The first argument the graph receives (null for none).
    std::function<Value(GraphBridgesTest&)> argument;
    // How often the bridge raises its event when it is created.
    int raisedAtCreation = 0;
};

// Hands the tests' fixture helpers to the table.
class BridgeRows : public GraphBridgesTest {
  public:
    using GraphBridgesTest::AddBridge;
    using GraphBridgesTest::Collider;
    using GraphBridgesTest::env;
    using GraphBridgesTest::gun;
    using GraphBridgesTest::SpawnTarget;
    using GraphBridgesTest::world;
    // Stays null until a row creates a collider. LastCollider compares the graph's argument with
    // it.
    Platform::Collider2D* lastCollider = nullptr;
    // Set by Add. The table test renames and destroys this object, so a row that bypassed Add
    // would fail the null check there.
    Platform::Entity* bridgeObject = nullptr;
};

// The cast is valid only when t really is a BridgeRows, as it is for BridgeTableTest. Calling a
// row with a plain GraphBridgesTest would be undefined behaviour. The detour is needed because
// BridgeCase takes the base type, whose helpers are protected.
BridgeRows& Rows(GraphBridgesTest& t) {
    return static_cast<BridgeRows&>(t);
}
template <class B>
B* Add(GraphBridgesTest& t, std::function<void(B&)> configure = nullptr) {
    // The object name doubles as the event name for bridges that have no fixed one, so it has to
    // match the "Named" in the rows.
    B* bridge = Rows(t).AddBridge<B>("Named", configure);
    Rows(t).bridgeObject = &bridge->entity();
    return bridge;
}
Value NoArgument(GraphBridgesTest&) {
    return Value();
}

// For bridges that listen to the shared event hub. No source is configured, as the bridge finds
// the hub without help from the test.
template <class B>
std::function<void()> HubEvent(GraphBridgesTest& t,
                               std::function<void(Quorvel::GameEvent&)> raise) {
    Add<B>(t);
    // The hub belongs to the environment and not to the bridge, so this pointer still works for
    // the last shot, after the bridge is destroyed.
    Quorvel::GameEvent* events = &Rows(t).env->gameEvent;
    return [events, raise] { raise(*events); };
}

template <class B>
std::function<void()> OnEnemy(GraphBridgesTest& t,
                              std::function<void(Quorvel::Enemy::Live&)> raise) {
    // The enemy is a separate object from the bridge. Destroying the bridge leaves it alive, and
    // it can notify once more to prove that nobody listens.
    Quorvel::Enemy::Live* enemy = Rows(t).SpawnTarget(1, {3, 0});
    Add<B>(t, [enemy](B& b) { b.enemy = Platform::Ref<Quorvel::Enemy::Live>(enemy); });
    return [enemy, raise] { raise(*enemy); };
}

template <class B>
std::function<void()> OnRegion(
    GraphBridgesTest& t,
    std::function<void(GamePlay::Func::Region&, Platform::Ref<Platform::Collider2D>)> raise) {
    auto* region = Rows(t).world.CreateEntity("Region")->AddComponent<GamePlay::Func::Region>();
    Add<B>(t, [region](B& b) { b.region = Platform::Ref<GamePlay::Func::Region>(region); });
    Platform::Collider2D* col = Rows(t).Collider();
    // The collider is remembered here because the expected argument is worked out later, by a
    // function that receives nothing but the fixture.
    Rows(t).lastCollider = col;
    return [region, col, raise] { raise(*region, Platform::Ref<Platform::Collider2D>(col)); };
}

// Must be called after the row's make function, which creates the collider. Before that it would
// yield a null pointer.
Value LastCollider(GraphBridgesTest& t) {
    return Value(Rows(t).lastCollider);
}

// The field is passed as a pointer to member, from which B is deduced, so a row names just the
// source type. One helper can then serve bridges whose source fields have different names and
// types.
template <class Source, class B>
std::function<void()> OnComponent(GraphBridgesTest& t, Platform::Ref<Source> B::*field,
                                  std::function<void(Source&)> raise) {
    auto* source = Rows(t).world.CreateEntity("Source")->AddComponent<Source>();
    Add<B>(t, [source, field](B& b) { b.*field = Platform::Ref<Source>(source); });
    return [source, raise] { raise(*source); };
}

using Quorvel::Skill::Pole::Pole;

// Each call links the pole once and unlinks it again: it connects, disconnects and changes its
// count twice.
template <class B>
std::function<void()> OnPoleRelink(GraphBridgesTest& t) {
    // Going back to 0 matters: a pole bridge raises its connect event on the step from 0 to 1 and
    // not at further links. Without the second line the next call would change nothing, and the
    // expected two events would not come.
    return OnComponent<Pole>(t, &B::pole, [](Pole& p) {
        p.setConnectCount(1);
        p.setConnectCount(0);
    });
}

// A bridge that raises two different events has two rows, as OnGetSp and OnInstertGround do. The
// row's make function runs once per test, and the function it returns runs three times: twice
// while the bridge lives and once after its end.
const BridgeCase kBridges[] = {
    {"OnActiveSkill", "Named",
     [](GraphBridgesTest& t) {
         // The id must equal the one triggered below, because this bridge ignores other skills.
         Add<Bridges::OnActiveSkill>(t, [](Bridges::OnActiveSkill& b) { b.skillId = 7; });
         Quorvel::GameEvent* e = &Rows(t).env->gameEvent;
         return std::function<void()>([e] { e->ActiveSkill.Trigger(7); });
     },
     NoArgument},
    {"OnActiveSkillOver", "Named",
     [](GraphBridgesTest& t) {
         Add<Bridges::OnActiveSkillOver>(t, [](Bridges::OnActiveSkillOver& b) { b.skillId = 7; });
         Quorvel::GameEvent* e = &Rows(t).env->gameEvent;
         return std::function<void()>([e] { e->ActiveSkillOver.Trigger(7); });
     },
     NoArgument},
    {"OnEmitterExcute", "Named",
     [](GraphBridgesTest& t) {
         Quorvel::Skill::Emitter* gun = Rows(t).gun;
         Add<Bridges::OnEmitterExcute>(
             t, [gun](auto& b) { b.emitter = Platform::Ref<Quorvel::Skill::Emitter>(gun); });
         return std::function<void()>([gun] {
             // Destroying the bridge puts back whatever the gun held before, which may be empty.
             // The check lets the last call pass without invoking an empty function.
             if (gun->excute) {
                 gun->excute();
             }
         });
     },
     NoArgument},
    {"OnEmitterInit", "Named",
     [](GraphBridgesTest& t) {
         Quorvel::Skill::Emitter* gun = Rows(t).gun;
         Add<Bridges::OnEmitterInit>(
             t, [gun](auto& b) { b.emitter = Platform::Ref<Quorvel::Skill::Emitter>(gun); });
         return std::function<void()>([gun] { gun->Init(10101); });
     },
     NoArgument},
    {"OnEnemyDead", "Named",
     [](GraphBridgesTest& t) {
         // The notification is triggered directly and the enemy is not killed, so the same enemy
         // can notify three times.
         return OnEnemy<Bridges::OnEnemyDead>(t,
                                              [](Quorvel::Enemy::Live& e) { e.OnDead.Trigger(); });
     },
     NoArgument},
    {"OnEnemyImmobilize", "Named",
     [](GraphBridgesTest& t) {
         return OnEnemy<Bridges::OnEnemyImmobilize>(
             t, [](Quorvel::Enemy::Live& e) { e.OnImmobilize.Trigger(true); });
     },
     [](GraphBridgesTest&) { return Value(true); }},
    {"OnEnemyInit", "Named",
     [](GraphBridgesTest& t) {
         return OnEnemy<Bridges::OnEnemyInit>(t,
                                              [](Quorvel::Enemy::Live& e) { e.OnInit.Trigger(1); });
     },
     [](GraphBridgesTest&) { return Value(1); }},
    {"OnEnterRegion", "Named",
     [](GraphBridgesTest& t) {
         return OnRegion<Bridges::OnEnterRegion>(
             t, [](GamePlay::Func::Region& r, auto col) { r.OnEnterRegion(col); });
     },
     LastCollider},
    {"OnLeaveRegion", "Named",
     [](GraphBridgesTest& t) {
         return OnRegion<Bridges::OnLeaveRegion>(
             t, [](GamePlay::Func::Region& r, auto col) { r.OnLeaveRegion(col); });
     },
     LastCollider},
    {"OnTravalRegion", "Named",
     [](GraphBridgesTest& t) {
         return OnRegion<Bridges::OnTravalRegion>(
             t, [](GamePlay::Func::Region& r, auto col) { r.iterator.OnTravalRegion(col); });
     },
     LastCollider},
    {"OnGetDamage", "Named",
     [](GraphBridgesTest& t) {
         // The call passes the whole number 12, but the graph receives the damage as a float,
         // hence the 12.0f expected below.
         return OnComponent<Quorvel::Player::GetDamage>(
             t, &Bridges::OnGetDamage::getDamage,
             [](Quorvel::Player::GetDamage& g) { g.OnDamage(12); });
     },
     [](GraphBridgesTest&) { return Value(12.0f); }},
    {"OnGetSp", "OnGetSp_3005",
     [](GraphBridgesTest& t) {
         // The id becomes part of the event name: 3005 gives "OnGetSp_3005". The object's name
         // plays no part, and the graph gets no argument.
         return HubEvent<Bridges::OnGetSp>(t, [](auto& e) { e.GetSp.Trigger(3005); });
     },
     NoArgument},
    {"OnGetSp", "OnRemoveSp_3005",
     [](GraphBridgesTest& t) {
         return HubEvent<Bridges::OnGetSp>(t, [](auto& e) { e.RemoveSp.Trigger(3005); });
     },
     NoArgument},
    {"OnInstertGround", "OnInserting",
     [](GraphBridgesTest& t) {
         // The mover's callback is invoked by hand, so no movement has to be simulated. The event
         // name is fixed by the bridge, and the object name "Named" is not used for it.
         return OnComponent<GamePlay::Func::MoveInsertGround>(
             t, &Bridges::OnInstertGround::moveInsertGround,
             [](GamePlay::Func::MoveInsertGround& m) { m.OnInserting(); });
     },
     NoArgument},
    {"OnInstertGround", "OnInserted",
     [](GraphBridgesTest& t) {
         return OnComponent<GamePlay::Func::MoveInsertGround>(
             t, &Bridges::OnInstertGround::moveInsertGround,
             [](GamePlay::Func::MoveInsertGround& m) { m.OnInserted(); });
     },
     NoArgument},
    {"OnItemTouch", "Named",
     [](GraphBridgesTest& t) {
         return OnComponent<Bridges::Item>(t, &Bridges::OnItemTouch::item,
                                           [](Bridges::Item& i) { i.Touch(); });
     },
     NoArgument},
    {"OnMoveUnit", "Named",
     [](GraphBridgesTest& t) {
         return HubEvent<Bridges::OnMoveUnit>(t, [](auto& e) { e.PlayerMovePerUnit.Trigger(); });
     },
     NoArgument},
    {"OnPoleConnect", "Named", OnPoleRelink<Bridges::OnPoleConnect>, NoArgument},
    {"OnPoleConnectCount", "Named",
     [](GraphBridgesTest& t) {
         // Each call adds a link: 0 at creation, then 1 and 2.
         return OnComponent<Pole>(t, &Bridges::OnPoleConnectCount::pole,
                                  [](Pole& p) { p.setConnectCount(p.connectCount() + 1); });
     },
     [](GraphBridgesTest&) { return Value(2); }, 1},
    {"OnPoleDisconnect", "Named", OnPoleRelink<Bridges::OnPoleDisconnect>, NoArgument},
    {"OnSequenceAniEnd", "Named",
     [](GraphBridgesTest& t) {
         return OnComponent<Common::Animation::SequencePlay>(
             t, &Bridges::OnSequenceAniEnd::sequencePlay,
             [](Common::Animation::SequencePlay& s) { s.OnEnd(); });
     },
     NoArgument},
    {"OnSmoothMoveEnd", "Named",
     [](GraphBridgesTest& t) {
         return OnComponent<GamePlay::Func::SmoothMoveToTarget>(
             t, &Bridges::OnSmoothMoveEnd::smoothMoveToTarget,
             [](GamePlay::Func::SmoothMoveToTarget& s) { s.OnMoveEnd(); });
     },
     NoArgument},
    {"OnStartMove", "Named",
     [](GraphBridgesTest& t) {
         return HubEvent<Bridges::OnStartMove>(t, [](auto& e) { e.PlayerStartMove.Trigger(); });
     },
     NoArgument},
    {"OnStopMove", "Named",
     [](GraphBridgesTest& t) {
         return HubEvent<Bridges::OnStopMove>(t, [](auto& e) { e.PlayerStopMove.Trigger(); });
     },
     NoArgument},
    {"OnStopSecond", "Named",
     [](GraphBridgesTest& t) {
         return HubEvent<Bridges::OnStopSecond>(t, [](auto& e) { e.PlayerStop1Sec.Trigger(); });
     },
     NoArgument},
    {"OnTriggersEnter", "Named",
     [](GraphBridgesTest& t) {
         auto* relay =
             Rows(t).world.CreateEntity("Relay")->AddComponent<Common::Physics2D::TriggerEnter>();
         // This bridge holds a list of relays instead of a single reference, so OnComponent can't
         // set it up and the row does the work itself.
         Add<Bridges::OnTriggersEnter>(
             t, [relay](Bridges::OnTriggersEnter& b) { b.triggers.tris.emplace_back(relay); });
         Platform::Collider2D* col = Rows(t).Collider();
         Rows(t).lastCollider = col;
         return std::function<void()>([relay, col] { relay->OnTriggerEnter(*col); });
     },
     LastCollider},
};

// Deriving from BridgeRows is what makes the cast in Rows valid for the table.
class BridgeTableTest : public BridgeRows, public ::testing::WithParamInterface<BridgeCase> {};

TEST_P(BridgeTableTest, RaisesItsEventWithItsArgumentsAndStopsWhenDestroyed) {
    const BridgeCase& row = GetParam();
    // "Renamed" is recorded too, so that a bridge which looked up its object's name at each
    // notification would be caught by a count there.
    Record({row.event, "Renamed"});
    std::function<void()> fire = row.make(*this);
    ASSERT_NE(bridgeObject, nullptr);
    // The event name was taken when the bridge was created.
    bridgeObject->setName("Renamed");
    // Firing twice shows that the bridge keeps listening after its first event.
    fire();
    fire();
    // For OnPoleConnectCount this is 1 + 2 = 3: the values 0 at creation, then 1 and 2. The other
    // rows raise nothing at creation and expect 2.
    const int raised = row.raisedAtCreation + 2;
    EXPECT_EQ(recorder->count(row.event), raised) << row.bridge;
    // The argument is evaluated after make has run, which LastCollider depends on. A row without
    // an argument expects a null value.
    EXPECT_EQ(recorder->last(row.event), row.argument(*this)) << row.bridge;
    EXPECT_EQ(recorder->count("Renamed"), 0) << row.bridge;

    // Only the bridge's object goes. The source stays, so the next call is a real notification,
    // and the count must not move.
    world.DestroyImmediate(bridgeObject);
    fire();
    EXPECT_EQ(recorder->count(row.event), raised) << row.bridge << " still listens once destroyed";
}

INSTANTIATE_TEST_SUITE_P(Bridges, BridgeTableTest, ::testing::ValuesIn(kBridges),
                         [](const ::testing::TestParamInfo<BridgeCase>& info) {
                             // Test names must be unique within a suite. The index keeps the two
                             // rows of OnGetSp apart, which would otherwise share one name.
                             return std::string(info.param.bridge) + "_" +
                                    std::to_string(info.index);
                         });

TEST_F(GraphBridgesTest, AConnectCountBridgeStartsTheGraphFromThePolesCurrentCount) {
    Record({"Bare", "Linked"});
    auto* bare = world.CreateEntity("BarePole")->AddComponent<Pole>();
    auto* linked = world.CreateEntity("LinkedPole")->AddComponent<Pole>();
    // The links are set before the bridge exists, so the 3 received below can't come from a change
    // the bridge heard.
    linked->setConnectCount(3);
    AddBridge<Bridges::OnPoleConnectCount>("Bare",
                                           [bare](auto& b) { b.pole = Platform::Ref<Pole>(bare); });
    AddBridge<Bridges::OnPoleConnectCount>(
        "Linked", [linked](auto& b) { b.pole = Platform::Ref<Pole>(linked); });
    EXPECT_EQ(recorder->count("Bare"), 1);
    EXPECT_EQ(recorder->last("Bare"), Value(0)) << "a pole without links starts at 0";
    EXPECT_EQ(recorder->count("Linked"), 1);
    EXPECT_EQ(recorder->last("Linked"), Value(3));
}

// Uses real poles linked by the world's tick, where the table sets the count by hand. The watched
// negative has two partners, which separates "first link" and "last link" from "some link".
TEST_F(GraphBridgesTest, PoleBridgesFollowTheLinksOfATickedPair) {
    using Quorvel::Skill::Pole::Negative;
    using Quorvel::Skill::Pole::Positive;
    Quorvel::Skill::Pole::Poles poles;
    BattleTest::AddPoles(world, settings, poles);
    Record({"Linked", "Count", "Unlinked"});
    // The component type can't be deduced from the arguments, so the calls below have to spell out
    // operator() with it.
    auto place = [this]<class P>(const char* name, float x) {
        Platform::Entity* object = world.CreateEntity(name);
        object->transform().setPosition({x, 0, 0});
        return object->AddComponent<P>();
    };
    auto* positive = place.operator()<Positive>("Positive", 0);
    // The negative stands midway, 0.5 from either positive, so both can link it.
    auto* negative = place.operator()<Negative>("Negative", 0.5f);
    auto* other = place.operator()<Positive>("Other", 1);
    Platform::Ref<Pole> watched(negative);
    AddBridge<Bridges::OnPoleConnect>("Linked", [watched](auto& b) { b.pole = watched; });
    AddBridge<Bridges::OnPoleConnectCount>("Count", [watched](auto& b) { b.pole = watched; });
    AddBridge<Bridges::OnPoleDisconnect>("Unlinked", [watched](auto& b) { b.pole = watched; });
    // This one event is the start value 0, raised at creation before a pole is in use.
    EXPECT_EQ(recorder->count("Count"), 1);

    negative->setUseageCount(1);
    positive->setUseageCount(1);
    other->setUseageCount(1);
    // Links are made during the tick; setting the usage counts alone is not enough for the checks
    // below.
    Tick();
    EXPECT_EQ(negative->connectCount(), 2) << "both positives link it";
    EXPECT_EQ(recorder->count("Linked"), 1) << "connected once, not again at the second link";
    // One event at creation plus one per link: 0, 1, 2.
    EXPECT_EQ(recorder->count("Count"), 3);
    EXPECT_EQ(recorder->last("Count"), Value(2));

    // Taking a pole out of use drops its link at once, so no tick is needed before the checks.
    positive->setUseageCount(0);
    EXPECT_EQ(recorder->count("Unlinked"), 0) << "still linked to the other positive";
    EXPECT_EQ(recorder->last("Count"), Value(1));
    other->setUseageCount(0);
    EXPECT_EQ(recorder->count("Unlinked"), 1);
    // The three events so far plus the two steps down, 2 to 1 and 1 to 0. The disconnect event
    // belongs to the last step alone.
    EXPECT_EQ(recorder->count("Count"), 5);
    EXPECT_EQ(recorder->last("Count"), Value(0));
}

TEST_F(GraphBridgesTest, AnActiveSkillBridgeHearsOnlyItsOwnSkill) {
    Record({"Cast"});
    AddBridge<Bridges::OnActiveSkill>("Cast", [](auto& b) { b.skillId = 7; });
    // The foreign id goes first, while the count is still 0, so a bridge that ignored the id would
    // be seen at once.
    env->gameEvent.ActiveSkill.Trigger(8);
    EXPECT_EQ(recorder->count("Cast"), 0);
    env->gameEvent.ActiveSkill.Trigger(7);
    EXPECT_EQ(recorder->count("Cast"), 1);
}

TEST_F(GraphBridgesTest, AShotBridgeKeepsTheEmittersOwnShotAndGivesItBackWhenDestroyed) {
    Record({"Shot"});
    int own = 0;
    // The gun's own function is set before the bridge is added, since the bridge takes over the
    // field and has to carry the earlier function along.
    gun->excute = [&own] { ++own; };
    auto* bridge = AddBridge<Bridges::OnEmitterExcute>(
        "Shot", [this](auto& b) { b.emitter = Platform::Ref<Quorvel::Skill::Emitter>(gun); });
    gun->excute();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(recorder->count("Shot"), 1);
    // After this the field holds the gun's own function again: the next shot raises own to 2 while
    // the graph stays at 1.
    world.DestroyImmediate(&bridge->entity());
    gun->excute();
    EXPECT_EQ(own, 2);
    EXPECT_EQ(recorder->count("Shot"), 1);
}

TEST_F(GraphBridgesTest, ASecondInsertBridgeTakesTheMoversCallbacksOver) {
    Record({"OnInserting"});
    auto* mover = world.CreateEntity("Mover")->AddComponent<GamePlay::Func::MoveInsertGround>();
    int earlier = 0;
    mover->OnInserting += [&earlier] { ++earlier; };
    auto aim = [mover](Bridges::OnInstertGround& b) {
        b.moveInsertGround = Platform::Ref<GamePlay::Func::MoveInsertGround>(mover);
    };
    // Both objects' names differ from the event, which is fixed to "OnInserting". If bridges added
    // themselves to the callback instead of replacing it, the graph would count 2 and earlier
    // would be 1.
    AddBridge<Bridges::OnInstertGround>("First", aim);
    AddBridge<Bridges::OnInstertGround>("Second", aim);
    mover->OnInserting();
    EXPECT_EQ(earlier, 0) << "the bridge replaces what was there";
    EXPECT_EQ(recorder->count("OnInserting"), 1) << "only the second bridge is left";
}

TEST_F(GraphBridgesTest, ABridgeWhoseSourceIsGoneFirstIsDestroyedQuietly) {
    Record({"Dead"});
    Quorvel::Enemy::Live* enemy = SpawnTarget(1, {3, 0});
    auto* bridge = AddBridge<Bridges::OnEnemyDead>(
        "Dead", [enemy](auto& b) { b.enemy = Platform::Ref<Quorvel::Enemy::Live>(enemy); });
    // The enemy is removed without dying in the game's sense, so OnDead isn't raised. The bridge
    // is then destroyed with a reference to an object that no longer exists, and its clean-up must
    // cope with that.
    world.DestroyImmediate(&enemy->entity());
    world.DestroyImmediate(&bridge->entity());
    EXPECT_EQ(recorder->count("Dead"), 0);
}

}  // namespace
}  // namespace ShotTest
