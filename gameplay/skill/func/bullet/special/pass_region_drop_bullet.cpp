#include "gameplay/skill/func/bullet/special/pass_region_drop_bullet.h"

#include "gameplay/skill/func/bullet/special/special_support.h"
#include "platform/core/log.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void PassRegionDropBullet::OnCreate() {
    Base::OnCreate();
    auto* found = entity().GetComponent<GamePlay::Func::Region>();
    if (!found) {
        Platform::Log::WarningF(
            "PassRegionDropBullet: '{}' has no Region, so the hero never passes it; add one",
            entity().name());
        return;
    }
    region = Platform::Ref<GamePlay::Func::Region>(found);
    onEnter_ = Platform::Function<void(Platform::Ref<Platform::Collider2D>)>::Bind(
        this, &PassRegionDropBullet::OnEnterRegion);
    found->OnEnterRegion.Add(onEnter_);
}

void PassRegionDropBullet::OnDestroy() {
    if (GamePlay::Func::Region* found = region.get()) {
        found->OnEnterRegion.Remove(onEnter_);
    }
}

void PassRegionDropBullet::OnBulletInit() {
    actived = false;
}

void PassRegionDropBullet::OnEnterRegion(Platform::Ref<Platform::Collider2D> col) {
    Platform::Collider2D* entered = col.get();
    if (actived || !entered || entered->entity().tag() != "Player") {
        return;
    }
    actived = true;
    EmitAndNote(emitter, &entity());
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
