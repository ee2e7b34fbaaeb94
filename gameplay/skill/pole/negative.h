#pragma once

#include "gameplay/skill/pole/pole.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Pole {

class Poles;

// A negative pole: a link candidate of the positive poles while it is enabled.
class Negative : public Pole {
  public:
    // The settings asset "poles", taken when created.
    Platform::Ref<Poles> poles;

    void OnCreate() override;
    // Joins (leaves) the asset's list of enabled negatives.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Quorvel::Skill::Pole
