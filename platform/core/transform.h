#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/reflect/markers.h"

namespace Platform {

class Entity;

// Rotation of Euler angles in degrees, applied Z, then X, then Y; and back, in [0, 360).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);

// Position, rotation and scale of an entity, and its place in the hierarchy. Euler angles are
// degrees, applied Z, then X, then Y. Children keep the order in which they were attached.
class Transform {
  public:
    QUORVEL_HIDDEN explicit Transform(Entity& owner) : owner_(&owner) {}

    Entity& entity() const { return *owner_; }

    // Every setter refuses a NaN or an infinity (NonFiniteError, platform/core/finite.h), and
    // a world-space setter a value that has no finite local value under the parent chain (a
    // parent scaled to 0): the transform keeps its values.
    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p);
    const glm::vec3& localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s);
    glm::quat localRotation() const;
    void setLocalRotation(const glm::quat& q);

    // World-space values, through the parent chain.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    void Translate(const glm::vec3& delta);

    QUORVEL_HIDDEN glm::mat4 localToWorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    Transform* parent() const { return parent_; }
    // Moves this transform under `parent` (nullptr: to the scene root). With `keepWorld` the
    // world position, rotation and scale stay; otherwise the local values stay.
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Descendant by a "/"-separated path of names, or nullptr.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    // Change stamps, for caches of world values: each change of a local value or of the parent
    // takes a stamp from one process-wide counter that only grows, so a cache that kept the
    // largest stamp of the transforms its value depends on is stale exactly when that largest
    // stamp grew. The largest stamp of this transform and its ancestors (any world value).
    QUORVEL_HIDDEN uint64_t worldStamp() const;
    // The largest stamp of the transforms from this one up to `top`, excluded (everything when
    // `top` is not an ancestor), and of the scale changes of `top` and its ancestors: what a
    // value in `top`'s unscaled frame depends on.
    QUORVEL_HIDDEN uint64_t StampBelow(const Transform* top) const;
    // Grows with every change of parent anywhere.
    QUORVEL_HIDDEN static uint64_t hierarchyStamp();

  private:
    friend class Entity;
    friend class World;
    void DetachFromParent();
    // Marks a change of a local value; `scale`: the scale changed too.
    void Touch(bool scale);

    Entity* owner_;
    uint64_t stamp_ = 0;       // the last change of any local value or of the parent
    uint64_t scaleStamp_ = 0;  // the last change of the local scale or of the parent
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0};
    glm::vec3 localEuler_{0};
    glm::vec3 localScale_{1};
};

}  // namespace Platform
