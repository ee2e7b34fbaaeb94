/*
 * Sends the target a pooled buff request; overlay 0 counts as a real stack cap, because only a
 * negative value leaves the cap unset.
 */
#include "gameplay/buff/hit_flash.h"

#include "common/func/class_pool.h"
#include "gameplay/buff/buff_ids.h"
#include "gameplay/buff/buff_target.h"

namespace Quorvel::Buff {

void AddHitFlash(BuffTarget* target) {
    if (!target) {
        return;
    }
    target->AddBuff(Common::Func::ClassPool::Create<Tool::AddBuffArg>([](Tool::AddBuffArg& arg) {
        arg.id = kHitFlashId;
        arg.duration = kHitFlashSeconds;
        arg.overlay = 0;
        arg.isNeedForceEnd = false;
    }));
}

}  // namespace Quorvel::Buff
