#pragma once

#include <glm/vec4.hpp>

namespace Platform {

// A colour: red, green, blue and alpha, each 0 to 1 (the type colour tweens animate).
using Color = glm::vec4;

}  // namespace Platform
