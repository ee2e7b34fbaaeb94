/*
 * Makes a bullet leave other bullets behind it by plugging two callbacks into the Footprint on its
 * object. OnCreate installs them, each start refreshes the emitter and asks for a print, and
 * SpawnPrint fires from that emitter. OnDestroy takes the callbacks out again.
 */
#include "gameplay/skill/func/bullet/special/footprint_bullet.h"

#include "gameplay/hub/env.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "gameplay/skill/func/bullet/special/special_support.h"
#include "platform/core/log.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void FootprintBullet::OnCreate() {
    Base::OnCreate();
    auto* found = entity().GetComponent<GamePlay::Func::Footprint>();
    if (!found) {
        Platform::Log::WarningF(
            "FootprintBullet: '{}' has no Footprint, so it leaves no trail; add one next to it",
            entity().name());
        // `footprint` stays empty, so OnBulletInit and OnDestroy skip their Footprint work.
        return;
    }
    footprint = Platform::Ref<GamePlay::Func::Footprint>(found);
    spawn_ = Platform::Function<void()>::Bind(this, &FootprintBullet::SpawnPrint);
    found->spawn.Add(spawn_);
    found->check = Platform::Function<bool(Platform::Ref<Platform::Collider2D>)>::Bind(
        this, &FootprintBullet::CheckPrint);
    // Enabled last, so that both callbacks are in place before the Footprint starts working.
    found->setEnabled(true);
}

void FootprintBullet::OnDestroy() {
    if (GamePlay::Func::Footprint* found = footprint.get()) {
        // Both callbacks are bound to this component and must not outlive it. `spawn_` is kept as
        // a member so the function removed is the one that was added.
        found->spawn.Remove(spawn_);
        found->check = nullptr;
    }
}

void FootprintBullet::OnBulletInit() {
    Env* hub = env.get();
    // Set before LeavePrint, so a print left by that call already uses the emitter of this start.
    emitter = hub ? hub->emitters.Get(emitterId) : Platform::Ref<Emitter>();
    if (GamePlay::Func::Footprint* found = footprint.get()) {
        found->LeavePrint();
    }
}

bool FootprintBullet::CheckPrint(Platform::Ref<Platform::Collider2D> col) {
    Platform::Collider2D* collider = col.get();
    return collider && collider->entity().tag() == checkTag;
}

void FootprintBullet::SpawnPrint() {
    Emitter* source = emitter.get();
    if (!source) {
        return;
    }
    source->CreateBullet(PositionOf(*this));
    SpecialStats::ins().Note(SpecialFamily::Emit);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
