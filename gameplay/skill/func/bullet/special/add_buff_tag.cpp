/*
 * Counts a buff on the bullet itself at each start, using the holder looked up once at creation.
 */
#include "gameplay/skill/func/bullet/special/add_buff_tag.h"

#include "gameplay/buff/buff_target.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void AddBuffTag::OnCreate() {
    Base::OnCreate();
    buffTarget = Platform::Ref<Buff::BuffTarget>(entity().GetComponent<Buff::BuffTarget>());
    // A missing holder is reported here, once per component, so that OnBulletInit can skip quietly
    // instead of logging at every start.
    if (!buffTarget) {
        Platform::Log::ErrorF(
            "AddBuffTag on '{}': the bullet has no Quorvel::Buff::BuffTarget to count buff {} on; "
            "add one to the bullet template",
            entity().name(), buffId);
    }
}

void AddBuffTag::OnBulletInit() {
    if (Buff::BuffTarget* holder = buffTarget.get()) {
        // Each start adds another count, so three starts make three AddTag calls.
        holder->AddTag(buffId);
        SpecialStats::ins().Note(SpecialFamily::Buff);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
