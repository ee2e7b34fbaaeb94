/*
 * Runs a pooled bullet's life and computes its damage for a graph. OnCreate stores the graph's
 * object, Init opens a life, and Recover closes it and returns the entity to the pool. In between,
 * the rolled damage calls end in DamageCritMod, which computes a value from the cached attributes
 * and passes it through Hit to ShownHit.
 */
#include "gameplay/skill/graph/graph_bullet.h"

#include "common/object_pool/pool_extensions.h"
#include "common/utils/randomness.h"
#include "gameplay/enemy/live.h"
#include "gameplay/skill/emitter.h"
#include "gameplay/skill/graph/shown_hit.h"
#include "platform/core/checked.h"

namespace Quorvel::SkillGraph {

void Bullet::OnCreate() {
    IBullet::OnCreate();
    Platform::Graph::GraphMachine* machine = flow.get();
    flowGo = Platform::Ref<Platform::Entity>(machine ? &machine->entity() : nullptr);
}

int Bullet::atk() {
    return Platform::TruncateToInt(attr.GetVal("atk"));
}

float Bullet::critChance() {
    return attr.GetVal("critChance");
}

int Bullet::critMul() {
    return Platform::TruncateToInt(attr.GetVal("critMul"));
}

void Bullet::Raise(const char* eventName) {
    if (Platform::Entity* target = flowGo.get()) {
        Platform::Graph::GraphMachine::Trigger(target, eventName, {});
    }
}

void Bullet::Init(Skill::Emitter* owner) {
    emitter = Platform::Ref<Skill::Emitter>(owner);
    inLife_ = true;
    // Cleared before the event, so a graph that reads attributes in "OnBulletInit" doesn't get
    // values cached in the previous life.
    attr.Clear();
    Raise("OnBulletInit");
    OnInit();
}

void Bullet::Recover() {
    // A second Recover in one life (two graph branches ending the bullet) would raise the end
    // twice and hand the object to its pool twice.
    if (!inLife_) {
        return;
    }
    // Lowered before the event, so a graph that calls Recover again while handling
    // "OnBulletRecover" is stopped by the test above.
    inLife_ = false;
    Raise("OnBulletRecover");
    OnRecover();
    Common::ObjectPool::PoolExtensions::PoolRecover(&entity());
    // Dropped last: damage dealt while the end event or OnRecover runs still needs the emitter.
    emitter = Platform::Ref<Skill::Emitter>();
}

float Bullet::GetAttr(const std::string& attrName) {
    return attr.GetVal(attrName);
}

// Fractions are cut twice, first after the critical scale and then after damageScale. With atk 33,
// critMul 50 and damageScale 1.5, a critical hit gives 49.5, cut to 49, then 73.5, cut to 73; a
// single cut at the end would give 74.
int Bullet::GetDamageCritMod(float critAdd, bool& isCriti) {
    isCriti = Common::Utils::Chance(critChance() + critAdd);
    int b = atk();
    if (isCriti) {
        float scale = static_cast<float>(critMul()) / 100.0f + 1.0f;
        b = Platform::TruncateToInt(scale * static_cast<float>(atk()));
    }
    return Platform::TruncateToInt(damageScale * static_cast<float>(b));
}

int Bullet::GetDamage(bool& isCriti) {
    return GetDamageCritMod(0, isCriti);
}

void Bullet::Hit(Enemy::Live* enemy, int value, bool isCrit) {
    if (enemy) {
        ShownHit(*enemy, value, elementType, isCrit, skillId(), id());
    }
}

void Bullet::Damage(Enemy::Live* enemy) {
    DamageEx(enemy);
}

bool Bullet::DamageEx(Enemy::Live* enemy) {
    return DamageCritMod(enemy, 0);
}

bool Bullet::DamageCritMod(Enemy::Live* enemy, float critAdd) {
    if (!emitter) {
        return false;
    }
    bool isCrit = false;
    int value = GetDamageCritMod(critAdd, isCrit);
    Hit(enemy, value, isCrit);
    return isCrit;
}

void Bullet::ExtraDamage(Enemy::Live* enemy, int damage, bool isCrit) {
    if (emitter) {
        Hit(enemy, damage, isCrit);
    }
}

void Bullet::EasyDamage(Enemy::Live* enemy, int damage) {
    Hit(enemy, damage, false);
}

}  // namespace Quorvel::SkillGraph
