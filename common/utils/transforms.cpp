/*
 * Creates, places, walks and searches scene objects through their transforms. Functions that run
 * over children first copy the list when the work may change it, and read it directly when they
 * only count. The range searches share one x-y distance test, and their list-returning and
 * pointer-returning forms here forward to the templates in the header.
 */
#include "common/utils/transforms.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Common::Utils {

using Platform::Entity;
using Platform::Transform;

Entity* AddChild(Entity* Parent, const Entity* template_, const glm::vec3& Pos, bool isLocal) {
    if (!template_) {
        return nullptr;
    }
    // The copy is made in the template's own world, whichever parent is given.
    Entity* child = template_->world().Instantiate(*template_, Parent);
    Transform& transform = child->transform();
    if (isLocal) {
        transform.setLocalPosition(Pos);
    } else {
        transform.setPosition(Pos);
    }
    // Replaces the scale and rotation the copy brought from its template.
    transform.setLocalScale({1, 1, 1});
    transform.setLocalEulerAngles({0, 0, 0});
    return child;
}

void SetTransformProperty(const TransformProperty& prop) {
    Transform* target = prop.target;
    if (!target) {
        Platform::Log::Error("SetTransformProperty: no target transform was given");
        return;
    }
    // Parenting comes first because the local values set below are relative to the new parent;
    // done last, keeping the world position would rewrite the local one.
    target->SetParent(prop.parent, true);
    if (prop.localPos) {
        target->setLocalPosition(*prop.localPos);
    } else if (prop.worldPos) {
        target->setPosition(*prop.worldPos);
    }
    if (prop.localEuler) {
        target->setLocalEulerAngles(*prop.localEuler);
    }
    if (prop.localScale) {
        target->setLocalScale(*prop.localScale);
    }
}

void TraversalAllChild(Transform& trans, const Platform::Function<void(Transform&)>& cb) {
    // Refs instead of raw pointers let the second loop notice a child that an earlier callback
    // destroyed.
    std::vector<Platform::Ref<Entity>> children;
    children.reserve(trans.childCount());
    for (Transform* child : trans.children()) {
        children.emplace_back(&child->entity());
    }
    for (const Platform::Ref<Entity>& child : children) {
        if (Entity* alive = child.get()) {
            cb(alive->transform());
        }
    }
}

void RemoveAllChild(Transform& transform) {
    // Walks a copy, so whatever destroying does to the list of children does not matter.
    std::vector<Transform*> children = transform.children();
    for (Transform* child : children) {
        // Destroys the child's whole entity, not just its transform.
        Platform::Destroy(&child->entity());
    }
}

int GetActiveChildCount(const Transform& trans) {
    int count = 0;
    for (const Transform* child : trans.children()) {
        count += child->entity().activeInHierarchy() ? 1 : 0;
    }
    return count;
}

void FacingToPos(Transform& trans, const glm::vec3& pos) {
    const float x = trans.position().x;
    glm::vec3 scale = trans.localScale();
    // The sides are compared in world x but the flip is made in local scale. Taking the absolute
    // value first makes repeated calls stable: a scale x of 2 or -2 becomes -2 for a target on the
    // right.
    if (pos.x > x) {
        scale.x = -std::abs(scale.x);
    } else if (pos.x < x) {
        scale.x = std::abs(scale.x);
    } else {
        return;
    }
    trans.setLocalScale(scale);
}

namespace detail {

bool InRangeXY(const Platform::Component& component, const glm::vec3& targetPos, float distance) {
    // Converting to vec2 drops z, so depth does not count. The limit is inclusive: a component
    // exactly `distance` away is in range, and a negative distance matches nothing.
    return glm::distance(glm::vec2(component.transform().position()), glm::vec2(targetPos)) <=
           distance;
}

}  // namespace detail
Platform::Transform* GetInRangeTransform(const std::vector<Platform::Component*>& comps,
                                         const glm::vec3& targetPos, float distance) {
    Platform::Transform* trans = nullptr;
    // Leaves `trans` at nullptr when no component is in range.
    GetInRangeTransform(comps, targetPos, distance, trans);
    return trans;
}

std::vector<Platform::Transform*> GetInRangeTransforms(
    const std::vector<Platform::Component*>& comps, const glm::vec3& targetPos, float distance) {
    std::vector<Platform::Transform*> transforms;
    GetInRangeTransforms(comps, targetPos, distance, transforms);
    return transforms;
}

}  // namespace Common::Utils
