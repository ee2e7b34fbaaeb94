/*
 * Carries out a stored fire order. Emit looks the emitter up again by its id on each call, so a
 * replaced or destroyed one is noticed, and then hands the work to one of its create operations or
 * script callbacks. The outcome of the shot is not reported back.
 */
#include "gameplay/skill/emit_ex.h"

#include "gameplay/hub/env.h"
#include "gameplay/skill/emitter.h"
#include "platform/core/checked.h"
#include "platform/core/log.h"

namespace Quorvel::Skill {

void EmitEx::Emit(Platform::Entity* trans) {
    Env* env = Env::ins();
    emitter = env ? env->emitters.Get(emitterId) : Platform::Ref<Emitter>();
    Emitter* target = emitter.get();
    if (!target) {
        return;
    }
    bool needsPlace =
        emitType == EmitType::Aim || emitType == EmitType::Drop || emitType == EmitType::AimRand;
    if (needsPlace && !trans) {
        Platform::Log::ErrorF("EmitEx: emitter {} was told to fire at no transform", emitterId);
        return;
    }
    // A lambda, so that `trans` is read only in the cases that need a place; Speical and
    // SpeicalPos may come here with a null one.
    auto position = [trans] { return trans->transform().position(); };
    switch (emitType) {
        case EmitType::Aim:
            target->CreateAimBullet(position(), Platform::TruncateToInt(target->GetAttr("num")));
            return;
        case EmitType::Drop:
            target->CreateBullet(position());
            return;
        case EmitType::Speical:
            if (target->excute) {
                target->excute();
            }
            return;
        case EmitType::SpeicalPos:
            if (target->excutePos) {
                target->excutePos(trans);
            }
            return;
        case EmitType::AimRand:
            target->CreateRandomAimBullet(position(),
                                          Platform::TruncateToInt(target->GetAttr("num")));
            return;
    }
    // Reached only by a value outside the enum, such as 5, since every case above returns.
    Platform::Log::Error("EmitEx Type Error");
}

}  // namespace Quorvel::Skill
