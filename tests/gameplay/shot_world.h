/*
 * Stands up a battle in which shots can be fired and steered from plain test data. The templates
 * are written as content and listed under short keys, and a script environment is created so that
 * the callbacks on the tool can be replaced by lambdas. Those lambdas answer from the fixture's
 * own maps, so a test shapes a shot by editing the maps or the model key before it fires. Setup
 * runs from the base world through assets and scripts to the search and the emitter. Teardown
 * drops the lambdas before the base world goes.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle_world.h"
#include "gameplay/enemy/collector.h"
#include "gameplay/enemy/searching.h"
#include "gameplay/hub/bullet_amount.h"
#include "gameplay/move/move_to_target.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/emitter.h"
#include "platform/assets/text_asset.h"
#include "script_host/env/js_manager.h"
#include "script_host/env/js_settings.h"
#include "script_host/tool/js_tool.h"

namespace ShotTest {

// A bullet that flies (MoveWithDirection), hurts (Damage) and relays its trigger contacts.
inline const char* kBoltTemplate = R"({ "object": {
  "name": "Bolt",
  "components": [
    { "type": "Platform::CircleCollider2D" },
    { "type": "Common::Physics2D::TriggerEnter" },
    { "type": "GamePlay::Func::MoveWithDirection", "fields": { "speed": 10 } },
    { "type": "Quorvel::Skill::Bullet",
      "fields": { "_id": 10101,
                  "bulletTriggers": { "tris": [ { "$ref": "Bolt",
                                                  "component": "Common::Physics2D::TriggerEnter" } ] } } },
    { "type": "Quorvel::Skill::Func::Bullet::Damage" } ] } })";
// A bullet without a mover, and an object without any bullet component.
inline const char* kMineTemplate = R"({ "object": {
  "name": "Mine",
  "components": [ { "type": "Quorvel::Skill::Bullet", "fields": { "_id": 10201 } },
                  { "type": "Quorvel::Skill::Func::Bullet::Damage" } ] } })";
inline const char* kInertTemplate = R"({ "object": { "name": "Inert" } })";

// The battle of BattleWorld with what a shot needs: a script environment (so the callback
// table exists) whose answers come from the maps below, the bullet templates "bolt", "mine"
// and "inert", a BulletAmount in the settings, the search and one emitter at the hero.
class ShotWorld : public BattleTest::BattleWorld {
  protected:
    void AddContent(std::vector<TestSupport::TempContent::Entry>& entries) override {
        content.Write("templates/bolt.json", kBoltTemplate);
        content.Write("templates/mine.json", kMineTemplate);
        content.Write("templates/inert.json", kInertTemplate);
        // The last string of each entry is the label that SetUp hands to Reference, so the two
        // must stay equal.
        entries.push_back({"Bolt", "template", "templates/bolt.json", {}, "", "bullet-bolt"});
        entries.push_back({"Mine", "template", "templates/mine.json", {}, "", "bullet-mine"});
        entries.push_back({"Inert", "template", "templates/inert.json", {}, "", "bullet-inert"});
    }

    void SetUp() override {
        BattleWorld::SetUp();
        // These short keys are what `model` holds: with "bolt" there, the emitter is told to use
        // the Bolt template.
        bulletList.assets.AddItem("bolt", Reference("bullet-bolt"));
        bulletList.assets.AddItem("mine", Reference("bullet-mine"));
        bulletList.assets.AddItem("inert", Reference("bullet-inert"));
        // Comes after the last AddItem. A derived fixture that adds more items calls it once more
        // for them.
        bulletList.assets.OnAfterLoad();
        // The list stays a member of the fixture; the resources only receive a reference to it.
        res->bullets = Platform::Ref<Common::Resource::AssetsReferenceCollector>(&bulletList);
        settings.objs.push_back({"bulletAmount", Platform::Ref<Platform::Object>(&amounts)});
        settings.OnAfterLoad();

        bundleText = std::make_unique<Platform::TextAsset>("Bundle", "");
        scripts.jsList.push_back(
            {"Bundle.js", Platform::Ref<Platform::TextAsset>(bundleText.get())});
        scripts.OnAfterLoad();
        manager = world.CreateEntity("Scripts")->AddComponent<JsManager>(
            [this](JsManager& m) { m.JsSettings = Platform::Ref<JsSettings>(&scripts); });
        // The environment has to exist before the tool is fetched, since the callback table comes
        // with it.
        manager->CreateJSEnv();
        tool = Quorvel::JsTool::ins();
        // A failed assertion leaves SetUp at once with `tool` null. GoogleTest then skips the test
        // body but still runs TearDown, which is why TearDown checks the pointer.
        ASSERT_NE(tool, nullptr);
        // Logs the question before looking it up, so a missing key is recorded too, for example
        // "emitter 10101 coolDown". The id does not select the answer: emitters share one map, and
        // an absent key reads as 0.
        tool->GetEmitterAttr = [this](int id, std::string key) {
            asked.push_back("emitter " + std::to_string(id) + " " + key);
            auto found = emitterAttrs.find(key);
            return found == emitterAttrs.end() ? 0.0f : found->second;
        };
        // Both ids are ignored and nothing is logged. A test that assigns a whole new map also
        // drops the default "atk", which then reads as 0.
        tool->GetFinalBulletAttr = [this](int, int, std::string key) {
            auto found = bulletAttrs.find(key);
            return found == bulletAttrs.end() ? 0.0f : found->second;
        };
        tool->GetEmitterBulletModel = [this](int) { return model; };
        tool->AddHp = [this](int num) { healed.push_back(num); };

        search = world.CreateEntity("Search")->AddComponent<Quorvel::Enemy::Searching>();
        env->searching = Platform::Ref<Quorvel::Enemy::Searching>(search);
        // Only added here. A test calls Init on it after filling the maps.
        gun = world.CreateEntity("Gun")->AddComponent<Quorvel::Skill::Emitter>();
    }

    void TearDown() override {
        if (tool) {
            // The lambdas capture this fixture, so they must be gone before it is destroyed.
            tool->ResetCallbacks();
        }
        BattleWorld::TearDown();
    }

    // Spawns an enemy of `id` standing at `pos` (its chaser off), whose hit collider leads
    // back to it as the demo's enemies do.
    Quorvel::Enemy::Live* SpawnTarget(int id, glm::vec2 pos) {
        Quorvel::Enemy::Live* enemy = Spawn(id, pos);
        if (!enemy) {
            return nullptr;
        }
        // A running chaser would carry the target away from `pos` while a test ticks.
        if (auto* chaser = enemy->entity().GetComponent<GamePlay::Func::MoveToTarget>()) {
            chaser->setEnabled(false);
        }
        enemy->entity().transform().setPosition(glm::vec3(pos, 0));
        if (enemy->colliderAvatar) {
            Platform::Entity& avatar = enemy->colliderAvatar->entity();
            // Adds the link back to the enemy only where the avatar has none, so an existing
            // collector is kept.
            if (!avatar.GetComponent<Quorvel::Enemy::Collector>()) {
                avatar.AddComponent<Quorvel::Enemy::Collector>(
                    [enemy](Quorvel::Enemy::Collector& c) {
                        c.enemy = Platform::Ref<Quorvel::Enemy::Live>(enemy);
                    });
            }
        }
        return enemy;
    }

    // The active bullets under objLayer.
    std::vector<Quorvel::Skill::Bullet*> ActiveBullets() const {
        std::vector<Quorvel::Skill::Bullet*> found;
        // Looks at direct children only and keeps their order. Inactive bullets and objects
        // without a Bullet component are passed over.
        for (Platform::Transform* child : objLayer->transform().children()) {
            auto* bullet = child->entity().GetComponent<Quorvel::Skill::Bullet>();
            if (bullet && child->entity().activeSelf()) {
                found.push_back(bullet);
            }
        }
        return found;
    }

    // The bullet id equals the `_id` of the Bolt template. Values are floats because the callback
    // returns float, which still holds an id of this size exactly.
    std::map<std::string, float> emitterAttrs = {
        {"coolDown", 1000}, {"bulletId", 10101}, {"num", 1}};
    std::map<std::string, float> bulletAttrs = {{"atk", 10}};
    std::optional<std::string> model = "bolt";
    std::vector<std::string> asked;
    std::vector<int> healed;

    Common::Resource::AssetsReferenceCollector bulletList;
    GamePlay::Setting::BulletAmount amounts;
    std::unique_ptr<Platform::TextAsset> bundleText;
    JsSettings scripts;
    JsManager* manager = nullptr;
    Quorvel::JsTool* tool = nullptr;
    Quorvel::Enemy::Searching* search = nullptr;
    Quorvel::Skill::Emitter* gun = nullptr;
};

}  // namespace ShotTest
