/*
 * Turns a transform between two rotations given in Euler degrees, blending either the angles or
 * their quaternions.
 */
#include "platform/tween/tween_track.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/transform.h"

namespace Platform {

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
        // Slerp takes the shorter arc: from 0 to 270 degrees about one axis it turns 90 degrees
        // backwards, where Direct turns the full 270.
        transform_->setLocalRotation(glm::slerp(EulerToQuat(start_), EulerToQuat(end_), p));
    }
}

}  // namespace Platform
