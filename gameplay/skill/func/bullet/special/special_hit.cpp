/*
 * Works out percent damage, deals hits, adds buffs and finds targets for the special components,
 * with no state of its own. Deal and AddBuff call into code that may destroy the objects involved,
 * so both take references beforehand and test them before going on. A missing buff holder counts
 * as holding no buffs.
 */
#include "gameplay/skill/func/bullet/special/special_hit.h"

#include "gameplay/buff/buff_data.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/live.h"
#include "gameplay/hub/env.h"
#include "gameplay/skill/bullet.h"
#include "platform/core/checked.h"

namespace Quorvel::Skill::Func::Bullet::Special {

bool SpecialHit::IsAlive(const ::Quorvel::Enemy::Live& enemy) {
    return !enemy.isDead() && !enemy.isDying();
}

int SpecialHit::PercentOfLife(float p, int maxHp, float damageScale) {
    // The cut before scaling changes the result: p 12.5, maxHp 99 and damageScale 3 give 12.375,
    // cut to 12, then 36, where a single cut at the end would give 37.
    int amount = Platform::TruncateToInt(p / 100.0f * static_cast<float>(maxHp));
    return Platform::TruncateToInt(static_cast<float>(amount) * damageScale);
}

float SpecialHit::PercentOr(const TypeMap& map, int type, float fallback) {
    float p = 0;
    // A stored 0 counts as not set, so an entry cannot switch a type off while the fallback is not
    // 0.
    if (map.TryGetValue(type, p) && p != 0) {
        return p;
    }
    return fallback;
}

void SpecialHit::Deal(Skill::Bullet& bullet, ::Quorvel::Enemy::Live& enemy, int value) {
    ::Quorvel::Enemy::Live::DamageData data{value, bullet.elementType, bullet.skillId(),
                                            bullet.id()};
    // Must be taken before GetDamage, because `enemy` itself may no longer be valid afterwards.
    Platform::Ref<::Quorvel::Enemy::Live> target(&enemy);
    enemy.GetDamage(data);
    // A death listener may have destroyed the enemy's object.
    if (::Quorvel::Enemy::Live* live = target.get()) {
        live->ShowDamage(data.val, bullet.elementType, false);
    }
}

void SpecialHit::AddToHit(const Platform::Ref<Skill::Bullet>& bullet, int value) {
    if (Skill::Bullet* owner = bullet.get()) {
        // WrapAdd stands in for a plain +, whose signed overflow would be undefined.
        owner->hitData.damage = Platform::WrapAdd(owner->hitData.damage, value);
    }
}

std::string SpecialHit::BuffName(int buffId) {
    const Data::BuffData::Data* definition = Data::BuffData::Find(buffId);
    return definition ? definition->buffName : std::string();
}

bool SpecialHit::HasBuff(const ::Quorvel::Enemy::Live& enemy, const std::string& buffName) {
    const Buff::BuffTarget* holder = enemy.buffTarget.get();
    return holder && holder->HasBuff(buffName);
}

bool SpecialHit::HasAnyBuff(const ::Quorvel::Enemy::Live& enemy,
                            const std::vector<std::string>& buffNames) {
    const Buff::BuffTarget* holder = enemy.buffTarget.get();
    return holder && holder->HasBuff(buffNames);
}

bool SpecialHit::AddBuff(Skill::Bullet& bullet, ::Quorvel::Enemy::Live& enemy, int buffId) {
    Buff::BuffTarget* holder = enemy.buffTarget.get();
    if (!holder) {
        return false;
    }
    Platform::Ref<Skill::Bullet> owner(&bullet);
    Platform::Ref<::Quorvel::Enemy::Live> target(&enemy);
    holder->AddBuff(buffId);
    // Adding the buff may have destroyed either side; the event needs both, so it is skipped when
    // one is gone.
    if (owner && target) {
        FireAddBuff(*owner, *target, buffId);
    }
    // True means the holder was there and was given the buff, even when the event was skipped.
    return true;
}

void SpecialHit::FireAddBuff(Skill::Bullet& bullet, ::Quorvel::Enemy::Live& enemy, int buffId) {
    // Tested here as well, since callers can come straight to this method and a holder can go away
    // during AddBuff.
    if (enemy.buffTarget) {
        bullet.addBuffEvents.Trigger(buffId, enemy.buffTarget);
    }
}

Platform::Ref<Buff::BuffTarget> SpecialHit::HeroBuffs() {
    Env* hub = Env::ins();
    // A missing hub or hero falls through as null and ends as an empty reference, so callers test
    // just the result.
    Platform::Entity* hero = hub ? hub->player.get() : nullptr;
    return Platform::Ref<Buff::BuffTarget>(hero ? hero->GetComponent<Buff::BuffTarget>() : nullptr);
}

::Quorvel::Enemy::Live* SpecialHit::TaggedEnemy(const Platform::Ref<Platform::Collider2D>& col) {
    Platform::Collider2D* collider = col.get();
    if (!collider || collider->entity().tag() != "Enemy") {
        return nullptr;
    }
    return collider->entity().GetComponent<::Quorvel::Enemy::Live>();
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
