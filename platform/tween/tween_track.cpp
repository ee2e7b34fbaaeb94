#include "platform/tween/tween_track.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/transform.h"

namespace Platform {
namespace {

// The orientation of Euler angles in degrees, in Transform's order (Z, then X, then Y).
glm::quat EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

}  // namespace

void LocalRotationTrack::Begin(bool relative) {
    start_ = transform_->localEulerAngles();
    end_ = relative ? start_ + given_ : given_;
}

void LocalRotationTrack::Apply(float p) {
    if (p == 0) {
        transform_->setLocalEulerAngles(start_);
    } else if (p == 1) {
        transform_->setLocalEulerAngles(end_);
    } else if (mode_ == RotateMode::Direct) {
        transform_->setLocalEulerAngles(start_ + (end_ - start_) * p);
    } else {
        transform_->setLocalRotation(glm::slerp(EulerToQuat(start_), EulerToQuat(end_), p));
    }
}

}  // namespace Platform
