/*
 * Finds colliders in two stages: Box2D's broad phase gathers the fixtures near a box, then Query
 * keeps those that match the layer mask and pass an exact shape test. The circle, point and
 * collider overlaps differ only in the box and the test they hand to Query. IsTouching skips the
 * first stage, as it already knows both fixtures.
 */
#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/core/finite.h"
#include "platform/core/world.h"
#include "platform/physics/box2d_links.h"
#include "platform/physics/physics_system.h"

namespace Platform {
namespace {

class FixtureCollector : public b2QueryCallback {
  public:
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        // True tells Box2D to go on; false would end the search at the first fixture.
        return true;
    }
    std::vector<b2Fixture*> found;
};

b2AABB Bounds(glm::vec2 lower, glm::vec2 upper) {
    b2AABB box;
    box.lowerBound.Set(lower.x, lower.y);
    box.upperBound.Set(upper.x, upper.y);
    return box;
}

// The zeros are child indices: circles and polygons have exactly one child.
bool ShapesOverlap(const b2Fixture& a, const b2Fixture& b) {
    return b2TestOverlap(a.GetShape(), 0, b.GetShape(), 0, a.GetBody()->GetTransform(),
                         b.GetBody()->GetTransform());
}

// A disabled body keeps its fixtures but has no broad-phase proxies, so Overlap must check this
// before it asks for the fixture's box.
bool InSimulation(const b2Fixture* fixture) {
    return fixture && fixture->GetBody()->IsEnabled();
}

}  // namespace

std::vector<Ref<Collider2D>> PhysicsSystem2D::Query(
    const b2AABB& box, LayerMask layerMask,
    const std::function<bool(const b2Fixture&)>& test) const {
    FixtureCollector collector;
    box2d_->QueryAABB(&collector, box);
    std::vector<Collider2D*> hits;
    for (const b2Fixture* fixture : collector.found) {
        Collider2D* collider = &ColliderOf(*fixture);
        // Box2D searches with enlarged boxes, so a candidate may lie outside the shape and needs
        // the exact test. A mask of 5 admits layers 0 and 2.
        if ((layerMask & LayerBit(collider->entity().layer())) != 0 && test(*fixture)) {
            hits.push_back(collider);
        }
    }
    // The broad phase reports in the order of its tree, which shifts as bodies move; sorting by id
    // makes the result repeatable.
    std::sort(hits.begin(), hits.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->instanceId() < b->instanceId();
    });
    return {hits.begin(), hits.end()};
}

std::vector<Ref<Collider2D>> PhysicsSystem2D::OverlapCircleAll(glm::vec2 center, float radius,
                                                               LayerMask layerMask) {
    RequireFinite(center, "PhysicsSystem2D.OverlapCircleAll", "center");
    RequireFinite(radius, "PhysicsSystem2D.OverlapCircleAll", "radius");
    if (!(radius >= 0)) {
        return {};
    }
    b2CircleShape circle;
    // The circle is placed in world space, hence the identity transform. For centre (2, 3) and
    // radius 1 the box reaches (3, 4), a corner about 1.41 from the centre that the test rejects.
    circle.m_p.Set(center.x, center.y);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    return Query(Bounds(center - radius, center + radius), layerMask, [&](const b2Fixture& f) {
        return b2TestOverlap(&circle, 0, f.GetShape(), 0, identity, f.GetBody()->GetTransform());
    });
}

std::vector<Ref<Collider2D>> PhysicsSystem2D::OverlapPointAll(glm::vec2 point,
                                                              LayerMask layerMask) {
    RequireFinite(point, "PhysicsSystem2D.OverlapPointAll", "point");
    b2Vec2 p(point.x, point.y);
    return Query(Bounds(point, point), layerMask,
                 [&](const b2Fixture& f) { return f.TestPoint(p); });
}

Ref<Collider2D> PhysicsSystem2D::OverlapPoint(glm::vec2 point, LayerMask layerMask) {
    // Checked here too, so that the error names this method rather than OverlapPointAll.
    RequireFinite(point, "PhysicsSystem2D.OverlapPoint", "point");
    std::vector<Ref<Collider2D>> all = OverlapPointAll(point, layerMask);
    return all.empty() ? Ref<Collider2D>() : all.front();
}

std::vector<Ref<Collider2D>> Collider2D::Overlap(LayerMask layerMask) const {
    const b2Fixture* own = runtime_.fixture;
    if (!InSimulation(own)) {
        return {};
    }
    return world().GetSystem<PhysicsSystem2D>().Query(
        own->GetAABB(0), layerMask,
        [&](const b2Fixture& f) { return &f != own && ShapesOverlap(*own, f); });
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    const b2Fixture* a = runtime_.fixture;
    const b2Fixture* b = other.runtime_.fixture;
    // A collider does not touch itself, though its shape would pass the overlap test.
    return InSimulation(a) && InSimulation(b) && a != b && ShapesOverlap(*a, *b);
}

}  // namespace Platform
