#pragma once

#include <cstdint>

#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill {

class Emitter;

// A stored order: fire emitter `emitterId` in the manner `emitType` at a transform. Enemy event
// processors and special components keep one in their settings and call Emit.
class EmitEx {
  public:
    enum class EmitType : int32_t { Aim = 0, Drop = 1, Speical = 2, SpeicalPos = 3, AimRand = 4 };

    EmitType emitType = EmitType::Aim;
    int emitterId = 0;
    // The emitter found by the last Emit; missing when none was registered.
    Platform::Ref<Emitter> emitter;

    // Looks the emitter up in Env.emitters, then: Aim / AimRand a volley of its attribute
    // "num" (cut to an int) at the position of `trans`; Drop one bullet there at z 0 under
    // objLayer; Speical its `excute`; SpeicalPos its `excutePos` with `trans`. Nothing for an
    // unregistered or destroyed emitter; logs "EmitEx Type Error" for any other type.
    void Emit(Platform::Entity* trans);
};

}  // namespace Quorvel::Skill
