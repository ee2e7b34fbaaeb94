#pragma once

#include <glm/vec2.hpp>

namespace Platform {

// An axis-aligned rectangle: its minimum corner (x, y) and its size. The edges are x and
// x + width, y and y + height as given: a negative size leaves the "minimum" edge above the
// "maximum" one, and nothing reorders them.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    // The rectangle between two edges on each axis.
    static Rect FromMinMax(float xMin, float yMin, float xMax, float yMax) {
        return Rect{xMin, yMin, xMax - xMin, yMax - yMin};
    }

    float xMin() const { return x; }
    float xMax() const { return x + width; }
    float yMin() const { return y; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {xMin(), yMin()}; }
    glm::vec2 max() const { return {xMax(), yMax()}; }
    glm::vec2 center() const { return {x + width / 2, y + height / 2}; }
    glm::vec2 size() const { return {width, height}; }

    bool operator==(const Rect&) const = default;
};

}  // namespace Platform
