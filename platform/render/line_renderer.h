#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"

namespace Platform {

// A polyline as data: its points (world or local space), its look and its widths. Nothing is
// drawn; tests and tools read the points.
class LineRenderer : public Component {
  public:
    bool useWorldSpace = true;
    Ref<Material> material;
    float startWidth = 1;
    float endWidth = 1;

    // The number of points; growing it adds points at the origin, shrinking drops the last.
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void setPositionCount(int count) {
        positions_.resize(count > 0 ? static_cast<size_t>(count) : 0, glm::vec3(0));
    }
    // Point `index`; an index outside [0, positionCount) is ignored (read as the origin).
    glm::vec3 GetPosition(int index) const {
        return InRange(index) ? positions_[static_cast<size_t>(index)] : glm::vec3(0);
    }
    void SetPosition(int index, glm::vec3 position) {
        if (InRange(index)) {
            positions_[static_cast<size_t>(index)] = position;
        }
    }
    // The points, first to last.
    const std::vector<glm::vec3>& positions() const { return positions_; }

  private:
    bool InRange(int index) const { return index >= 0 && index < positionCount(); }

    std::vector<glm::vec3> positions_;
};

}  // namespace Platform
