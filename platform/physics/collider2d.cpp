/*
 * Keeps a Box2D fixture for an enabled collider, on the body of the Rigidbody2D that carries it or
 * on a static body of its own. Attach picks the body and creates the fixture, SyncShape updates it
 * after layer, transform or size changes, and Detach removes it. The geometry comes from a
 * Placement, the collider's centre and angle in the body's frame plus its scale, which the circle
 * and box classes turn into shape and mass. A null runtime_.fixture means detached; setters then
 * just store their value for the next Attach.
 */
#include "platform/physics/collider2d.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "platform/core/entity.h"
#include "platform/core/finite.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/box2d_links.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody2d.h"

namespace Platform {
namespace {

constexpr float kFriction = 0.4f;
constexpr float kMinHalfExtent = 0.0025f;

glm::mat4 LocalMatrix(const Transform& transform) {
    return glm::translate(glm::mat4(1), transform.localPosition()) *
           glm::mat4_cast(transform.localRotation()) *
           glm::scale(glm::mat4(1), transform.localScale());
}

}  // namespace

void Collider2D::setOffset(glm::vec2 offset) {
    RequireFinite(offset, "Collider2D.offset", "value");
    offset_ = offset;
    RefreshShape();
}

void Collider2D::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) {
        return;
    }
    isTrigger_ = trigger;
    // The fixture is replaced, not altered, so its current contacts end and those that still apply
    // begin anew under the new setting.
    if (runtime_.fixture) {
        Rebuild();
    }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return runtime_.fixture ? runtime_.carrier.get() : nullptr;
}

void Collider2D::OnEnable() {
    Attach();
}

void Collider2D::OnDisable() {
    Detach();
}

void Collider2D::OnDestroy() {
    Detach();
}

void Collider2D::RefreshShape() {
    if (runtime_.fixture) {
        SyncShape(true);
    }
}

void Collider2D::Attach() {
    if (runtime_.fixture) {
        return;
    }
    PhysicsSystem2D& physics = world().GetSystem<PhysicsSystem2D>();
    Rigidbody2D* carrier = physics.FindCarrier(entity());
    // Set before the placement is worked out, since PlacementStamp and ComputePlacement read it.
    runtime_.carrier = carrier;
    b2Body* body = carrier ? carrier->runtime_.body.body
                           : physics.CreateBody(runtime_.ownBody, entity(), nullptr,
                                                static_cast<int>(b2_staticBody), true);
    runtime_.layer = entity().layer();
    // Without a finite placement the shape starts as a point at the body's origin.
    runtime_.placementStamp = PlacementStamp();
    std::optional<Placement> placement = FinitePlacement();
    if (!placement) {
        runtime_.placementStamp = kNoStamp;  // looked at again in the next sync
    }
    runtime_.placement = placement.value_or(Placement{glm::vec2(0), 0, glm::vec2(0)});
    std::unique_ptr<b2Shape> shape = NewShape();
    WriteShape(*shape, runtime_.placement);
    b2FixtureDef def;
    def.shape = shape.get();
    def.isSensor = isTrigger_;
    // Box2D's own mass pass asserts on shapes far from their body's origin; the carrier
    // computes its mass from the colliders' sizes instead (Rigidbody2D::UpdateMass).
    def.density = 0;
    def.friction = kFriction;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // CreateFixture clones the shape, so the local one can be freed on return.
    runtime_.fixture = body->CreateFixture(&def);
    if (carrier) {
        carrier->UpdateMass();
    }
}

void Collider2D::Detach() {
    b2Fixture* fixture = runtime_.fixture;
    if (!fixture) {
        return;
    }
    PhysicsSystem2D& physics = world().GetSystem<PhysicsSystem2D>();
    Rigidbody2D* carrier = runtime_.carrier.get();
    // Cleared before Box2D is called, so that contact callbacks find the collider detached and a
    // nested Detach returns at once. The carrier stays in a local for the mass update.
    runtime_.fixture = nullptr;
    runtime_.carrier = nullptr;
    fixture->GetBody()->DestroyFixture(fixture);  // Box2D ends the fixture's contacts
    if (runtime_.ownBody.body) {
        physics.DestroyBody(runtime_.ownBody);
    } else if (carrier) {
        carrier->UpdateMass();
    }
    physics.contacts_->Release(*this);
}

void Collider2D::Rebuild() {
    // Tested after Detach and before a member is touched again, so a collider that is gone,
    // disabled or being destroyed by then is not attached again.
    Ref<Collider2D> self(this);
    Detach();
    if (self && isActiveAndEnabled() && !destroying()) {
        Attach();
    }
}

void Collider2D::SyncShape(bool force) {
    b2Fixture* fixture = runtime_.fixture;
    if (entity().layer() != runtime_.layer) {
        runtime_.layer = entity().layer();
        Refilter(*fixture);
    }
    uint64_t stamp = PlacementStamp();
    // Offset, radius and size are not transforms, so their setters pass `force` to get past this
    // test and the equality test below, where a new radius or size would not show.
    if (!force && stamp == runtime_.placementStamp) {
        return;  // none of the transforms the placement depends on changed
    }
    std::optional<Placement> placement = FinitePlacement();
    if (!placement) {
        // The stamp is not stored, so the next sync tries again; the fixture keeps its shape
        // meanwhile.
        return;
    }
    runtime_.placementStamp = stamp;
    if (!force && *placement == runtime_.placement) {
        return;
    }
    runtime_.placement = *placement;
    WriteShape(*fixture->GetShape(), *placement);
    b2Body* body = fixture->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the fixture's bounds
    if (Rigidbody2D* carrier = runtime_.carrier.get()) {
        carrier->UpdateMass();
    }
}

