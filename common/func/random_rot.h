#pragma once

#include "common/func/enum_funcs.h"
#include "platform/core/component.h"

namespace Common::Func {

// Turns its object to a random angle about one local axis each time it is enabled.
class RandomRot : public Platform::Component {
  public:
    // The axis (`sub`) selects the action that runs; one action per axis, registered when
    // created, sets that local Euler angle to a uniform random value from 0 to 360 degrees.
    EnumFuncs<ENUM_ASIX> asixFuncs;

    void OnCreate() override;
    void OnEnable() override;
};

}  // namespace Common::Func
