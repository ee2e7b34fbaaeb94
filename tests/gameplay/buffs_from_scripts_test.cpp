/*
 * Script text drives buff definitions, add requests, holders and registries, and the outcome is
 * checked as one joined string from the script or by asking the C++ objects. A test first fills
 * the catalogue and the attributes, then spawns an enemy and hands it to the scripts as a global.
 * The script environment keeps its state between evaluations, so a constant or global made by one
 * block is used by later blocks of the same test and their order matters. The last test replaces
 * the script side with a graph that listens to the same buff events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buff_world.h"
#include "common/func/class_pool.h"
#include "platform/core/log.h"
#include "platform/graph/graph_asset.h"
#include "platform/graph/graph_machine.h"
#include "platform/js/call.h"
#include "platform/js/env.h"

// What a bundle author does with buffs: writes the catalogue, adds, reads and ends buffs on an
// enemy's holder through its wrapper.
namespace BattleTest {
namespace {

class BuffsFromScriptsTest : public BuffWorld {
  protected:
    Platform::Js::Env& env() { return *manager->JsEnv(); }
    // The value of the last expression in the text is the result, which is why the longer scripts
    // end in a bare join.
    Platform::Value Eval(const std::string& text) { return env().Eval(text, "bundle.js"); }
    template <class T>
    void Expose(const std::string& name, T& object) {
        // Evaluates an arrow function that stores its argument on globalThis, then calls it with a
        // typed reference so that the script gets the live object. The name is pasted between
        // single quotes and must not contain one.
        Platform::Js::ScriptFunction::FromValue(Eval("(v) => { globalThis['" + name + "'] = v; }"))
            .As<void(T&)>()(object);
    }
};

TEST_F(BuffsFromScriptsTest, ABundleDefinesBuffsAndDrivesAnEnemysHolder) {
    // Durations are given in milliseconds, so 1000 lasts one second. No time passes in this test,
    // so the buff can only leave through EndBuff.
    attrs[{20001, "duration"}] = 1000;
    attrs[{20001, "layer"}] = 2;
    Eval(R"(
        const BuffData = native.Quorvel.Data.BuffData;
        const definition = new BuffData.Data();
        definition.buffName = 'Burn';
        definition.types = [1];
        BuffData.cfgs.Set(20001, definition);
    )");
    // Looking the entry up from C++ shows that the script wrote into the game's own table. The
    // ASSERT also guards the dereference on the next line.
    ASSERT_NE(Quorvel::Data::BuffData::Find(20001), nullptr);
    EXPECT_EQ(Quorvel::Data::BuffData::Find(20001)->types, std::vector<int>{1});
    Quorvel::Enemy::Live* enemy = SpawnBuffed();
    ASSERT_NE(enemy, nullptr);
    Expose("enemy", *enemy);
    // The same buff is added twice, and its overlay reads 2 instead of a second entry appearing.
    // HasBuff is asked by name and by id, and once more after EndBuff, which gives the closing
    // false.
    EXPECT_EQ(Eval(R"(
        const holder = enemy.buffTarget;
        holder.AddBuff(20001);
        holder.AddBuff(20001);
        const burn = holder.GetBuff('Burn');
        const seen = [holder.HasBuff('Burn'), holder.HasBuff(20001), burn.overlay, burn.id];
        holder.EndBuff('Burn');
        seen.push(holder.HasBuff('Burn'));
        seen.join(' ');
    )")
                  .asString(),
              "true true 2 20001 false");
}

TEST_F(BuffsFromScriptsTest, ABundleListsTheHeldBuffsInOrderAndReadsTheNamesEndAllLeaves) {
    Define(20001, "Burn");
    Define(20003, "Frozen");
    Define(20006, "HitFlash");
    // The hit flash gets no duration here, as the test does not add it by id; it arrives through
    // GetDamage.
    for (int id : {20001, 20003}) {
        attrs[{id, "duration"}] = 1000;
    }
    Quorvel::Enemy::Live* enemy = SpawnBuffed();
    ASSERT_NE(enemy, nullptr);
    Expose("enemy", *enemy);
    // Buff 20003 is added before 20001, so the expected list tells insertion order from id order.
    // The result of EndAllBuffsWithFlags names what was held when it was called, including
    // HitFlash, which is still in the map afterwards. Swim was never added and shows that Has can
    // answer false.
    EXPECT_EQ(Eval(R"(
        const holder = enemy.buffTarget;
        holder.AddBuff(20003);
        holder.AddBuff(20001);
        enemy.GetDamage(1);  // the hit flash, which cannot be force-ended
        const order = holder.map.map(([name, buff]) => name + ':' + buff.id).join(',');
        const held = holder.EndAllBuffsWithFlags();
        [order, held.Has('Burn'), held.Has('Frozen'), held.Has('HitFlash'), held.Has('Swim'),
         holder.map.map(([name]) => name).join(',')].join(' ');
    )")
                  .asString(),
              "Frozen:20003,Burn:20001,HitFlash:20006 true true true false HitFlash");
}

// A bundle makes its own request to give a buff a duration of its choosing. The request stays
// the bundle's: using it again adds again, and the pool never hands it to the game.
TEST_F(BuffsFromScriptsTest, ABundleAddsABuffWithItsOwnDurationAndReusesItsRequest) {
    Define(20001, "Burn");
    Define(20003, "Frozen");
    attrs[{20001, "duration"}] = 5000;
    attrs[{20003, "duration"}] = 5000;
    Quorvel::Enemy::Live* enemy = SpawnBuffed();
    ASSERT_NE(enemy, nullptr);
    Expose("enemy", *enemy);
    // One request serves two adds, with only its id changed in between. Reading id, duration and
    // target back afterwards shows that AddBuff on a holder neither resets the request nor writes
    // the holder into it.
    EXPECT_EQ(Eval(R"(
        const { Tool } = native.Quorvel.Buff;
        globalThis.request = new Tool.AddBuffArg();
        request.id = 20001;
        request.duration = 0.5;
        request.overlay = 3;
        enemy.buffTarget.AddBuff(request);
        request.id = 20003;
        enemy.buffTarget.AddBuff(request);
        [enemy.buffTarget.HasBuff('Burn'), enemy.buffTarget.HasBuff('Frozen'),
         request.id, request.duration, request.target === null].join(' ');
    )")
                  .asString(),
              "true true 20003 0.5 true");
    // Taking every queued request resets each one: the bundle's is not among them.
    using Arg = Quorvel::Buff::Tool::AddBuffArg;
    // Holding each request here keeps it out of the pool, so the loop can't be given the same one
    // twice.
    std::vector<std::shared_ptr<Arg>> queued;
    // The pool's size is read once, before the loop, because each Create takes a request out and
    // shrinks it.
    for (size_t n = Common::Func::ClassPool::pools<Arg>().size(); n > 0; --n) {
        queued.push_back(Common::Func::ClassPool::Create<Arg>());
    }
    EXPECT_FALSE(queued.empty());
    // Had the bundle's request been in the pool, the loop would have reset it and these two values
    // would be gone.
    EXPECT_EQ(Eval("`${request.duration} ${request.id}`").asString(), "0.5 20003");
    for (std::shared_ptr<Arg>& arg : queued) {
        Common::Func::ClassPool::Recover(std::move(arg));
    }
    TickSeconds(0.6f);  // the bundle's 0.5 s, not the attribute's 5 s
    EXPECT_FALSE(enemy->buffTarget->HasBuff("Burn"));
    EXPECT_FALSE(enemy->buffTarget->HasBuff("Frozen"));
    // Tool.AddBuff is not called on a holder, so the request must name its target. A duration of
    // -1 falls back to the attribute's 5000 ms. The script has left overlay at 3 since the first
    // block, yet the buff reads back an overlay of 1.
    EXPECT_EQ(Eval(R"(
        request.id = 20001;
        request.duration = -1;
        request.target = enemy.buffTarget;
        Tool.AddBuff(request);
        const burn = enemy.buffTarget.GetBuff('Burn');
        [burn !== null, burn.overlay].join(' ');
    )")
                  .asString(),
              "true 1");
    // One second lies past the 0.5 s of the earlier request and well short of 5 s, so a buff still
    // held proves which duration was used.
    TickSeconds(1);
    EXPECT_TRUE(enemy->buffTarget->HasBuff("Burn")) << "the attribute's 5 s";
}

// The static registries of the reaction and event assets read as the maps they are.
TEST_F(BuffsFromScriptsTest, ABundleReadsTheReactionAndEnemyEventRegistries) {
    // The pair is registered under sp 7 with 20001 as buff1 and 20003 as buff2. OnAfterLoad has to
    // follow the assignment to sp1, since the static maps read below are filled from it.
    auto pair = std::make_shared<Quorvel::Buff::BuffReaction::DropBulletRecover>();
    pair->sp = 7;
    pair->buff1 = 20001;
    pair->buff2 = 20003;
    pair->recover = 10;
    reaction.sp1 = {pair};
    reaction.OnAfterLoad();
    auto entry = std::make_shared<Quorvel::Enemy::EnemyEventProcessor::DropBullet>();
    entry->eventName = "ScriptProbe";
    processor.e3 = {entry};
    processor.OnAfterLoad();
    // The lookup starts at buff2 and finds buff1, so a pair can be reached from its second buff
    // too. TryGetValue reaches the script as an array of the flag and the value. The unknown event
    // at the end joins as an empty string, hence the trailing space in the expected text.
    EXPECT_EQ(Eval(R"(
        const { BuffReaction } = native.Quorvel.Buff;
        const { EnemyEventProcessor } = native.Quorvel.Enemy;
        const partners = BuffReaction.mapReaction.Get(20003);
        const [found, sps] = partners.TryGetValue(20001);
        const process = BuffReaction.mapProcess.Get(7);
        const entries = EnemyEventProcessor.map.get('ScriptProbe');
        [found, sps.join(','), partners.Get(20001).length, process.sp, process.buff2,
         entries.length, entries[0].eventName, EnemyEventProcessor.map.get('NoSuchEvent')]
            .join(' ');
    )")
                  .asString(),
              "true 7 1 7 20003 1 ScriptProbe ");
}

TEST_F(BuffsFromScriptsTest, AHolderWithAGraphMachineRaisesItsBuffEventsInTheGraphs) {
    Define(20001, "Burn");
    attrs[{20001, "duration"}] = 1000;
    Quorvel::Enemy::Live* enemy = SpawnBuffed();
    ASSERT_NE(enemy, nullptr);
    RecordEvents(*enemy);
    // The event units listen for the buff's name behind AddBuff_ or EndBuff_. Each is wired to its
    // own Log unit, so the order of the log lines gives the order of the events.
    std::unique_ptr<Platform::Graph::GraphAsset> graph =
        Platform::Graph::GraphAsset::Read("BuffFlow", R"({ "units": [
          { "id": "added", "unit": "OnCustomEvent", "name": "AddBuff_Burn" },
          { "id": "ended", "unit": "OnCustomEvent", "name": "EndBuff_Burn" },
          { "id": "logAdded", "unit": "Log", "prefix": "graph: ", "inputs": { "message": "on" } },
          { "id": "logEnded", "unit": "Log", "prefix": "graph: ", "inputs": { "message": "off" } }
        ], "flow": [ ["added.trigger", "logAdded.enter"], ["ended.trigger", "logEnded.enter"] ] })",
                                          "BuffFlow", registry);
    // The machine gets a plain pointer, so the graph stays owned by this test and has to live as
    // long as the machine uses it.
    auto* machine = enemy->entity().AddComponent<Platform::Graph::GraphMachine>(
        [&](Platform::Graph::GraphMachine& m) { m.graph = graph.get(); });
    enemy->buffTarget->flow = machine;
    // The tick comes before the capture starts, so the capture holds only what the two buff calls
    // below cause.
    Tick();
    Platform::LogCapture log;
    enemy->buffTarget->AddBuff(20001);
    enemy->buffTarget->EndBuff("Burn");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"graph: on", "graph: off"}));
    EXPECT_TRUE(events.empty()) << "with a flow the hub hears nothing";
}

}  // namespace
}  // namespace BattleTest
