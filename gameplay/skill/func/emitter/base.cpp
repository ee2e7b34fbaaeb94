/*
 * Binds a behaviour to the emitter on its own object and to the hub.
 */
#include "gameplay/skill/func/emitter/base.h"

#include "gameplay/hub/env.h"
#include "gameplay/skill/emitter.h"

namespace Quorvel::Skill::Func::Emitter {

Common::Func::MapCaches<std::string, float>* Base::attr() const {
    Skill::Emitter* owner = emitter.get();
    return owner ? &owner->attr : nullptr;
}

void Base::OnCreate() {
    env = Platform::Ref<Env>(Env::ins());
    auto* owner = entity().GetComponent<Skill::Emitter>();
    emitter = Platform::Ref<Skill::Emitter>(owner);
    // Read once here, so it is 0 without an emitter and does not follow later changes.
    emitterId = owner ? owner->id() : 0;
}

}  // namespace Quorvel::Skill::Func::Emitter
