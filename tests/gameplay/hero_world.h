#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle_world.h"
#include "common/animation/clip_player_by_name.h"
#include "common/func/keyboard_dir_controller.h"
#include "common/joystick/joystick.h"
#include "common/physics2d/collision_relays.h"
#include "gameplay/player/controller.h"
#include "gameplay/player/get_damage.h"
#include "gameplay/player/invincible.h"
#include "gameplay/player/move.h"
#include "platform/anim/animation_player.h"
#include "platform/assets/text_asset.h"
#include "platform/input/input_source.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/reflect/process_registry.h"
#include "script_host/env/js_manager.h"
#include "script_host/env/js_settings.h"
#include "script_host/tool/js_tool.h"

namespace BattleTest {

// The test battle with a hero as the demo builds one: body, collider and collision relay,
// invincibility with an avatar child, contact damage, movement with an animation of "idle" and
// "move", and the hub's controller over the direction keys and a joystick. A script environment
// is up and answers the hero's "moveSpeed" with `heroSpeed`; the damage reported is in
// `damages`.
class HeroWorld : public BattleWorld {
  protected:
    void SetUp() override {
        BattleWorld::SetUp();
        StartScripts();
        Platform::Entity* controls = world.CreateEntity("Controls");
        keys = controls->AddComponent<Common::Func::KeyboardDirController>();
        stick = controls->AddComponent<Joystick>();
        controller = controls->AddComponent<Quorvel::Player::Controller>(
            [this](Quorvel::Player::Controller& c) {
                c.keyDirCtrl = keys;
                c.joystickCtrl = stick;
            });
        env->controller = controller;

        player->setTag("Player");
        avatar = world.CreateEntity("Avatar", player);
        avatar->transform().setLocalScale(glm::vec3(2, 2, 1));
        animator = avatar->AddComponent<Platform::AnimationPlayer>();
        ani = avatar->AddComponent<Common::Animation::ClipPlayerByName>(
            [](Common::Animation::ClipPlayerByName& a) {
                for (const char* state : {"idle", "move"}) {
                    a.anis.push_back(
                        {state, std::make_shared<Platform::AnimationClip>(state, 1, true)});
                }
            });
        body = player->AddComponent<Platform::Rigidbody2D>();
        player->AddComponent<Platform::CircleCollider2D>();
        relay = player->AddComponent<Common::Physics2D::CollisionEnter>();
        invincible = player->AddComponent<Quorvel::Player::Invincible>(
            [this](Quorvel::Player::Invincible& i) { i.avatarObj = avatar; });
        damage = player->AddComponent<Quorvel::Player::GetDamage>();
        damage->OnDamage.Add([this](int points) { damages.push_back(points); });
        move = player->AddComponent<Quorvel::Player::Move>(
            [this](Quorvel::Player::Move& m) { m.ani = ani; });
    }

    void TearDown() override {
        if (Quorvel::JsTool* tool = Quorvel::JsTool::ins()) {
            tool->ResetCallbacks();
        }
        BattleWorld::TearDown();
    }

    // A script host with an empty bundle; the hero's speed comes from `heroSpeed`.
    void StartScripts() {
        // Environments install the wrappers of the process registry: scripts see the battle.
        Platform::Reflect::Generated::gameplay::RegisterGeneratedTypes(
            Platform::Reflect::ProcessRegistry());
        bundle = std::make_unique<Platform::TextAsset>("Bundle.js", "");
        scriptSettings.jsList.push_back({"Bundle.js", bundle.get()});
        scriptSettings.OnAfterLoad();
        scripts = world.CreateEntity("Scripts")->AddComponent<JsManager>(
            [this](JsManager& m) { m.JsSettings = &scriptSettings; });
        scripts->CreateJSEnv();
        Quorvel::JsTool::ins()->GetRoleAttr = [this](std::string name) {
            return name == "moveSpeed" ? heroSpeed : 0.0f;
        };
    }

    Platform::InputSource& input() { return world.GetSystem<Platform::InputSource>(); }

    float heroSpeed = 3;
    std::vector<int> damages;
    std::unique_ptr<Platform::TextAsset> bundle;
    JsSettings scriptSettings;
    JsManager* scripts = nullptr;
    Common::Func::KeyboardDirController* keys = nullptr;
    Joystick* stick = nullptr;
    Quorvel::Player::Controller* controller = nullptr;
    Platform::Entity* avatar = nullptr;
    Platform::AnimationPlayer* animator = nullptr;
    Common::Animation::ClipPlayerByName* ani = nullptr;
    Platform::Rigidbody2D* body = nullptr;
    Common::Physics2D::CollisionEnter* relay = nullptr;
    Quorvel::Player::Invincible* invincible = nullptr;
    Quorvel::Player::GetDamage* damage = nullptr;
    Quorvel::Player::Move* move = nullptr;
};

}  // namespace BattleTest
