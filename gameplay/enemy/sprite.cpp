/*
 * Turns the enemy's events into animation, sprite and scale changes. OnCreate binds one handler
 * per event and keeps each in a member, so that OnDestroy can remove the very delegate it added to
 * the chaser. A death starts the dissolve clip, and the end of that clip leads through
 * OnDissolveEnd to Recover.
 */
#include "gameplay/enemy/sprite.h"

#include <cmath>

#include "gameplay/buff/buff_target.h"
#include "gameplay/buff/hit_flash.h"
#include "gameplay/move/move_to_target.h"

namespace Quorvel::Enemy {

void Sprite::OnCreate() {
    Live::OnCreate();
    if (Common::Animation::ClipPlayerByName* clips = ani.get()) {
        transformAvatar = Platform::Ref<Platform::Entity>(&clips->entity());
    }
    onInit_ = Platform::Function<void(int)>::Bind(this, &Sprite::OnInitHandler);
    onHit_ = Platform::Function<void(int)>::Bind(this, &Sprite::OnHitHandler);
    onDead_ = Platform::Function<void()>::Bind(this, &Sprite::OnDeadHandler);
    onImmobilize_ = Platform::Function<void(bool)>::Bind(this, &Sprite::OnImmobilizeHandler);
    onFacing_ = Platform::Function<void(int)>::Bind(this, &Sprite::OnFacingHandler);
    OnInit.AddListener(onInit_);
    OnHit.AddListener(onHit_);
    OnDead.AddListener(onDead_);
    OnImmobilize.AddListener(onImmobilize_);
    if (auto* chaser = entity().GetComponent<GamePlay::Func::MoveToTarget>()) {
        chaser->OnFacingChange.Add(onFacing_);
    }
}

void Sprite::OnDestroy() {
    // Dropped first, so that a clip still playing cannot call back into an enemy that is being
    // destroyed.
    dissolveEnd_.Drop();
    if (auto* chaser = entity().GetComponent<GamePlay::Func::MoveToTarget>()) {
        chaser->OnFacingChange.Remove(onFacing_);
    }
    Live::OnDestroy();
}

Platform::AnimationPlayer* Sprite::Player() const {
    Common::Animation::ClipPlayerByName* clips = ani.get();
    return clips ? clips->anierComp.get() : nullptr;
}

void Sprite::OnInitHandler(int) {
    // Discards a reaction left from an earlier life, whose clip end would otherwise recover the
    // enemy in its new one.
    dissolveEnd_.Drop();
    if (Common::Animation::ClipPlayerByName* clips = ani.get()) {
        if (Platform::AnimationPlayer* player = Player()) {
            // An enemy held in its last life left the player disabled, so it is enabled before
            // "Idle" is played.
            player->setEnabled(true);
        }
        clips->Play("Idle");
    }
    if (Platform::SpriteRenderer* renderer = spRender.get()) {
        renderer->flipX = false;
        renderer->flipY = false;
    }
}

void Sprite::OnHitHandler(int) {
    Buff::AddHitFlash(buffTarget.get());
    if (eventTarget) {
        eventTarget->Trigger("OnHit");
    }
}

void Sprite::OnDeadHandler() {
    Common::Animation::ClipPlayerByName* clips = ani.get();
    if (!clips) {
        return;
    }
    if (Platform::AnimationPlayer* player = Player()) {
        // An enemy killed while held has a stopped player; the dissolve would not advance and its
        // end, which triggers the recovery, would not come.
        player->setEnabled(true);
    }
    // From its start: a clip that ended in an earlier life would otherwise stay at its end and
    // never end again.
    Platform::AnimationState* dissolve =
        GamePlay::Func::detail::PlayNamedFromStart(*clips, "Dissolve");
    dissolveEnd_.Attach(dissolve, Platform::Function<void()>::Bind(this, &Sprite::OnDissolveEnd));
}

void Sprite::OnDissolveEnd() {
    // Detached before Recover, so that one clip end recovers the enemy once.
    dissolveEnd_.Drop();
    Recover();
}

void Sprite::OnImmobilizeHandler(bool immobile) {
    if (Platform::AnimationPlayer* player = Player()) {
        player->setEnabled(!immobile);
    }
}

void Sprite::OnFacingHandler(int facing) {
    if (Platform::Entity* avatar = transformAvatar.get()) {
        glm::vec3 scale = avatar->transform().localScale();
        // The absolute value keeps the size and makes repeated calls harmless: with an x scale of
        // 2 or -2, facing 1 gives -2 and facing -1 gives 2.
        scale.x = std::fabs(scale.x) * static_cast<float>(-facing);
        avatar->transform().setLocalScale(scale);
    }
}

}  // namespace Quorvel::Enemy
