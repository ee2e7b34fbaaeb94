#pragma once

#include "gameplay/skill/pole/pole.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Pole {

// Lets others find a pole from its scene object (the pole buff effects do).
class PoleCollector : public Platform::Component {
  public:
    // Set in the settings.
    Platform::Ref<Pole> pole;
};

}  // namespace Quorvel::Skill::Pole
