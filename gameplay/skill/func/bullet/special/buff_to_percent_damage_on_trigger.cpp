/*
 * Works in two stages: the touch checks the enemy, places the visual and settles the percent; a
 * static coroutine then waits, checks bullet and enemy again, ends the buff and deals the damage.
 * Nothing is stored in the component between the stages, so hits whose waits overlap each carry
 * their own values.
 */
#include "gameplay/skill/func/bullet/special/buff_to_percent_damage_on_trigger.h"

#include "common/object_pool/pool_extensions.h"
#include "common/utils/waits.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/live.h"
#include "gameplay/hub/env.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void BuffToPercentDamageOnTrigger::OnCreate() {
    Base::OnCreate();
    if (Env* hub = env.get()) {
        objLayer = hub->objLayer;
    }
}

void BuffToPercentDamageOnTrigger::OnBulletTrigger(Platform::Collider2D&) {
    Skill::Bullet* owner = bullet.get();
    ::Quorvel::Enemy::Live* enemy = triggerEnemy();
    if (!owner || !enemy || !SpecialHit::IsAlive(*enemy) ||
        !SpecialHit::HasBuff(*enemy, buffName)) {
        return;
    }
    // Shown at once, whatever the delay; it stays even if the later checks drop the damage.
    PlaceVisual(*enemy);
    // The map's entry wins even when it is 0.
    float p = 0;
    if (!map.TryGetValue(enemy->type(), p)) {
        p = percent;
    }
    DamageLater(Platform::Ref<Platform::Component>(this), bullet,
                Platform::Ref<::Quorvel::Enemy::Live>(enemy), enemy->life(), buffName, p, delay);
}

void BuffToPercentDamageOnTrigger::PlaceVisual(const ::Quorvel::Enemy::Live& enemy) {
    Platform::Entity* tmpl = asset.get();
    if (!tmpl) {
        return;
    }
    Platform::Entity* fx = Common::ObjectPool::PoolExtensions::CreateFromPool(tmpl, -1);
    if (!fx) {
        return;
    }
    if (Platform::Entity* parent = objLayer.get()) {
        fx->transform().SetParent(&parent->transform(), false);
    }
    // Only x and y come from the enemy and z stays the visual's own: an avatar at (3, 2, 0) and a
    // visual at z = -5 give (3, 2, -5).
    glm::vec3 at = fx->transform().position();
    glm::vec3 avatar = enemy.colliderAvatar ? enemy.colliderAvatar->transform().position()
                                            : enemy.transform().position();
    fx->transform().setPosition(glm::vec3(avatar.x, avatar.y, at.z));
}

Platform::Task<void> BuffToPercentDamageOnTrigger::DamageLater(
    Platform::Ref<Platform::Component> host, Platform::Ref<Skill::Bullet> bullet,
    Platform::Ref<::Quorvel::Enemy::Live> enemy, uint64_t life, std::string buffName, float p,
    float delay) {
    if (delay > 0) {
        co_await Common::Utils::UnScaledDelay(host.get(), delay);
    }
    ::Quorvel::Enemy::Live* live = enemy.get();
    // The life number is compared as well, because the ref alone would still resolve when the same
    // enemy object has started a new life.
    if (!bullet || !live || live->life() != life || !SpecialHit::IsAlive(*live)) {
        co_return;
    }
    if (Buff::BuffTarget* holder = live->buffTarget.get()) {
        holder->EndBuff(buffName);
    }
    // The buff's end may have run listeners that removed either of them.
    Skill::Bullet* owner = bullet.get();
    live = enemy.get();
    if (!owner || !live) {
        co_return;
    }
    // maxHp and damageScale are read here, after the wait and the buff's end, while p was settled
    // at the hit.
    int value = SpecialHit::PercentOfLife(p, live->maxHp, owner->damageScale);
    SpecialHit::Deal(*owner, *live, value);
    SpecialHit::AddToHit(bullet, value);
    SpecialStats::ins().Note(SpecialFamily::Damage);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
