#pragma once

#include "common/func/chance.h"
#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet {

// The component that hurts enemies: at each start reads "atk", "critChance" and "critMul"
// (percent) from the bullet's attributes; each contact with a living enemy rolls a critical
// hit, deals the damage through Live::GetDamage and adds it, before resistances, to the
// bullet's hit total.
class Damage : public Base {
  public:
    int atk = 0;
    Common::Func::Chance critChance;
    // Extra damage of a critical hit, percent.
    int critMul = 0;
    // Damage bonus, percent; 0 at every start, raised by other components.
    int percentAdd = 0;

    // The damage of one hit before the enemy's resistances: on a critical hit
    // atk x (critMul / 100 + 1) in single precision, cut; then x (percentAdd + 100) / 100 in
    // 32-bit integers; then x damageScale, cut.
    static int HitValue(int atk, int critMul, int percentAdd, float damageScale, bool isCrit);

    void OnBulletInit() override;
    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet
