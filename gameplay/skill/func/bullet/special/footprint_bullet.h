#pragma once

#include <string>

#include "gameplay/skill/emitter.h"
#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/stage/footprint.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Leaves a trail of bullets of emitter `emitterId` behind the bullet through the Footprint of
// its object: a print where no collider tagged `checkTag` lies yet.
class FootprintBullet : public Base {
  public:
    int emitterId = 0;
    std::string checkTag;
    // The Footprint of the bullet's object, found and enabled when the component is created.
    Platform::Ref<GamePlay::Func::Footprint> footprint;
    // Looked up in Env.emitters at every start; missing when not registered.
    Platform::Ref<Emitter> emitter;

    // The footprint's check step: whether `col` is a print already.
    bool CheckPrint(Platform::Ref<Platform::Collider2D> col);
    // The footprint's spawn step: one bullet where this bullet is, at z 0.
    void SpawnPrint();

    // Hands the Footprint its two steps and enables it (logged when there is none).
    void OnCreate() override;
    void OnDestroy() override;
    // Looks the emitter up, then leaves a print.
    void OnBulletInit() override;

  private:
    Platform::Function<void()> spawn_;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
