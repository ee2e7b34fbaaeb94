/*
 * Recolours a mesh in two passes: the first finds the lowest and highest vertex, the second turns
 * each vertex's height into a fraction of that span and takes its colour from CenterColor. The
 * result replaces the vertex's earlier colour.
 */
#include "common/ui/ui_custom_text_gradient.h"

#include <algorithm>

namespace Common::UI {
namespace {

Platform::Color Blend(const Platform::Color& from, const Platform::Color& to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

Platform::Color UICustomTextGradient::CenterColor(float t) const {
    if (center == 0) {
        return bottomColor;
    }
    if (center == 1) {
        return topColor;
    }
    Platform::Color mid = Blend(bottomColor, topColor, 0.5f);
    // Each side of `center` has its own 0 to 1 range: with center 0.25, t 0.125 is halfway to mid
    // and t 0.625 halfway from mid to topColor.
    if (t < center) {
        return Blend(bottomColor, mid, t / center);
    }
    return Blend(mid, topColor, (t - center) / (1 - center));
}

void UICustomTextGradient::ModifyMesh(std::vector<Platform::UI::UIVertex>& vertices) {
    if (!isActiveAndEnabled() || vertices.empty()) {
        return;
    }
    auto [low, high] = std::minmax_element(
        vertices.begin(), vertices.end(),
        [](const auto& a, const auto& b) { return a.position.y < b.position.y; });
    const float lowest = low->position.y;
    const float span = high->position.y - lowest;
    for (auto& vertex : vertices) {
        float t = span > 0 ? (vertex.position.y - lowest) / span : 0.0f;
        vertex.color = CenterColor(t);
    }
}

}  // namespace Common::UI
