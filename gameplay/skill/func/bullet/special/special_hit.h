#pragma once

#include <string>
#include <vector>

#include "common/collections/serialized_map.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Skill {
class Bullet;
}
namespace Quorvel::Enemy {
class Live;
}
namespace Quorvel::Buff {
class BuffTarget;
}

namespace Quorvel::Skill::Func::Bullet::Special {

// Monster type (cfg::monsterType) to a percent.
using TypeMap = Common::Collections::SerializedMap<int, float>;

// The hit rules that the special damage, kill and buff components share. Main thread only.
class QUORVEL_HIDDEN SpecialHit {
  public:
    SpecialHit() = delete;

    // Neither dead (hit points at or below 0) nor dying.
    static bool IsAlive(const ::Quorvel::Enemy::Live& enemy);
    // The percent-of-life amount: p / 100 x maxHp in single precision, cut, then x
    // damageScale, cut again (every cut toward zero).
    static int PercentOfLife(float p, int maxHp, float damageScale);
    // The entry of `map` for `type` when it is there and not 0; else `fallback`.
    static float PercentOr(const TypeMap& map, int type, float fallback);
    // Deals `value` as the bullet's damage: Live::GetDamage with the bullet's element, its
    // emitter's skill id and its bullet id, then Live::ShowDamage with the value as GetDamage
    // left it, not critical. The hit's damage total is the caller's business.
    static void Deal(Skill::Bullet& bullet, ::Quorvel::Enemy::Live& enemy, int value);
    // Adds `value` to the hit's damage total of `bullet`, when it is still there.
    static void AddToHit(const Platform::Ref<Skill::Bullet>& bullet, int value);
    // The buffName of the definition of buff `buffId`; empty when it has none.
    static std::string BuffName(int buffId);
    // Whether `enemy`'s buff holder holds a buff named `buffName`; false without a holder.
    static bool HasBuff(const ::Quorvel::Enemy::Live& enemy, const std::string& buffName);
    // The same for any non-empty name of `buffNames`.
    static bool HasAnyBuff(const ::Quorvel::Enemy::Live& enemy,
                           const std::vector<std::string>& buffNames);
    // Adds buff `buffId` to `enemy`'s buff holder, then fires the bullet's add-buff event with
    // `buffId` and that holder. False, with nothing done, when the enemy has no holder.
    static bool AddBuff(Skill::Bullet& bullet, ::Quorvel::Enemy::Live& enemy, int buffId);
    // Fires the bullet's add-buff event for `enemy`'s holder (nothing without one).
    static void FireAddBuff(Skill::Bullet& bullet, ::Quorvel::Enemy::Live& enemy, int buffId);
    // The BuffTarget of the hero (on Env.player); nothing without a hub, a hero or a holder.
    static Platform::Ref<Buff::BuffTarget> HeroBuffs();
    // The Live on the object of a collider tagged "Enemy"; nothing for a missing collider,
    // another tag or an object without a Live.
    static ::Quorvel::Enemy::Live* TaggedEnemy(const Platform::Ref<Platform::Collider2D>& col);
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
