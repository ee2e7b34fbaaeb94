/*
 * Turns draws of one shared random generator into rolls, directions and points. Rolls go through a
 * single Chance object that lives as long as the program; the other functions reach the generator
 * through Draws(). Results depend on the order and number of draws, so adding, dropping or
 * swapping one shifts the results that follow.
 */
#include "common/utils/randomness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "common/utils/geometry.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"

namespace Common::Utils {
namespace {

using Platform::Rect;

Platform::Random& Draws() {
    return Platform::Random::Instance();
}

// A uniform draw between two edges given in either order.
float DrawBetween(float a, float b) {
    // A strip's min exceeds its max when the inner rectangle sticks out of the outer one, so the
    // edges are ordered before the draw.
    return Draws().Range(std::min(a, b), std::max(a, b));
}

}  // namespace

Common::Func::Chance& chance() {
    static Common::Func::Chance shared(100);
    return shared;
}

bool Chance(float val) {
    return chance()[val];
}

glm::vec2 RandomDir() {
    const float angle = glm::radians(Draws().Range(0.0f, 360.0f));
    // Normalising cancels every radius but 0, yet the draw still advances the generator.
    const float radius = std::sqrt(Draws().Value());
    return Normalized(glm::vec2(std::cos(angle), std::sin(angle)) * radius);
}

glm::vec3 Random2DCirclePoint(const glm::vec3& start, float length) {
    const float angle = Draws().Range(0.0f, 360.0f);
    return Platform::EulerToQuat({0, 0, angle}) * glm::vec3(0, 1, 0) * length + start;
}

void RandomInNestRect(const Rect& inner, const Rect& outter, glm::vec2& pos, float space) {
    // The strips live on the stack, so a call never sees another call's strips.
    std::array<Rect, 4> strips;
    int count = 0;
    auto addWhenWide = [&](float outerEdge, float innerEdge, const Rect& strip) {
        // With outer x 0 to 10, inner x 3 to 9 and a space of 1, the left gap of 3 is kept and the
        // right gap of 1 is not.
        if (std::abs(outerEdge - innerEdge) > space) {
            strips[static_cast<size_t>(count++)] = strip;
        }
    };
    addWhenWide(outter.xMin(), inner.xMin(),
                Rect::FromMinMax(outter.xMin(), outter.yMin(), inner.xMin(), outter.yMax()));
    addWhenWide(outter.yMax(), inner.yMax(),
                Rect::FromMinMax(outter.xMin(), inner.yMax(), outter.xMax(), outter.yMax()));
    addWhenWide(outter.xMax(), inner.xMax(),
                Rect::FromMinMax(inner.xMax(), outter.yMin(), outter.xMax(), outter.yMax()));
    addWhenWide(outter.yMin(), inner.yMin(),
                Rect::FromMinMax(outter.xMin(), outter.yMin(), outter.xMax(), inner.yMin()));
    if (count == 0) {
        return;
    }
    // A scripted draw may lie outside [0, count); it still picks a strip that exists.
    const int pick = std::clamp(Draws().Range(0, count), 0, count - 1);
    // Strips overlap in the corners and a narrow one is as likely as a wide one, so points are not
    // spread evenly over the band.
    const Rect& strip = strips[static_cast<size_t>(pick)];
    const float x = DrawBetween(strip.xMin(), strip.xMax());
    const float y = DrawBetween(strip.yMin(), strip.yMax());
    pos = {x, y};
}

glm::vec2 RandomInNestRect(const Rect& inner, const Rect& outter, const glm::vec2& pos,
                           float space) {
    glm::vec2 out = pos;
    RandomInNestRect(inner, outter, out, space);
    return out;
}

}  // namespace Common::Utils
