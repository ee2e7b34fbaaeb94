#pragma once

#include "common/animation/clip_player_by_name.h"
#include "gameplay/enemy/live.h"
#include "gameplay/stage/clip_playback.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/render/sprite_renderer.h"

namespace Quorvel::Enemy {

// The concrete enemy. At every start of a life it plays "Idle" and clears its sprite's flips; at
// every hit it adds the hit flash (buff 20006) and raises "OnHit" on its event hub; at its death
// it plays "Dissolve" and returns to its pool when that clip ends (without a clip player the
// dead enemy stays out of its pool). Its animation player runs only while the enemy is not
// held, and its avatar is mirrored to the side its chaser faces.
class Sprite : public Live {
  public:
    // The named clips (settings); "Idle" and "Dissolve" are played.
    Platform::Ref<Common::Animation::ClipPlayerByName> ani;
    // The sprite (settings).
    Platform::Ref<Platform::SpriteRenderer> spRender;
    // The object mirrored with the facing: the object of `ani`, found when the enemy is made
    // (settings when there is no `ani`).
    Platform::Ref<Platform::Entity> transformAvatar;

    void OnCreate() override;
    void OnDestroy() override;

  private:
    void OnInitHandler(int id);
    void OnHitHandler(int damage);
    void OnDeadHandler();
    void OnDissolveEnd();
    void OnImmobilizeHandler(bool immobile);
    void OnFacingHandler(int facing);
    // The animation player behind `ani`; nullptr without one.
    Platform::AnimationPlayer* Player() const;

    Platform::Function<void(int)> onInit_;
    Platform::Function<void(int)> onHit_;
    Platform::Function<void()> onDead_;
    Platform::Function<void(bool)> onImmobilize_;
    Platform::Function<void(int)> onFacing_;
    // Recovers the enemy when its "Dissolve" ends.
    GamePlay::Func::detail::EndReaction dissolveEnd_;
};

}  // namespace Quorvel::Enemy
