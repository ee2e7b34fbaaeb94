#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle_world.h"
#include "gameplay/buff/buff.h"
#include "gameplay/buff/buff_data.h"
#include "gameplay/buff/buff_perform.h"
#include "gameplay/buff/buff_reaction.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/processors/event_processor.h"
#include "platform/assets/text_asset.h"
#include "platform/reflect/process_registry.h"
#include "script_host/env/js_manager.h"
#include "script_host/env/js_settings.h"
#include "script_host/tool/js_tool.h"

namespace BattleTest {

// The test enemy with a buff holder: anchors Head and Body, and a hit collider.
inline const char* kBuffEnemyTemplate = R"({ "object": {
  "name": "Plain", "layer": 8,
  "components": [
    { "type": "Platform::Rigidbody2D" },
    { "type": "Platform::CircleCollider2D" },
    { "type": "Common::Event::EventTarget" },
    { "type": "GamePlay::Func::AvatarPos",
      "fields": { "pos": { "list": [ { "key": 0, "val": { "$ref": "Plain/Head" } },
                                     { "key": 1, "val": { "$ref": "Plain/Body" } } ] } } },
    { "type": "GamePlay::Func::MoveToTarget" },
    { "type": "Quorvel::Buff::BuffTarget",
      "fields": { "eventTarget": { "$ref": "Plain", "component": "Common::Event::EventTarget" },
                  "avatarPos": { "$ref": "Plain", "component": "GamePlay::Func::AvatarPos" } } },
    { "type": "Quorvel::Enemy::Sprite",
      "fields": { "colliderAvatar": { "$ref": "Plain/Avatar",
                                      "component": "Platform::CircleCollider2D" },
                  "transformAvatar": { "$ref": "Plain/Avatar" } } }
  ],
  "children": [ { "name": "Avatar", "layer": 9,
                  "components": [ { "type": "Platform::CircleCollider2D" } ] },
                { "name": "Head" }, { "name": "Body" } ] } })";

// Lists the three buff settings assets in `settings` under their names, each loaded empty
// (a test fills and reloads them).
inline void AddBuffSettings(Common::Func::ObjectCollectorAsset& settings,
                            Quorvel::Buff::BuffReaction& reaction,
                            Quorvel::Buff::BuffPerform& perform,
                            Quorvel::Enemy::EnemyEventProcessor& processor) {
    reaction.setName("buffReaction");
    perform.setName("buffPerform");
    processor.setName("enemyEvent");
    reaction.OnAfterLoad();
    processor.OnAfterLoad();
    settings.objs.push_back({"buffReaction", Platform::Ref<Platform::Object>(&reaction)});
    settings.objs.push_back({"buffPerform", Platform::Ref<Platform::Object>(&perform)});
    settings.objs.push_back({"enemyEvent", Platform::Ref<Platform::Object>(&processor)});
    settings.OnAfterLoad();
}

// A battle whose enemies carry buffs, with the three buff settings assets in the settings
// lookup (empty until a test fills and reloads them) and a script environment whose buff
// attributes and reports are answered and recorded here.
class BuffWorld : public BattleWorld {
  protected:
    void SetUp() override {
        BattleWorld::SetUp();
        content.Write("templates/enemy.json", kBuffEnemyTemplate);
        Quorvel::Data::BuffData::cfgs.clear();
        AddBuffSettings(settings, reaction, perform, processor);
        StartScripts();
    }

    void TearDown() override {
        if (Quorvel::JsTool* tool = Quorvel::JsTool::ins()) {
            tool->ResetCallbacks();
        }
        if (manager) {
            manager->Dispose();
        }
        Quorvel::Data::BuffData::cfgs.clear();
        reaction = {};
        processor = {};
        reaction.setName("buffReaction");
        processor.setName("enemyEvent");
        reaction.OnAfterLoad();
        processor.OnAfterLoad();
        BattleWorld::TearDown();
    }

    // A script environment whose JsTool answers buff attributes from `attrs` and records the
    // buff reports in `reports`.
    void StartScripts() {
        // Environments install the wrappers of the process registry: scripts see the battle.
        Platform::Reflect::Generated::gameplay::RegisterGeneratedTypes(
            Platform::Reflect::ProcessRegistry());
        bundle = std::make_unique<Platform::TextAsset>("Bundle.js", "");
        jsSettings.jsList.push_back({"Bundle.js", bundle.get()});
        jsSettings.OnAfterLoad();
        manager = world.CreateEntity("Scripts")->AddComponent<JsManager>(
            [this](JsManager& m) { m.JsSettings = &jsSettings; });
        manager->CreateJSEnv();
        Quorvel::JsTool* tool = Quorvel::JsTool::ins();
        ASSERT_NE(tool, nullptr);
        tool->GetBuffAttr = [this](int id, std::string key) {
            ++attrReads[{id, key}];
            auto found = attrs.find({id, key});
            return found == attrs.end() ? 0.0f : found->second;
        };
        tool->AddBuffEffect = [this](int id, int overlay) {
            reports.push_back("effect " + std::to_string(id) + " " + std::to_string(overlay));
        };
        tool->BuffRefresh = [this](int id) { reports.push_back("refresh " + std::to_string(id)); };
        tool->RemoveBuffEffect = [this](int id) {
            reports.push_back("remove " + std::to_string(id));
        };
    }

    // Defines buff `id` named `name` with the class types `types`.
    void Define(int id, const std::string& name, std::vector<int> types = {}) {
        Quorvel::Data::BuffData::Data data;
        data.buffName = name;
        data.types = std::move(types);
        Quorvel::Data::BuffData::cfgs.Set(id, data);
    }

    // A living enemy of monster 1 (hp 40) at `pos`, with its holder.
    Quorvel::Enemy::Live* SpawnBuffed(glm::vec2 pos = glm::vec2(3, 0)) {
        Quorvel::Enemy::Live* enemy = Spawn(1, pos);
        EXPECT_NE(enemy, nullptr);
        EXPECT_TRUE(enemy && enemy->buffTarget);
        return enemy;
    }

    // Records the events raised on `enemy`'s hub, by name, in `events` and in `reports`.
    void RecordEvents(Quorvel::Enemy::Live& enemy) {
        enemy.eventTarget->evt.AddListener([this](std::string name, Platform::Value) {
            events.push_back(name);
            reports.push_back("event " + name);
        });
    }

    // Ticks frames of one fixed step each until `seconds` of game time have passed.
    void TickSeconds(float seconds) { Tick(static_cast<int>(seconds / 0.02f + 0.5f)); }

    Quorvel::Buff::BuffReaction reaction;
    Quorvel::Buff::BuffPerform perform;
    Quorvel::Enemy::EnemyEventProcessor processor;
    JsSettings jsSettings;
    std::unique_ptr<Platform::TextAsset> bundle;
    JsManager* manager = nullptr;
    std::map<std::pair<int, std::string>, float> attrs;
    std::map<std::pair<int, std::string>, int> attrReads;
    std::vector<std::string> reports;
    std::vector<std::string> events;
};

}  // namespace BattleTest
