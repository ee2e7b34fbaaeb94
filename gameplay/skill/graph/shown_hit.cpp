#include "gameplay/skill/graph/shown_hit.h"

#include "gameplay/enemy/live.h"
#include "platform/core/ref.h"

namespace Quorvel::SkillGraph {

void ShownHit(Enemy::Live& enemy, int value, int element, bool isCrit, int skillId, int bulletId) {
    Platform::Ref<Enemy::Live> target(&enemy);
    Enemy::Live::DamageData data{value, element, skillId, bulletId};
    enemy.GetDamage(data);
    // A death listener may have destroyed the enemy's object.
    if (Enemy::Live* live = target.get()) {
        live->ShowDamage(data.val, element, isCrit);
    }
}

}  // namespace Quorvel::SkillGraph
