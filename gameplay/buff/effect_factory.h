#pragma once

#include <functional>
#include <memory>

#include "common/collections/map.h"
#include "gameplay/buff/effect.h"
#include "platform/core/component.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Buff {

class Buff;

// Turns the class types of a buff definition (cfg::BuffClassType) into effects. A maker looks
// for the holder component it needs on the buff's object and yields nothing when it is
// missing; otherwise it takes a pooled Effect, reads the attributes it needs once, now, and
// sets the effect's start and end actions. Types without a maker yield no effect.
class EffectFactory : public Platform::Component {
  public:
    using Maker = std::function<std::shared_ptr<Effect>(Buff&)>;

    // Class type to maker, built on first use.
    QUORVEL_HIDDEN static const Common::Collections::Map<int, Maker>& map();

    // The effect of class `type` for `buff`, or nothing.
    static std::shared_ptr<Effect> Make(int type, Buff& buff);
};

}  // namespace Quorvel::Buff
