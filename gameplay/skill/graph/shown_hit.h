#pragma once

namespace Quorvel::Enemy {
class Live;
}

namespace Quorvel::SkillGraph {

// Deals one hit of `value` in `element` to `enemy` for the skill and bullet ids given
// (Live.GetDamage, resistance applied), then shows the value after resistance as the enemy's
// floating number, critical when `isCrit`. Nothing is shown when the hit destroyed the enemy's
// object.
void ShownHit(Enemy::Live& enemy, int value, int element, bool isCrit, int skillId, int bulletId);

}  // namespace Quorvel::SkillGraph
