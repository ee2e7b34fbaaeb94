/*
 * Spawns pooled enemies, either on a repeating tick from the script-written entries or one at a
 * time on request. Fixed steps feed the timer, whose callback starts the spawns without waiting
 * for them. Each route ends in Spawn, which looks up the record, takes an instance of its template
 * from the pool, places it and only then starts its life. Because that work is asynchronous, the
 * enemy count checked before a tick can lag behind spawns still under way.
 */
#include "gameplay/enemy/generator.h"

#include <exception>
#include <utility>

#include "common/object_pool/pool_extensions.h"
#include "common/utils/randomness.h"
#include "config/loader/config.h"
#include "gameplay/enemy/base.h"
#include "gameplay/hub/env.h"
#include "gameplay/hub/res.h"
#include "platform/core/bind_while_alive.h"
#include "platform/core/log.h"

namespace Quorvel::Enemy {
namespace {

// The narrowest strip of the spawn ring that spawns use.
constexpr float kRingSpace = 0.5f;

}  // namespace

void Generator::OnCreate() {
    env = Platform::Ref<Env>(Env::ins());
    res = Platform::Ref<Res>(Res::ins());
    if (env) {
        objLayer = env->objLayer;
    }
    // A script may keep a copy of timer.OnTimer: once the generator is destroyed it does
    // nothing.
    timer = Common::Func::DeltaTimer(interval,
                                     Platform::BindWhileAlive<void()>(this, &Generator::OnTimer));
}

void Generator::OnDestroy() {
    timer.Release();
}

// A negative maxCount would cast to a huge size_t and pass the comparison, hence its own test.
// With 300, a battle of 300 enemies still ticks and one of 301 does not; the countdown stands
// still meanwhile.
void Generator::OnFixedUpdate(float fixedDeltaTime) {
    // Dying enemies count until they are back in their pool.
    if (spawnDatas.empty() || !env || static_cast<size_t>(maxCount) < env->enemies.size() ||
        maxCount < 0) {
        return;
    }
    timer.Tick(fixedDeltaTime);
}

void Generator::OnTimer() {
    for (size_t i = spawnDatas.size(); i-- > 0;) {
        // A copy, so the inner loop keeps its values even if starting a spawn changes spawnDatas.
        const SpawnData entry = spawnDatas[i];
        for (int n = 0; n < entry.once; ++n) {
            SpawnLogged(entry.id, entry.total);
        }
    }
}

Platform::Task<void> Generator::SpawnLogged(int id, int limit) {
    // The tick drops the returned task, so a failure has to be caught and logged here.
    try {
        co_await Spawn(id, randomPos(), limit, std::nullopt);
    } catch (const std::exception& error) {
        Platform::Log::ErrorF("Generator: the spawn of monster {} failed: {}", id, error.what());
    }
}

Platform::Task<Platform::Ref<Base>> Generator::SpawnEnemy(SpawnData data) {
    return Spawn(data.id, data.pos, data.total, data.bornDir);
}

Platform::Task<Platform::Ref<Base>> Generator::SpawnEnemy(int id, bool) {
    return Spawn(id, randomPos(), kSpawnByIdLimit, std::nullopt);
}

Platform::Task<Platform::Ref<Base>> Generator::SpawnEnemy(int id, glm::vec2 pos, bool,
                                                          int MaxCount) {
    return Spawn(id, glm::vec3(pos, 0), MaxCount, std::nullopt);
}

Platform::Task<Platform::Ref<Base>> Generator::Spawn(int id, glm::vec3 pos, int limit,
                                                     std::optional<int> bornDir) {
    const cfg::monster& record = GamePlay::Setting::Config::cfg_monster()->Get(id);
    std::shared_ptr<Platform::AssetReference> reference =
        res && res->enemies ? res->enemies->GetAsset(std::string(record.Modelid())) : nullptr;
    if (!reference) {
        co_return Platform::Ref<Base>();
    }
    Platform::Ref<Platform::Entity> instance =
        co_await Common::ObjectPool::PoolExtensions::CreateFromPool(std::move(reference), this,
                                                                    limit);
    Base* enemy = instance ? instance->GetComponent<Base>() : nullptr;
    if (!enemy) {
        co_return Platform::Ref<Base>();
    }
    Platform::Ref<Base> spawned(enemy);
    instance->transform().SetParent(objLayer ? &objLayer->transform() : nullptr, false);
    instance->transform().setPosition(pos);
    // Direction and position are written before Init, so EnemySpawn listeners already see them.
    // Without a direction the field is left untouched.
    if (bornDir) {
        enemy->bornDir = *bornDir;
    }
    enemy->Init(id);
    co_return spawned;
}

bool Generator::IsSpawning(int id) const {
    for (const SpawnData& entry : spawnDatas) {
        if (entry.id == id) {
            return true;
        }
    }
    return false;
}

glm::vec3 Generator::randomPos() const {
    glm::vec2 point(0);
    // With no hub there is no ring, and the point stays at the origin.
    if (env) {
        Common::Utils::RandomInNestRect(env->innerSpawnRect.rect, env->outterSpawnRect.rect, point,
                                        kRingSpace);
    }
    return glm::vec3(point, 0);
}

}  // namespace Quorvel::Enemy
