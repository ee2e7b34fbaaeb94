#pragma once

#include <string>
#include <utility>

#include "platform/core/guarded.h"

namespace Platform {
class Collider2D;
}
namespace Common::Event {
class EventTargetCollector;
}
namespace Quorvel {
class Env;
}

namespace Quorvel::Skill::Func::Bullet::Special {

// The tags of the hero's and the enemies' colliders.
inline constexpr const char* kPlayerTag = "Player";
inline constexpr const char* kEnemyTag = "Enemy";

using Platform::Guarded;

// Whether the collector names an event target or a graph host that still exists.
bool HasEventHost(const Common::Event::EventTargetCollector& collector);
// Fires `name` with no argument on the collector's event target when it has one, else raises
// the graph custom event `name` with no arguments on its graph host. False when it names
// neither. `name` is copied, so a listener may destroy its owner.
bool FireNamedEvent(const Common::Event::EventTargetCollector& collector, std::string name);
// Raises the graph custom event `name`, with no arguments, on the hero's scene object
// (`env->player`). A missing hub or hero is logged.
void RaisePlayerGraphEvent(const Env* env, std::string name);
// Whether the collider exists and its scene object carries `tag`.
bool HasTag(const Platform::Collider2D* collider, const char* tag);

}  // namespace Quorvel::Skill::Func::Bullet::Special
