/*
 * Loads an enemy's attributes from its monster record and keeps the enemy listed with the hub
 * while a life runs. Init reads the attributes, joins the registry and then raises the spawn
 * event, so listeners find a listed enemy. Each enemy remembers its own slot and leaves by
 * swapping with the last entry, so the registry's order is not stable.
 */
#include "gameplay/enemy/base.h"

#include <algorithm>
#include <stdexcept>

#include "common/object_pool/pool_extensions.h"
#include "config/loader/config.h"
#include "gameplay/hub/env.h"

namespace Quorvel::Enemy {

void Base::OnCreate() {
    env = Platform::Ref<Env>(Env::ins());
    if (!env) {
        throw std::logic_error("Enemy: no battle hub (Quorvel::Env) exists when the enemy is made");
    }
}

void Base::OnDestroy() {
    LeaveRegistry();
}

void Base::Init(int monsterId) {
    id = monsterId;
    SetAttr();
    ++life_;
    JoinRegistry();
    if (env) {
        env->gameEvent.EnemySpawn.Trigger(Platform::Ref<Base>(this));
    }
    // Cleared after EnemySpawn, so a listener that sets the flag during the event is overruled.
    harmless = false;
}

void Base::SetAttr() {
    const cfg::monster& record = GamePlay::Setting::Config::cfg_monster()->Get(id);
    // Virtual: on a Live enemy a record value of 0 or less starts the death path here.
    setHp(record.Hp());
    maxHp = record.Hp();
    atk = static_cast<float>(record.Atk());
    isResident = record.IsResident();
    moveSpeed = static_cast<float>(record.Speed()) / 100;
    elementResist = {};
    elementResist.Set(static_cast<int>(cfg::ElementType::fire),
                      static_cast<float>(record.Fired()) / 100);
    elementResist.Set(static_cast<int>(cfg::ElementType::ice),
                      static_cast<float>(record.Iced()) / 100);
    elementResist.Set(static_cast<int>(cfg::ElementType::thunder),
                      static_cast<float>(record.Elecd()) / 100);
    _type = static_cast<int>(record.Type());
    sp = record.Sp();
}

void Base::Recover() {
    Common::ObjectPool::PoolExtensions::PoolRecover(&entity());
    LeaveRegistry();
}

void Base::JoinRegistry() {
    // A second Init without a Recover keeps the slot instead of listing the enemy twice.
    if (!env || registryIndex_ >= 0) {
        return;
    }
    registryIndex_ = static_cast<int>(env->enemies.size());
    env->enemies.emplace_back(this);
}

void Base::LeaveRegistry() {
    if (!env || registryIndex_ < 0) {
        registryIndex_ = -1;
        return;
    }
    std::vector<Platform::Ref<Base>>& list = env->enemies;
    Platform::Ref<Base> self(this);
    size_t index = static_cast<size_t>(registryIndex_);
    registryIndex_ = -1;
    if (index >= list.size() || !(list[index] == self)) {
        // The list was edited from outside (the script layer): find the entry instead.
        auto found = std::find(list.begin(), list.end(), self);
        if (found == list.end()) {
            return;
        }
        index = static_cast<size_t>(found - list.begin());
    }
    // Leaving slot 1 of [A, B, C, D] copies D into slot 1, tells D its new index, then drops the
    // last entry: [A, D, C].
    if (index + 1 != list.size()) {
        list[index] = list.back();
        if (Base* moved = list[index].get()) {
            moved->registryIndex_ = static_cast<int>(index);
        }
    }
    list.pop_back();
}

}  // namespace Quorvel::Enemy
