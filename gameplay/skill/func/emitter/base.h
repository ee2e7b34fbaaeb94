#pragma once

#include <string>

#include "common/func/map_caches.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Quorvel {
class Env;
}
namespace Quorvel::Skill {
class Emitter;
}

namespace Quorvel::Skill::Func::Emitter {

// The base of behaviour components on an emitter's object: the emitter, its id at the moment
// the component is made, its attribute cache and the hub.
class Base : public Platform::Component {
  public:
    Platform::Ref<Skill::Emitter> emitter;
    int emitterId = 0;
    Platform::Ref<Env> env;
    // The emitter's attribute cache; nothing without an emitter.
    Common::Func::MapCaches<std::string, float>* attr() const;

    void OnCreate() override;
};

}  // namespace Quorvel::Skill::Func::Emitter
