#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <utility>

#include "platform/tween/tween.h"

namespace Platform {

class Transform;

// What a tween changes. Internal to the tween module: Tween calls Begin once, when its delay
// ends, then Apply at every step.
class TweenTrack {
  public:
    virtual ~TweenTrack() = default;
    // Reads the start value; with `relative` the end given at creation is an offset from it.
    virtual void Begin(bool relative) = 0;
    // Writes the value at eased progress `p`: the start at 0 and the end at 1, exactly.
    virtual void Apply(float p) = 0;
};

// A value read through a getter and written through a setter (float or a glm vector).
template <class T>
class ValueTrack final : public TweenTrack {
  public:
    ValueTrack(std::function<T()> get, std::function<void(const T&)> set, T end)
        : get_(std::move(get)), set_(std::move(set)), given_(end) {}

    void Begin(bool relative) override {
        start_ = get_();
        end_ = relative ? start_ + given_ : given_;
    }
    void Apply(float p) override {
        if (p == 0) {
            set_(start_);
        } else if (p == 1) {
            set_(end_);
        } else {
            set_(start_ + (end_ - start_) * p);
        }
    }

  private:
    std::function<T()> get_;
    std::function<void(const T&)> set_;
    T given_;
    T start_{};
    T end_{};
};

// The local Euler angles of a transform (degrees).
class LocalRotationTrack final : public TweenTrack {
  public:
    LocalRotationTrack(Transform& transform, const glm::vec3& endDegrees, RotateMode mode)
        : transform_(&transform), given_(endDegrees), mode_(mode) {}

    void Begin(bool relative) override;
    void Apply(float p) override;

  private:
    Transform* transform_;  // the tween checks that its entity lives before every call
    glm::vec3 given_;
    RotateMode mode_;
    glm::vec3 start_{0};
    glm::vec3 end_{0};
};

}  // namespace Platform
