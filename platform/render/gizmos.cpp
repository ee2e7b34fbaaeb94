/*
 * Keeps the current colour and the active capture in function-local statics, which DrawLine reads
 * on each call.
 */
#include "platform/render/gizmos.h"

namespace Platform {
namespace {

Color& CurrentColor() {
    static Color color{1, 1, 1, 1};
    return color;
}

GizmoCapture*& ActiveCapture() {
    static GizmoCapture* capture = nullptr;
    return capture;
}

}  // namespace

Color Gizmos::color() {
    return CurrentColor();
}

void Gizmos::setColor(const Color& color) {
    CurrentColor() = color;
}

void Gizmos::DrawLine(const glm::vec3& from, const glm::vec3& to) {
    if (GizmoCapture* capture = ActiveCapture()) {
        capture->lines_.push_back({from, to, CurrentColor()});
    }
}

GizmoCapture::GizmoCapture() : previous_(ActiveCapture()) {
    ActiveCapture() = this;
}

// Nested captures must end in reverse order of creation, because each puts back the one that was
// active when it began.
GizmoCapture::~GizmoCapture() {
    ActiveCapture() = previous_;
}

}  // namespace Platform
