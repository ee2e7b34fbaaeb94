#pragma once

#include <glm/vec3.hpp>

namespace Platform {

// An axis-aligned 3D box: its centre and its full size.
struct Bounds {
    glm::vec3 center{0};
    glm::vec3 size{0};

    glm::vec3 extents() const { return size * 0.5f; }
    glm::vec3 min() const { return center - extents(); }
    glm::vec3 max() const { return center + extents(); }

    bool operator==(const Bounds&) const = default;
};

}  // namespace Platform
