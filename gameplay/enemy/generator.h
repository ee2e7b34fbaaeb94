#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "common/func/delta_timer.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/tasks/task.h"

namespace Quorvel {
class Env;
class Res;
}  // namespace Quorvel

namespace Quorvel::Enemy {

class Base;

// The battle's enemy spawner. The script layer writes the spawn entries; every `interval`
// seconds of fixed steps (while at most `maxCount` enemies are in the battle) each entry, from
// the last to the first, spawns `once` enemies at random points of the ring between the hub's
// inner and outer spawn rectangles.
class Generator : public Platform::Component {
  public:
    // One spawn entry.
    struct SpawnData {
        // The monster id.
        int id = 0;
        // Enemies spawned per tick.
        int once = 0;
        // The pool limit of the entry's template: the most enemies of it alive at once.
        int total = 0;
        // The spawn point of SpawnEnemy with a whole entry.
        glm::vec3 pos{0};
        // For the script layer.
        bool isResident = false;
        // Written into the enemy by SpawnEnemy with a whole entry.
        int bornDir = 0;
    };

    // The pool limit of SpawnEnemy by id alone.
    static constexpr int kSpawnByIdLimit = 150;

    // The active entries; written by the script layer.
    std::vector<SpawnData> spawnDatas;
    // The spawn tick, seconds (settings).
    float interval = 1;
    // The tick runs only while the battle holds at most this many enemies.
    int maxCount = 300;
    // The spawn countdown, made when the component is created.
    Common::Func::DeltaTimer timer;
    // The parent of spawned enemies (Env::objLayer).
    Platform::Ref<Platform::Entity> objLayer;
    Platform::Ref<Env> env;
    Platform::Ref<Res> res;

    // One enemy at `data.pos` with pool limit `data.total` and `data.bornDir`. A task of the
    // enemy, of nothing (no template, pool at its limit), or failed for an unknown monster id.
    Platform::Task<Platform::Ref<Base>> SpawnEnemy(SpawnData data);
    // One enemy of `id` at a random ring point with the pool limit 150.
    Platform::Task<Platform::Ref<Base>> SpawnEnemy(int id, bool isResident);
    // One enemy of `id` at (`pos`, 0) with the pool limit `MaxCount`.
    Platform::Task<Platform::Ref<Base>> SpawnEnemy(int id, glm::vec2 pos, bool isResident,
                                                   int MaxCount);
    // Whether any entry spawns monster `id`.
    bool IsSpawning(int id) const;
    // A fresh point of the spawn ring at z 0; the origin when no strip of the ring is wider
    // than 0.5.
    glm::vec3 randomPos() const;
    // Kept for the script layer; no spawn observes it, so started spawns still finish.
    void CancelAsyncSpawn() {}
    // Fires the spawn tick: every entry, last to first, `once` times.
    void OnTimer();

    void OnCreate() override;
    void OnFixedUpdate(float fixedDeltaTime) override;
    void OnDestroy() override;

  private:
    Platform::Task<Platform::Ref<Base>> Spawn(int id, glm::vec3 pos, int limit,
                                              std::optional<int> bornDir);
    // A spawn of the tick; a failure is logged with the monster id.
    Platform::Task<void> SpawnLogged(int id, int limit);
};

}  // namespace Quorvel::Enemy
