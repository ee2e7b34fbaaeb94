#pragma once

#include <cstdint>

#include "common/collections/map.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"

namespace Quorvel {
class Env;
}

namespace Quorvel::Enemy {

// The attributes of an enemy, read from its monster record at the start of each life, and its
// place in the hub's enemy registry (Env::enemies) from Init until Recover.
class Base : public Platform::Component {
  public:
    // The monster id: the key of the monster record.
    int id = 0;
    // Hit points; Live adds the death at 0 to the setter.
    virtual int hp() const { return hp_; }
    virtual void setHp(int value) { hp_ = value; }
    // Hit points at the start of a life.
    int maxHp = 0;
    // Base speed, world units per second.
    float moveSpeed = 0;
    // Contact attack on the hero.
    float atk = 0;
    // Resistance per element (cfg::ElementType) as a fraction (0.3 = 30 %); a missing element reads
    // 0.
    Common::Collections::Map<int, float> elementResist;
    // The record's special value, for the script layer.
    int sp = 0;
    // The monster's kind, a cfg::monsterType.
    int _type = 0;
    int type() const { return _type; }
    // Birth direction from the spawn data, for the script layer.
    int bornDir = 0;
    // A resident enemy is never recycled when lost.
    bool isResident = false;
    // A harmless enemy does no contact damage.
    bool harmless = false;
    // The hub, taken when the component is created.
    Platform::Ref<Env> env;

    // Starts a life: sets `id`, reads the attributes (SetAttr), joins Env::enemies, raises
    // EnemySpawn and clears `harmless`. Fails with the table's error for an unknown id.
    virtual void Init(int id);
    // Reads the monster record of `id` into the attributes; fails for an unknown id.
    void SetAttr();
    // Returns the enemy to its template pool and leaves Env::enemies.
    virtual void Recover();
    // A quiet end of the enemy's life; nothing in Base.
    virtual void Remove() {}

    // Counts the lives started on this object; the life in progress.
    QUORVEL_HIDDEN uint64_t life() const { return life_; }

    void OnCreate() override;
    void OnDestroy() override;

  private:
    void JoinRegistry();
    void LeaveRegistry();

    int hp_ = 0;
    uint64_t life_ = 0;
    // Where the enemy sits in Env::enemies; -1 when it is not there.
    int registryIndex_ = -1;
};

}  // namespace Quorvel::Enemy
