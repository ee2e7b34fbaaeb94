#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"

namespace Quorvel::SkillGraph::Func {

// A trail of points `colliderSize` apart behind `targetOptional`, at most `lenMax` of them,
// each with a copy of `colliderGO` (a circle collider of radius `colliderSize`) under
// `colRoot`; the oldest point and collider are recycled first. The points also feed the line
// renderer on the same object.
class TrailLine : public Platform::Component {
  public:
    Platform::Ref<Platform::Entity> targetOptional;
    int lenMax = 10;
    Platform::Ref<Platform::LineRenderer> lrComp;
    // Points and collider objects, oldest first.
    std::vector<glm::vec3> linePositions;
    std::vector<Platform::Ref<Platform::Entity>> colliders;
    Platform::Ref<Platform::Entity> colliderGO;
    Platform::Ref<Platform::Entity> colRoot;
    glm::vec3 lastTargetPos{0};
    // World units; 0 or less lays no points.
    float colliderSize = 0.2f;
    Platform::Ref<Platform::Material> traceMaterial;
    float traceWidth = 0.3f;

    // Lays a point at `pos` with a collider object (a new copy while fewer than lenMax exist,
    // else the oldest one).
    void AddNode(glm::vec3 pos);
    // Drops the oldest point and returns its collider object (nothing when there is none).
    Platform::Entity* RemoveEnd();

    void OnCreate() override;
    // Follows the target: one point per colliderSize of distance since the last point.
    void OnUpdate(float deltaTime) override;

  private:
    void WriteLine();
};

}  // namespace Quorvel::SkillGraph::Func
