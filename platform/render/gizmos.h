#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/color.h"

namespace Platform {

// One debug line, world units.
struct GizmoLine {
    glm::vec3 from{0};
    glm::vec3 to{0};
    Color color{1, 1, 1, 1};
};

// Debug line drawing. The game draws no gizmos: lines go only to a GizmoCapture while one
// lives, and are otherwise dropped. Main thread only.
class Gizmos {
  public:
    Gizmos() = delete;

    // The colour of the lines drawn from now on; white at first.
    static Color color();
    static void setColor(const Color& color);
    static void DrawLine(const glm::vec3& from, const glm::vec3& to);
};

// Records every gizmo line drawn while it lives (the innermost capture, when nested); for
// tests.
class GizmoCapture {
  public:
    GizmoCapture();
    ~GizmoCapture();
    GizmoCapture(const GizmoCapture&) = delete;
    GizmoCapture& operator=(const GizmoCapture&) = delete;

    const std::vector<GizmoLine>& lines() const { return lines_; }

  private:
    friend class Gizmos;

    std::vector<GizmoLine> lines_;
    GizmoCapture* previous_;
};

}  // namespace Platform
