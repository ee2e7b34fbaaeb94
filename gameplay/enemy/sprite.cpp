#include "gameplay/enemy/sprite.h"

#include <cmath>

#include "gameplay/buff/buff_target.h"
#include "gameplay/buff/hit_flash.h"
#include "gameplay/move/move_to_target.h"

namespace Quorvel::Enemy {

void Sprite::OnCreate() {
    Live::OnCreate();
    onInit_ = Platform::Function<void(int)>::Bind(this, &Sprite::OnInitHandler);
    onHit_ = Platform::Function<void(int)>::Bind(this, &Sprite::OnHitHandler);
    onFacing_ = Platform::Function<void(int)>::Bind(this, &Sprite::OnFacingHandler);
    OnInit.AddListener(onInit_);
    OnHit.AddListener(onHit_);
    if (auto* chaser = entity().GetComponent<GamePlay::Func::MoveToTarget>()) {
        chaser->OnFacingChange.Add(onFacing_);
    }
}

void Sprite::OnDestroy() {
    if (auto* chaser = entity().GetComponent<GamePlay::Func::MoveToTarget>()) {
        chaser->OnFacingChange.Remove(onFacing_);
    }
    Live::OnDestroy();
}

void Sprite::OnInitHandler(int) {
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

void Sprite::OnFacingHandler(int facing) {
    if (Platform::Entity* avatar = transformAvatar.get()) {
        glm::vec3 scale = avatar->transform().localScale();
        scale.x = std::fabs(scale.x) * static_cast<float>(-facing);
        avatar->transform().setLocalScale(scale);
    }
}

}  // namespace Quorvel::Enemy
