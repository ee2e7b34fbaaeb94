#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/layers.h"

namespace GamePlay::Func {

// Leaves a print every `spacing` units its object travels, unless the spot already holds one.
// Its owner (a footprint bullet component) sets spacing, check and spawn.
class Footprint : public Platform::Component {
  public:
    // World units between prints.
    float spacing = 0;
    // Recognises an existing print among the colliders at the object's point.
    Platform::Function<bool(Platform::Ref<Platform::Collider2D>)> check;
    // Leaves a print.
    Platform::Delegate<void()> spawn;
    // The layers the point query sees (settings).
    Platform::LayerMask layerMask = Platform::kAllLayers;
    // Where the last print was left; the origin when created.
    glm::vec3 curPos{0};

    // Unless `check` accepts a collider on layerMask at the object's point (tested last to
    // first), fires spawn and moves curPos to the object's position.
    void LeavePrint();

    // LeavePrint once the object is at least `spacing` from curPos.
    void OnFixedUpdate(float fixedDeltaTime) override;
    void OnDestroy() override;
};

}  // namespace GamePlay::Func
