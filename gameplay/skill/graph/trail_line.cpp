/*
 * Lays evenly spaced points behind a moving target and keeps collider copies and a line renderer
 * on them. OnUpdate turns the distance from lastTargetPos into whole steps, AddNode appends a
 * point and creates or recycles its collider, and WriteLine hands the points to the renderer once
 * all steps are done. AddNode and RemoveEnd change linePositions and colliders together, so one
 * index means the same point in both.
 */
#include "gameplay/skill/graph/trail_line.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/checked.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"

namespace Quorvel::SkillGraph::Func {

void TrailLine::OnCreate() {
    lrComp = Platform::Ref<Platform::LineRenderer>(entity().GetComponent<Platform::LineRenderer>());
    if (Platform::LineRenderer* line = lrComp.get()) {
        line->useWorldSpace = true;
        line->material = traceMaterial;
    }
    linePositions.clear();
    colliders.clear();
    if (Platform::Entity* target = targetOptional.get()) {
        lastTargetPos = target->transform().position();
    }
}

void TrailLine::OnUpdate(float) {
    // The radius goes on the template object, before this frame makes any copies from it.
    if (Platform::Entity* copy = colliderGO.get()) {
        if (auto* circle = copy->GetComponent<Platform::CircleCollider2D>()) {
            circle->setRadius(colliderSize);
        }
    }
    if (Platform::LineRenderer* line = lrComp.get()) {
        line->startWidth = traceWidth;
        line->endWidth = traceWidth;
    }
    Platform::Entity* target = targetOptional.get();
    // A spacing of 0 would lay points without end; a negative or NaN one has no meaning.
    if (!target || !(colliderSize > 0)) {
        return;
    }
    glm::vec3 to = target->transform().position();
    float d = glm::distance(lastTargetPos, to);
    if (!(d >= colliderSize)) {
        return;
    }
    // Only whole steps count: at a spacing of 0.2, a distance of 0.5 gives 2 points, and the
    // remaining 0.1 carries over because lastTargetPos stops at the last point.
    int steps = Platform::TruncateToInt(std::floor(d / colliderSize));
    // Only the last lenMax points stay: the ones before them would be laid and recycled in
    // this same frame, so the trail skips straight past them.
    int kept = std::max(lenMax, 1);
    if (steps > kept) {
        const auto skipped = static_cast<float>(steps - kept);
        // With lenMax 10 and 14 steps this moves 4 spacings ahead and leaves 10 to lay. The
        // direction has a length here, since d is at least colliderSize.
        lastTargetPos += glm::normalize(to - lastTargetPos) * (colliderSize * skipped);
        steps = kept;
    }
    for (int i = 0; i < steps; ++i) {
        glm::vec3 gap = to - lastTargetPos;
        float left = glm::length(gap);
        // Landing on the target for a short remainder keeps rounding from overshooting it and
        // avoids dividing by a length of 0.
        lastTargetPos = left <= colliderSize ? to : lastTargetPos + gap / left * colliderSize;
        AddNode(lastTargetPos);
    }
    WriteLine();
}

void TrailLine::AddNode(glm::vec3 pos) {
    Platform::LineRenderer* line = lrComp.get();
    if (line && line->positionCount() < lenMax) {
        line->setPositionCount(line->positionCount() + 1);
    }
    Platform::Entity* node = nullptr;
    if (static_cast<int>(colliders.size()) < lenMax) {
        if (Platform::Entity* original = colliderGO.get()) {
            node = world().Instantiate(*original, colRoot.get());
        }
    } else {
        node = RemoveEnd();
    }
    if (node) {
        node->transform().setPosition(pos);
    }
    // A missing node is stored too, which keeps both lists the same length.
    colliders.emplace_back(node);
    linePositions.push_back(pos);
}

Platform::Entity* TrailLine::RemoveEnd() {
    if (!linePositions.empty()) {
        linePositions.erase(linePositions.begin());
    }
    if (colliders.empty()) {
        return nullptr;
    }
    Platform::Entity* oldest = colliders.front().get();
    colliders.erase(colliders.begin());
    return oldest;
}

void TrailLine::WriteLine() {
    Platform::LineRenderer* line = lrComp.get();
    if (!line) {
        return;
    }
    int count = std::min(line->positionCount(), static_cast<int>(linePositions.size()));
    for (int i = 0; i < count; ++i) {
        line->SetPosition(i, linePositions[static_cast<size_t>(i)]);
    }
}

}  // namespace Quorvel::SkillGraph::Func
