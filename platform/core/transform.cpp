/*
 * Computes world-space values from the local position, Euler angles and scale by walking up the
 * parent chain on each call; nothing is cached here. World setters go the other way, through the
 * parent's inverse, and store local values. A change of a local value or of the parent calls
 * Touch, which takes the next process-wide stamp for caches to compare through worldStamp or
 * StampBelow. A parent link has two halves, parent_ and the parent's children_, which must change
 * together.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/entity.h"
#include "platform/core/finite.h"

namespace Platform {
namespace {

uint64_t lastStamp = 0;
uint64_t lastHierarchyStamp = 0;

float WrapDegrees(float d) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float w = std::fmod(d, 360.0f);
    if (w < 0) {
        w += 360.0f;
    }
    return w;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    if (r.x == 0 && r.y == 0) {
        // The 2D case, a turn about z alone: the product below with two identities, exactly.
        return glm::quat(std::cos(r.z * 0.5f), 0, 0, std::sin(r.z * 0.5f));
    }
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Inverse of EulerToQuat (Z, X, Y order), in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row].
    float sx = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told
        // apart, so y takes the whole turn: (90, 50, 20) reads back as (90, 30, 0), the same
        // rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return glm::vec3(WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
                     WrapDegrees(glm::degrees(z)));
}

void Transform::Touch(bool scale) {
    stamp_ = ++lastStamp;
    if (scale) {
        scaleStamp_ = stamp_;
    }
}

uint64_t Transform::worldStamp() const {
    uint64_t stamp = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        stamp = std::max(stamp, t->stamp_);
    }
    return stamp;
}

uint64_t Transform::StampBelow(const Transform* top) const {
    uint64_t stamp = 0;
    const Transform* t = this;
    for (; t && t != top; t = t->parent_) {
        stamp = std::max(stamp, t->stamp_);
    }
    // Only scale stamps count from `top` upwards, so moving or turning `top` leaves the result
    // alone. A new parent up there does count, since Touch(true) marks that as a scale change too.
    for (; t; t = t->parent_) {
        stamp = std::max(stamp, t->scaleStamp_);
    }
    return stamp;
}

uint64_t Transform::hierarchyStamp() {
    return lastHierarchyStamp;
}

glm::quat Transform::localRotation() const {
    return EulerToQuat(localEuler_);
}

void Transform::setLocalPosition(const glm::vec3& p) {
    RequireFinite(p, "Transform.localPosition", "value");
    localPosition_ = p;
    Touch(false);
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    RequireFinite(degrees, "Transform.localEulerAngles", "value");
    localEuler_ = degrees;
    Touch(false);
}

void Transform::setLocalScale(const glm::vec3& s) {
    RequireFinite(s, "Transform.localScale", "value");
    localScale_ = s;
    Touch(true);
}

void Transform::setLocalRotation(const glm::quat& q) {
    RequireFinite(q, "Transform.localRotation", "value");
    // Only Euler angles are stored, so localRotation() rebuilds the quaternion and may return -q,
    // which is the same rotation.
    localEuler_ = QuatToEuler(q);
    Touch(false);
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Read right to left: scale first, then rotate, then move. A parent at x = 10 with scale 2
    // puts a child at local x = 3 at world x = 16.
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) *
                      glm::mat4_cast(localRotation()) * glm::scale(glm::mat4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const glm::vec3& p) {
    RequireFinite(p, "Transform.position", "value");
    glm::vec3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    // A finite `p` can still have no finite local value, because inverting the matrix of a parent
    // scaled to 0 divides by zero. The check comes before the store.
    RequireFinite(local, "Transform.position", "the local position under the parent");
    localPosition_ = local;
    Touch(false);
}

void Transform::Translate(const glm::vec3& delta) {
    RequireFinite(delta, "Transform.Translate", "delta");
    setPosition(position() + delta);
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation() : localRotation();
}

void Transform::setRotation(const glm::quat& q) {
    RequireFinite(q, "Transform.rotation", "value");
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const {
    // A root returns its angles as they were set, so 450 stays 450; under an unrotated parent the
    // trip through a quaternion gives 90.
    return parent_ ? QuatToEuler(rotation()) : localEuler_;
}

void Transform::setEulerAngles(const glm::vec3& degrees) {
    RequireFinite(degrees, "Transform.eulerAngles", "value");
    if (parent_) {
        setRotation(EulerToQuat(degrees));
    } else {
        localEuler_ = degrees;
        Touch(false);
    }
}

glm::vec3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotation, so it is exact only while no rotated child
    // sits under an unevenly scaled parent.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1));
}

void Transform::DetachFromParent() {
    if (parent_) {
        Touch(true);
        ++lastHierarchyStamp;
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    // IsChildOf also climbs from the new parent to find this transform; linking under a descendant
    // would close a loop, and the walks up parent_ would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) {
        return;
    }
    // Read before the relinking, since afterwards these calls would go through the new parent.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    owner_->ReparentTo(parent ? &parent->entity() : nullptr, [&] {
        DetachFromParent();
        parent_ = parent;
        Touch(true);
        ++lastHierarchyStamp;
        if (parent_) {
            parent_->children_.push_back(this);
        }
    });
    if (keepWorld) {
        // Under a parent that cannot hold the world values (scaled to 0, or out of the float
        // range) the local ones stay, as without `keepWorld`.
        glm::vec3 localPos = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        glm::quat localRot = parent_ ? glm::inverse(parent_->rotation()) * worldRot : worldRot;
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1);
        // World scale 6 under a parent scale of 2 gives 3; a parent axis of 0 gives 0 instead of a
        // division by zero.
        glm::vec3 localScale(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                             parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                             parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
        if (IsFinite(localPos) && IsFinite(localRot) && IsFinite(localScale)) {
            localPosition_ = localPos;
            localEuler_ = QuatToEuler(localRot);
            localScale_ = localScale;
            Touch(true);
        }
    }
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        return 0;
    }
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        return;
    }
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, against the shortened list: in A, B, C, moving A to 2 gives B, C,
    // A, and any larger index does the same. No stamp is taken, as sibling order changes no world
    // value.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    // An empty path returns this transform. Each part takes the first child of that name and never
    // backtracks: with two children "Arm", "Arm/Hand" searches only the first.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->entity().name() == part) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform itself, so a transform counts as its own child.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace Platform
