#pragma once

#include <vector>

#include "platform/render/color.h"
#include "platform/ui/mesh_effect.h"

namespace Common::UI {

// A vertical colour gradient over a text's mesh: bottomColor at its lowest vertex, topColor at
// its highest, through their midpoint at the height fraction `center`.
class UICustomTextGradient : public Platform::UI::BaseMeshEffect {
  public:
    Platform::Color topColor{1, 1, 1, 1};
    Platform::Color bottomColor{0, 0, 0, 1};
    float center = 0.5f;

    // The colour at height fraction t (0 bottom, 1 top).
    Platform::Color CenterColor(float t) const;
    // Colours every vertex by its height; a flat mesh takes the colour of its bottom.
    void ModifyMesh(std::vector<Platform::UI::UIVertex>& vertices) override;
};

}  // namespace Common::UI
