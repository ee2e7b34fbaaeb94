#include <gtest/gtest.h>

#include <string>

#include "buff_world.h"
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

}  // namespace
}  // namespace BattleTest
