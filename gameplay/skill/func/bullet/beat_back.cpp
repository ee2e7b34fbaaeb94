/*
 * Reads the force once per start, then applies it on each contact that has an enemy, whether or
 * not that contact dealt damage.
 */
#include "gameplay/skill/func/bullet/beat_back.h"

#include "gameplay/enemy/live.h"

namespace Quorvel::Skill::Func::Bullet {

void BeatBack::OnBulletInit() {
    if (attr()) {
        beatBack = attr()->GetVal("beatBack");
    }
}

void BeatBack::OnBulletTrigger(Platform::Collider2D&) {
    if (::Quorvel::Enemy::Live* enemy = triggerEnemy()) {
        enemy->AddForce(beatBack, &entity());
    }
}

}  // namespace Quorvel::Skill::Func::Bullet
