/*
 * Runs a pooled bullet through repeated lives: Init prepares one, trigger contacts act during it,
 * and Recover ends it and returns the object to the pool. Each contact resets hitData before the
 * OnTrigger hooks run, and life steal then reads the damage they left there. The emitter marks a
 * usable bullet: Init sets it, FinishRecover clears it, and contacts without it are ignored.
 */
#include "gameplay/skill/bullet.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "common/object_pool/pool_extensions.h"
#include "gameplay/enemy/collector.h"
#include "gameplay/enemy/live.h"
#include "gameplay/hub/env.h"
#include "gameplay/skill/emitter.h"
#include "platform/core/checked.h"
#include "platform/core/log.h"
#include "platform/tasks/when_all.h"
#include "script_host/tool/js_tool.h"

namespace Quorvel::Skill {

void Bullet::HitData::Init() {
    damage = 0;
    isCrit = false;
    triggerObj = nullptr;
    _triggerEnemy = nullptr;
}

::Quorvel::Enemy::Live* Bullet::HitData::triggerEnemy() {
    // Only a found enemy is cached; a collider without one is looked up again on each call.
    if (!_triggerEnemy) {
        Platform::Collider2D* touched = triggerObj.get();
        auto* collector =
            touched ? touched->entity().GetComponent<::Quorvel::Enemy::Collector>() : nullptr;
        _triggerEnemy = collector ? collector->enemy : Platform::Ref<::Quorvel::Enemy::Live>();
    }
    return _triggerEnemy.get();
}

void Bullet::OnCreate() {
    IBullet::OnCreate();
    // Kept in a member so that OnDestroy can remove the same handler.
    onTrigger_ =
        Platform::Function<void(Platform::Collider2D&)>::Bind(this, &Bullet::OnBulletTrigger);
    bulletTriggers.Add(onTrigger_);
}

void Bullet::OnDestroy() {
    bulletTriggers.Remove(onTrigger_);
    OnTrigger.Clear();
    IBullet::OnDestroy();
}

void Bullet::Init(Emitter* starter) {
    emitter = Platform::Ref<Emitter>(starter);
    attr.Clear();
    isRecovering = false;
    ProcessSpecials();
    // Read after the cache was cleared and the mechanisms ran, so attribute changes they make
    // count.
    atkBlood = attr.GetVal("atkBlood") / 100;
    OnInit.Invoke();
}

void Bullet::ProcessSpecials() {
    Platform::Ref<Env> env(Env::ins());
    // By index, reading the list again before each step: applying a record may change it.
    for (size_t i = 0; env; ++i) {
        const std::vector<int>* listed = env->bulletSpList[id()];
        if (!listed || i >= listed->size()) {
            return;
        }
        int sp = (*listed)[i];
        if (specialsFlags.Has(sp)) {
            continue;
        }
        // Marked before applying, so a nested ProcessSpecials call skips this id.
        specialsFlags.Set(sp);
        if (applySpecial) {
            applySpecial(sp, *this);
        }
    }
}

void Bullet::OnBulletTrigger(Platform::Collider2D& other) {
    if (!emitter) {
        return;
    }
    hitData.Init();
    hitData.triggerObj = Platform::Ref<Platform::Collider2D>(&other);
    OnTrigger.Invoke(other);
    if (atkBlood > 0) {
        if (JsTool* tool = JsTool::ins()) {
            // Rounded up: a fraction of 0.25 on 10 damage is 2.5 and heals 3.
            float stolen = std::ceil(atkBlood * static_cast<float>(hitData.damage));
            tool->AddHp(Platform::TruncateToInt(stolen));
        }
    }
}

bool Bullet::HitEnemy() {
    return hitData.triggerEnemy() && hitData.damage > 0;
}

bool Bullet::IsKillEnemy(bool isKill) {
    ::Quorvel::Enemy::Live* enemy = hitData.triggerEnemy();
    // No enemy or no damage gives false for either isKill, so false does not mean the opposite
    // outcome.
    if (!enemy || hitData.damage <= 0) {
        return false;
    }
    bool killed = enemy->hp() <= 0 || enemy->isDying();
    return killed == isKill;
}

void Bullet::Recover() {
    if (isRecovering) {
        return;
    }
    // Set before the hooks, so a hook that calls Recover again returns at once.
    isRecovering = true;
    OnRecover.Invoke();
    FinishRecover();
}

Platform::Task<void> Bullet::FinishRecover() {
    // The object may be destroyed during the wait; this reference reveals it before any member is
    // touched again.
    Platform::Ref<Bullet> alive(this);
    if (!recoverTasks.empty()) {
        // The wait owns its tasks; ones added to recoverTasks meanwhile are not awaited and are
        // dropped before pooling.
        std::vector<Platform::Task<void>> waits = std::move(recoverTasks);
        recoverTasks.clear();
        try {
            co_await Platform::WhenAll(std::move(waits));
        } catch (const std::exception& error) {
            // An end animation that failed still ends the bullet.
            Platform::Log::ErrorF("Bullet.Recover: an end task of '{}' failed: {}",
                                  alive ? alive->entity().name() : std::string("?"), error.what());
        }
    }
    if (!alive) {
        co_return;
    }
    recoverTasks.clear();
    Common::ObjectPool::PoolExtensions::PoolRecover(&entity());
    emitter = nullptr;
}

}  // namespace Quorvel::Skill
