#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/ui/mask.h"

namespace Common::Effect {

// Drives one float property of the object's own material (its MatInstantiate's): after each
// frame's updates, a `val` that differs from the value last written is written, and the
// `mask` (when set) is told its stencil state changed.
class ShaderProperty : public Platform::Component {
  public:
    std::string propertyName;
    // The wanted value.
    float val = 0;
    // May be none.
    Platform::Ref<Platform::UI::Mask> mask;
    // The value last written (read from the material when created).
    float cur = 0;
    // The MatInstantiate's material, taken when created; none without one.
    Platform::Ref<Platform::Material> mat;

    void OnCreate() override;
    void OnLateUpdate(float deltaTime) override;
};

}  // namespace Common::Effect
