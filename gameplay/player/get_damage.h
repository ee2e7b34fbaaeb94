#pragma once

#include "common/physics2d/collision_relays.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/physics/collision2d.h"

namespace Quorvel {
class Env;
}
namespace Quorvel::Enemy {
class Base;
}
namespace Quorvel::Buff {
class BuffTarget;
}

namespace Quorvel::Player {

// Contact damage to the hero: an enemy touching the hero deals its attack, reported through
// OnDamage to the script layer, which owns the hero's hit points. After every contact the hero
// is safe for `hurtInterval` seconds of game time (its collision relay is off meanwhile), and
// stays so past it while an invincibility is held. Needs its collision relay on its object.
class GetDamage : public Platform::Component {
  public:
    using EventOnDamage = Platform::Delegate<void(int)>;

    // Damage dealt to the hero, hit points; set by the script layer.
    EventOnDamage OnDamage;
    // The factor enemy bullets apply to their damage on the hero.
    float bulletHarmReduce = 1;
    // The hero's buff holder, found on its object when created; nothing without one.
    Platform::Ref<Buff::BuffTarget> buffTarget;
    // The hero's collision relay, found when created.
    Platform::Ref<Common::Physics2D::CollisionEnter> colEnter;
    // The last object hit that carries an enemy, or none.
    Platform::Ref<Enemy::Base> enmey;
    Platform::Ref<Env> env;
    // The safe interval after a contact, seconds of game time.
    float hurtInterval = 0.5f;
    // Kept for the script layer.
    float lastHurtSecond = 0;
    // The safe interval is running.
    bool isDamageSafe = false;

    // Adds the hit flash (buff 20006, 0.15 s) to `buffTarget`, then reports `damage` hit points
    // through OnDamage, when it is set. Enemy bullets and graph units call it too.
    void GetSpecialDamage(int damage);

    void OnCreate() override;
    // Subscribes to the relay / unsubscribes.
    void OnEnable() override;
    void OnDisable() override;
    // Forgets OnDamage.
    void OnDestroy() override;

  private:
    void OnContact(const Platform::Collision2D& collision);
    void EndSafeInterval();

    Platform::Function<void(const Platform::Collision2D&)> onContact_;
};

}  // namespace Quorvel::Player
