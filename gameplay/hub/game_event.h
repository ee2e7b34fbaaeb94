#pragma once

#include <glm/vec3.hpp>

#include "common/event/event.h"
#include "platform/core/ref.h"

namespace Quorvel::Enemy {
class Base;
class Live;
}  // namespace Quorvel::Enemy

namespace Quorvel {

// The battle's events, one set per hub. One-argument events also fire per-key sub-events
// (the listeners of the key run before the general ones). The script layer may listen to and
// raise every one of them.
class GameEvent {
  public:
    // The minute counted (minute timer, SetMinute, AddMinute, SubMinute).
    Common::Event::Event<int> MinuteAlert;
    // The second counted (second timer).
    Common::Event::Event<int> SecondAlert;
    // An item picked up: its item id and where it lay.
    Common::Event::Event<int, glm::vec3> PlayerGetItem;
    // An enemy died (not raised by a quiet removal).
    Common::Event::Event<Platform::Ref<Enemy::Base>> EnemyDead;
    // An enemy started a life.
    Common::Event::Event<Platform::Ref<Enemy::Base>> EnemySpawn;
    // An active skill was cast / ended (skill id).
    Common::Event::Event<int> ActiveSkill;
    Common::Event::Event<int> ActiveSkillOver;
    // An enemy carrying a region tag died (always 7, the enemy).
    Common::Event::Event<int, Platform::Ref<Enemy::Live>> DeadInRegion;
    // The hero moved another unit of distance.
    Common::Event::Event<> PlayerMovePerUnit;
    // A special mechanism was gained / lost (special id); the hub records gains.
    Common::Event::Event<int> GetSp;
    Common::Event::Event<int> RemoveSp;
    Common::Event::Event<> PlayerStartMove;
    Common::Event::Event<> PlayerStopMove;
    Common::Event::Event<> PlayerStop1Sec;
    // Every hit on an enemy, after resistance and vulnerability, in this order: CauseDamage
    // (damage), ElementDamage (element, damage), SkillDamage (skill id, damage; only for a
    // skill id other than 0), RoleDamage (Env::roleId, damage).
    Common::Event::Event<int> CauseDamage;
    Common::Event::Event<int, int> ElementDamage;
    Common::Event::Event<int, int> SkillDamage;
    Common::Event::Event<int, int> RoleDamage;
    // An emitter sent into its cool-down / a cool-down shortened (emitter id, whole seconds).
    Common::Event::Event<int, int> ReduceEmitterEnterCD;
    Common::Event::Event<int, int> ReduceEmitterCd;
    // A special's count reported (special id, count).
    Common::Event::Event<int, int> SpKeyCount;
};

}  // namespace Quorvel
