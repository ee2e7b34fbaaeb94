#pragma once

#include "gameplay/enemy/live.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/render/sprite_renderer.h"

namespace Quorvel::Enemy {

// The concrete enemy: clears its sprite's flips at every start of a life, adds the hit flash
// (buff 20006) and raises "OnHit" on its event hub at every hit, and mirrors its avatar to the side
// its chaser faces.
class Sprite : public Live {
  public:
    // The sprite (settings).
    Platform::Ref<Platform::SpriteRenderer> spRender;
    // The object mirrored with the facing (settings).
    Platform::Ref<Platform::Entity> transformAvatar;

    void OnCreate() override;
    void OnDestroy() override;

  private:
    void OnInitHandler(int id);
    void OnHitHandler(int damage);
    void OnFacingHandler(int facing);

    Platform::Function<void(int)> onInit_;
    Platform::Function<void(int)> onHit_;
    Platform::Function<void(int)> onFacing_;
};

}  // namespace Quorvel::Enemy
