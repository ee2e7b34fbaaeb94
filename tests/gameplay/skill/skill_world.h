#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../battle_world.h"
#include "gameplay/skill/active/active_skill.h"
#include "platform/js/call.h"
#include "platform/js/wrap/bind_registry.h"
#include "platform/reflect/registry.h"
#include "reflect/gameplay/register.h"
#include "support/js_test_env.h"
#include "support/lasting_registry.h"

namespace BattleTest {

// Active-skill records of the skill tests: 11 with a 12999 ms cool-down and a 4500 ms duration,
// 12 with no duration, 13 with a 1 s cool-down and a 1 s duration.
inline const char* kActiveSkills = R"([
  { "id": 11, "name": "Long", "model": "active_long", "cooldown": 12999, "duration": 4500,
    "bulletlist": [], "ejectorlist": [] },
  { "id": 12, "name": "Instant", "model": "active_instant", "cooldown": 2000, "duration": 0,
    "bulletlist": [], "ejectorlist": [] },
  { "id": 13, "name": "Short", "model": "active_short", "cooldown": 1000, "duration": 1000,
    "bulletlist": [], "ejectorlist": [] }
])";

// A script environment with the gameplay wrappers bound, as a bundle sees the battle.
class SkillScript : public TestSupport::JsTest {
  public:
    void SetUp() override {
        JsTest::SetUp();
        Platform::Js::BindRegistry(
            *env, TestSupport::LastingRegistry<
                      &Platform::Reflect::Generated::gameplay::RegisterGeneratedTypes>());
    }
    void TearDown() override { env.reset(); }
    void TestBody() override {}
    using JsTest::Eval;

    // Makes `object` the script global `name` (its wrapper).
    template <class T>
    void Expose(const std::string& name, T& object) {
        EvalFunction("(v) => { globalThis['" + name + "'] = v; }").As<void(T&)>()(object);
    }
};

// The test battle with the records above and the hub's active skill, whose two countdowns
// live on the object "Skills".
class SkillWorld : public BattleWorld {
  protected:
    SkillWorld() { tableOverrides["cfg_activeskill"] = kActiveSkills; }

    void SetUp() override {
        BattleWorld::SetUp();
        Platform::Entity* skills = world.CreateEntity("Skills");
        cd = skills->AddComponent<Quorvel::Skill::SkillCd>();
        during = skills->AddComponent<Quorvel::Skill::SkillDuring>();
        skill = std::make_shared<Quorvel::Skill::ActiveSkill>();
        skill->skillCd = Platform::Ref<Quorvel::Skill::SkillCd>(cd);
        skill->skillDuring = Platform::Ref<Quorvel::Skill::SkillDuring>(during);
        env->activeSkill = skill;
    }

    Quorvel::Skill::SkillCd* cd = nullptr;
    Quorvel::Skill::SkillDuring* during = nullptr;
    std::shared_ptr<Quorvel::Skill::ActiveSkill> skill;
};

}  // namespace BattleTest
