#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/color.h"

namespace Platform::UI {

// One vertex of a graphic's mesh: where (the graphic's local units) and in which colour.
struct UIVertex {
    glm::vec3 position{0};
    Color color{1, 1, 1, 1};
};

// A component that changes the mesh of the graphic on its entity each time the mesh is built,
// in attachment order.
class BaseMeshEffect : public Component {
  public:
    virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;
};

}  // namespace Platform::UI
