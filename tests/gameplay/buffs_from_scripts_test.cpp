#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buff_world.h"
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
    Platform::Value Eval(const std::string& text) { return env().Eval(text, "bundle.js"); }
    template <class T>
    void Expose(const std::string& name, T& object) {
        Platform::Js::ScriptFunction::FromValue(Eval("(v) => { globalThis['" + name + "'] = v; }"))
            .As<void(T&)>()(object);
    }
};

TEST_F(BuffsFromScriptsTest, ABundleDefinesBuffsAndDrivesAnEnemysHolder) {
    attrs[{20001, "duration"}] = 1000;
    attrs[{20001, "layer"}] = 2;
    Eval(R"(
        const BuffData = native.Quorvel.Data.BuffData;
        const definition = new BuffData.Data();
        definition.buffName = 'Burn';
        definition.types = [1];
        BuffData.cfgs.Set(20001, definition);
    )");
    ASSERT_NE(Quorvel::Data::BuffData::Find(20001), nullptr);
    EXPECT_EQ(Quorvel::Data::BuffData::Find(20001)->types, std::vector<int>{1});
    Quorvel::Enemy::Live* enemy = SpawnBuffed();
    ASSERT_NE(enemy, nullptr);
    Expose("enemy", *enemy);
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
    for (int id : {20001, 20003}) {
        attrs[{id, "duration"}] = 1000;
    }
    Quorvel::Enemy::Live* enemy = SpawnBuffed();
    ASSERT_NE(enemy, nullptr);
    Expose("enemy", *enemy);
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

TEST_F(BuffsFromScriptsTest, AHolderWithAGraphMachineRaisesItsBuffEventsInTheGraphs) {
    Define(20001, "Burn");
    attrs[{20001, "duration"}] = 1000;
    Quorvel::Enemy::Live* enemy = SpawnBuffed();
    ASSERT_NE(enemy, nullptr);
    RecordEvents(*enemy);
    std::unique_ptr<Platform::Graph::GraphAsset> graph =
        Platform::Graph::GraphAsset::Read("BuffFlow", R"({ "units": [
          { "id": "added", "unit": "OnCustomEvent", "name": "AddBuff_Burn" },
          { "id": "ended", "unit": "OnCustomEvent", "name": "EndBuff_Burn" },
          { "id": "logAdded", "unit": "Log", "prefix": "graph: ", "inputs": { "message": "on" } },
          { "id": "logEnded", "unit": "Log", "prefix": "graph: ", "inputs": { "message": "off" } }
        ], "flow": [ ["added.trigger", "logAdded.enter"], ["ended.trigger", "logEnded.enter"] ] })",
                                          "BuffFlow", registry);
    auto* machine = enemy->entity().AddComponent<Platform::Graph::GraphMachine>(
        [&](Platform::Graph::GraphMachine& m) { m.graph = graph.get(); });
    enemy->buffTarget->flow = machine;
    Tick();
    Platform::LogCapture log;
    enemy->buffTarget->AddBuff(20001);
    enemy->buffTarget->EndBuff("Burn");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"graph: on", "graph: off"}));
    EXPECT_TRUE(events.empty()) << "with a flow the hub hears nothing";
}

}  // namespace
}  // namespace BattleTest
