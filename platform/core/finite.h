#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform {

// A NaN or an infinity given where the engine needs a finite number: a position, angle, scale,
// size, velocity, force, radius or time step on its way to the physics, audio or tween code.
class NonFiniteError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

inline bool IsFinite(float value) {
    return std::isfinite(value);
}
template <glm::length_t L, glm::qualifier Q>
bool IsFinite(const glm::vec<L, float, Q>& value) {
    for (glm::length_t i = 0; i < L; ++i) {
        if (!std::isfinite(value[i])) {
            return false;
        }
    }
    return true;
}
template <glm::qualifier Q>
bool IsFinite(const glm::qua<float, Q>& value) {
    return IsFinite(glm::vec4(value.x, value.y, value.z, value.w));
}

// "<operation>: <argument> must be finite, not <values>", as NonFiniteError.
[[noreturn]] void ThrowNonFinite(std::string_view operation, std::string_view argument,
                                 const float* values, int count);

// Each throws NonFiniteError naming `operation` (as scripts see it: "Transform.position") and
// `argument` unless every component of `value` is finite.
inline void RequireFinite(float value, std::string_view operation, std::string_view argument) {
    if (!IsFinite(value)) {
        ThrowNonFinite(operation, argument, &value, 1);
    }
}
template <glm::length_t L, glm::qualifier Q>
void RequireFinite(const glm::vec<L, float, Q>& value, std::string_view operation,
                   std::string_view argument) {
    if (!IsFinite(value)) {
        ThrowNonFinite(operation, argument, &value[0], L);
    }
}
template <glm::qualifier Q>
void RequireFinite(const glm::qua<float, Q>& value, std::string_view operation,
                   std::string_view argument) {
    RequireFinite(glm::vec4(value.x, value.y, value.z, value.w), operation, argument);
}

}  // namespace Platform
