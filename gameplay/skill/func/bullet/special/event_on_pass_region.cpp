/*
 * Raises one graph event per bullet use from a region's enter callback, with a flag that closes
 * after the first player entry and reopens at init.
 */
#include "gameplay/skill/func/bullet/special/event_on_pass_region.h"

#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/region_hooks.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {
void EventOnPassRegion::OnCreate() {
    Base::OnCreate();
    region = HookRegion(*this, {.enter = Guarded(this, &EventOnPassRegion::Enter)});
}

void EventOnPassRegion::OnBulletInit() {
    actived = false;
}

void EventOnPassRegion::Enter(Platform::Ref<Platform::Collider2D> col) {
    // Colliders with other tags leave the flag unset, so they do not use up the event.
    if (actived || !HasTag(col.get(), kPlayerTag)) {
        return;
    }
    // Set before the event is raised, so an entry during its handling raises no second one.
    actived = true;
    SpecialStats::ins().Note(SpecialFamily::Event);
    RaisePlayerGraphEvent(env.get(), eventName);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
