/*
 * Copies an emitter's attribute into the region's travel count at each bullet init. The region is
 * found once, at creation, while the emitter is looked up anew each time, so a change in the hub's
 * registered emitters takes effect at the next init.
 */
#include "gameplay/skill/func/bullet/special/region_traval_count.h"

#include "gameplay/hub/env.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/checked.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void RegionTravalCount::OnCreate() {
    Base::OnCreate();
    region = entity().GetComponent<GamePlay::Func::Region>();
    if (!region) {
        Platform::Log::WarningF(
            "RegionTravalCount on '{}': the bullet has no GamePlay::Func::Region whose travel "
            "count it could set; add a Region to the bullet template",
            entity().name());
    }
}

void RegionTravalCount::OnBulletInit() {
    const Env* hub = env.get();
    // Assigned before the checks, so without a hub the emitter of the previous init is cleared.
    emitter = hub ? hub->emitters.Get(emitterId) : Platform::Ref<Emitter>();
    Emitter* source = emitter.get();
    GamePlay::Func::Region* area = region.get();
    if (!source || !area) {
        return;
    }
    // A "num" of 3.7 gives a count of 3.
    area->travalCount = Platform::TruncateToInt(source->attr.GetVal("num"));
    SpecialStats::ins().Note(SpecialFamily::Trigger);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