uint64_t Collider2D::PlacementStamp() const {
    Rigidbody2D* carrier = runtime_.carrier.get();
    return transform().StampBelow(carrier ? &carrier->transform() : &transform());
}

Collider2D::Placement Collider2D::ComputePlacement() const {
    Rigidbody2D* carrier = runtime_.carrier.get();
    const Entity* carrierEntity = carrier ? &carrier->entity() : &entity();
    // The collider's local space in the carrier entity's local space.
    glm::mat4 chain(1);
    // Walks up to just below the carrier, putting each parent's matrix on the left because it
    // applies later. With offset (1, 0), a child 3 units along x and a carrier scale of 2, the
    // centre is at (1 + 3) * 2 = 8. Without a carrier the loop does not run and the chain stays
    // the identity.
    for (const Entity* e = &entity(); e && e != carrierEntity; e = e->parent()) {
        chain = LocalMatrix(e->transform()) * chain;
    }
    // The body's frame is the carrier entity's, without its scale.
    glm::vec2 carrierScale(carrierEntity->transform().lossyScale());
    // The 0 in w drops the translation and leaves the direction of the collider's x axis: turned
    // 90 degrees under an unscaled carrier it is (0, 1), an angle of pi / 2.
    glm::vec2 axis = glm::vec2(chain * glm::vec4(1, 0, 0, 0)) * carrierScale;
    Placement placement;
    placement.center = glm::vec2(chain * glm::vec4(offset_, 0, 1)) * carrierScale;
    placement.angle = std::atan2(axis.y, axis.x);
    // Mirroring must not give negative sizes, so a scale of -2 counts as 2.
    placement.scale = glm::abs(glm::vec2(entity().transform().lossyScale()));
    return placement;
}

std::optional<Collider2D::Placement> Collider2D::FinitePlacement() {
    Placement placement = ComputePlacement();
    // Finite values can still overflow when multiplied, so FitsScale tests the product: a radius
    // of 1e30 at scale 1e10 would be 1e40, beyond a float.
    if (IsFinite(placement.center) && IsFinite(placement.angle) && IsFinite(placement.scale) &&
        FitsScale(placement.scale)) {
        runtime_.placementRefused = false;
        return placement;
    }
    // Logs once per run of refused placements; the next good one resets the flag.
    if (!runtime_.placementRefused) {
        Log::ErrorF(
            "physics: the shape of {} on '{}' is not finite in its body's frame; it "
            "keeps its last shape",
            typeName(), entity().name());
        runtime_.placementRefused = true;
    }
    return std::nullopt;
}

void CircleCollider2D::setRadius(float radius) {
    RequireFinite(radius, "CircleCollider2D.radius", "value");
    radius_ = std::max(radius, 0.0f);
    RefreshShape();
}

std::unique_ptr<b2Shape> CircleCollider2D::NewShape() const {
    return std::make_unique<b2CircleShape>();
}

bool CircleCollider2D::FitsScale(glm::vec2 scale) const {
    return IsFinite(radius_ * std::max(scale.x, scale.y));
}

Collider2D::Mass CircleCollider2D::MassAt(const Placement& placement) const {
    // Gives the area and the moment about the circle's own centre for density 1, in double because
    // r^4 of a large float would overflow a float. An unevenly scaled circle takes the larger
    // factor: radius 0.5 at scale (2, 3) gives r = 1.5.
    double r = double{radius_} * std::max(placement.scale.x, placement.scale.y);
    double area = std::numbers::pi * r * r;
    return {area, glm::dvec2(placement.center), area * r * r / 2};
}

void CircleCollider2D::WriteShape(b2Shape& shape, const Placement& placement) const {
    auto& circle = static_cast<b2CircleShape&>(shape);
    circle.m_p.Set(placement.center.x, placement.center.y);
    circle.m_radius = radius_ * std::max(placement.scale.x, placement.scale.y);
}

void BoxCollider2D::setSize(glm::vec2 size) {
    RequireFinite(size, "BoxCollider2D.size", "value");
    size_ = size;
    RefreshShape();
}

std::unique_ptr<b2Shape> BoxCollider2D::NewShape() const {
    return std::make_unique<b2PolygonShape>();
}

bool BoxCollider2D::FitsScale(glm::vec2 scale) const {
    return IsFinite(glm::abs(size_) * scale * 0.5f);
}

glm::vec2 BoxCollider2D::HalfExtents(const Placement& placement) const {
    // A negative size counts by its magnitude, and the floor keeps a flat box a valid polygon:
    // size (2, 0) at scale 1 gives (1, 0.0025).
    return glm::max(glm::abs(size_) * placement.scale * 0.5f, glm::vec2(kMinHalfExtent));
}

Collider2D::Mass BoxCollider2D::MassAt(const Placement& placement) const {
    // Uses the same half extents as WriteShape, so mass and shape agree. Half extents (1, 0.5)
    // give area 2 and moment 2 * (1 + 0.25) / 3, about 0.83.
    glm::dvec2 half(HalfExtents(placement));
    double area = 4 * half.x * half.y;
    return {area, glm::dvec2(placement.center), area * (half.x * half.x + half.y * half.y) / 3};
}

void BoxCollider2D::WriteShape(b2Shape& shape, const Placement& placement) const {
    glm::vec2 half = HalfExtents(placement);
    static_cast<b2PolygonShape&>(shape).SetAsBox(half.x, half.y, ToB2(placement.center),
                                                 placement.angle);
}

}  // namespace Platform
