/*
 * Turns the bullet's attributes into damage: a start loads them, and a contact passes them through
 * HitValue, hurts the enemy and records the outcome in the bullet's `hitData`. Components that ask
 * whether the contact hurt an enemy, such as RecoverByCross, have to run after this one.
 */
#include "gameplay/skill/func/bullet/damage.h"

#include "gameplay/enemy/live.h"
#include "gameplay/skill/bullet.h"
#include "platform/core/checked.h"

namespace Quorvel::Skill::Func::Bullet {

// For atk 50, critMul 50, percentAdd 20 and damageScale 1.5, a critical hit gives 1.5 x 50 = 75,
// then 75 x 120 / 100 = 90, then 135.
int Damage::HitValue(int atk, int critMul, int percentAdd, float damageScale, bool isCrit) {
    int a = atk;
    if (isCrit) {
        float scale = static_cast<float>(critMul) / 100.0f + 1.0f;
        a = Platform::TruncateToInt(scale * static_cast<float>(atk));
    }
    // Multiplying before dividing loses only the last fraction: 55 x 110 = 6050, which gives 60.
    int v = Platform::CheckedDiv(Platform::WrapMul(a, Platform::WrapAdd(percentAdd, 100)), 100);
    return Platform::TruncateToInt(damageScale * static_cast<float>(v));
}

void Damage::OnBulletInit() {
    Common::Func::MapCaches<std::string, float>* cache = attr();
    if (!cache) {
        return;
    }
    critMul = Platform::TruncateToInt(cache->GetVal("critMul"));
    critChance.val = cache->GetVal("critChance");
    atk = Platform::TruncateToInt(cache->GetVal("atk"));
    // Reset because a reused bullet would otherwise keep the bonus of its previous flight.
    percentAdd = 0;
}

void Damage::OnBulletTrigger(Platform::Collider2D&) {
    Skill::Bullet* owner = bullet.get();
    ::Quorvel::Enemy::Live* enemy = triggerEnemy();
    // An enemy already dead or dying takes no damage and adds nothing to the hit total.
    if (!owner || !enemy || enemy->hp() <= 0 || enemy->isDying()) {
        return;
    }
    bool isCrit = !critChance.skip();
    int v = HitValue(atk, critMul, percentAdd, owner->damageScale, isCrit);
    ::Quorvel::Enemy::Live::DamageData data{v, owner->elementType, owner->skillId(), owner->id()};
    enemy->GetDamage(data);
    enemy->ShowDamage(data.val, owner->elementType, isCrit);
    owner->hitData.damage = Platform::WrapAdd(owner->hitData.damage, v);
    owner->hitData.isCrit = isCrit;
}

}  // namespace Quorvel::Skill::Func::Bullet
