/*
 * Each setter stores its value in settings_ and passes it to the Box2D body when there is one, so
 * values set earlier wait there until OnCreate applies them. Once the body exists, it holds the
 * live velocity and position. UpdateMass derives centre and inertia from the attached fixtures,
 * and must follow calls that make Box2D reset its mass data. BeginMove and EndMove bracket one
 * step, swapping in a temporary velocity and restoring the old one. OnEnable, OnDisable and
 * OnDestroy use the body unchecked, so OnCreate must have run first.
 */
#include "platform/physics/rigidbody2d.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/finite.h"
#include "platform/core/world.h"
#include "platform/physics/box2d_links.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics_system.h"

namespace Platform {
namespace {

// Box2D replaces a mass of 0 or less with 1, so a tiny positive floor keeps very light bodies
// light.
constexpr float kMinMass = 0.0001f;

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

}  // namespace

Rigidbody2D::Rigidbody2D(const Rigidbody2D& other) : Component(other), settings_(other.settings_) {
    // The copied setting is only the last value stored; steps change the velocity in the body, so
    // the live one is read.
    settings_.velocity = other.velocity();
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    if (settings_.type == type) {
        return;
    }
    settings_.type = type;
    if (b2Body* body = runtime_.body.body) {
        body->SetType(ToB2(type));
        // SetType makes Box2D recompute the mass from fixture densities, which are zero here, so
        // the configured mass has to be put back.
        UpdateMass();
        // Box2D ended the body's contacts.
        world().GetSystem<PhysicsSystem2D>().contacts_->Deliver(false);
    }
}

glm::vec2 Rigidbody2D::velocity() const {
    if (const b2Body* body = runtime_.body.body) {
        return ToGlm(body->GetLinearVelocity());
    }
    return settings_.velocity;
}

void Rigidbody2D::setVelocity(glm::vec2 velocity) {
    // Checked before anything is stored, so a refused value leaves both the setting and the body
    // as they were.
    RequireFinite(velocity, "Rigidbody2D.velocity", "value");
    settings_.velocity = velocity;
    if (b2Body* body = runtime_.body.body) {
        body->SetLinearVelocity(ToB2(velocity));
    }
}

void Rigidbody2D::setDrag(float drag) {
    RequireFinite(drag, "Rigidbody2D.drag", "value");
    // A negative drag would make damping speed the body up; -2 is stored as 0.
    settings_.drag = std::max(drag, 0.0f);
    if (b2Body* body = runtime_.body.body) {
        body->SetLinearDamping(settings_.drag);
    }
}

void Rigidbody2D::setMass(float mass) {
    RequireFinite(mass, "Rigidbody2D.mass", "value");
    settings_.mass = std::max(mass, kMinMass);
    UpdateMass();
}

void Rigidbody2D::setGravityScale(float scale) {
    RequireFinite(scale, "Rigidbody2D.gravityScale", "value");
    settings_.gravityScale = scale;
    if (b2Body* body = runtime_.body.body) {
        body->SetGravityScale(scale);
    }
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    settings_.freezeRotation = freeze;
    if (b2Body* body = runtime_.body.body) {
        body->SetFixedRotation(freeze);
        // SetFixedRotation also resets the mass data from the fixtures.
        UpdateMass();
    }
}

glm::vec2 Rigidbody2D::position() const {
    if (const b2Body* body = runtime_.body.body) {
        return ToGlm(body->GetPosition());
    }
    return glm::vec2(entity().transform().position());
}

void Rigidbody2D::MovePosition(glm::vec2 position) {
    RequireFinite(position, "Rigidbody2D.MovePosition", "position");
    runtime_.moveTarget = position;
}

void Rigidbody2D::UpdateMass() {
    b2Body* body = runtime_.body.body;
    if (!body || body->GetType() != b2_dynamicBody) {
        return;
    }
    // The colliders' areas at a density of 1, then scaled to the configured mass.
    double area = 0;
    // Sums are kept in double. Example with mass 2: areas 1 and 3 centred at x = 0 and 4 give a
    // centre of 12 / 4 = 3; the arms -3 and 1 add 9 + 3 = 12 to the parts' own inertias, and that
    // total is scaled by 2 / 4.
    glm::dvec2 weighted(0);
    std::vector<Collider2D::Mass> parts;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        const Collider2D& collider = ColliderOf(*f);
        parts.push_back(collider.MassAt(collider.runtime_.placement));
        area += parts.back().area;
        weighted += parts.back().area * parts.back().center;
    }
    b2MassData data;
    data.mass = settings_.mass;
    data.center.SetZero();
    data.I = 0;
    // Without a usable area the mass sits at the body's origin with no rotational inertia.
    if (area > 0 && std::isfinite(area)) {
        glm::dvec2 center = weighted / area;
        double inertia = 0;  // about the centre of mass
        for (const Collider2D::Mass& part : parts) {
            glm::dvec2 arm = part.center - center;
            inertia += part.inertia + part.area * glm::dot(arm, arm);
        }
        data.center.Set(static_cast<float>(center.x), static_cast<float>(center.y));
        // Box2D takes the inertia about the body's origin and moves it back to the centre in
        // single precision, asserting that it stays positive; where that loses every digit the
        // body takes no rotational inertia (it does not turn) rather than an assertion.
        float aboutOrigin = static_cast<float>(inertia * settings_.mass / area) +
                            settings_.mass * b2Dot(data.center, data.center);
        float back = aboutOrigin - settings_.mass * b2Dot(data.center, data.center);
        if (std::isfinite(aboutOrigin) && back > 0) {
            data.I = aboutOrigin;
        }
    }
    body->SetMassData(&data);
}

void Rigidbody2D::BeginMove(float fixedDeltaTime) {
    b2Body* body = runtime_.body.body;
    if (!runtime_.moveTarget) {
        return;
    }
    glm::vec2 target = *runtime_.moveTarget;
    // Consumed before the checks below, so a move that cannot be made is dropped, not retried in a
    // later step.
    runtime_.moveTarget.reset();
    if (body->GetType() == b2_staticBody || fixedDeltaTime <= 0) {
        return;
    }
    // From x = 1 to 1.5 in a step of 0.02 takes a velocity of 25.
    glm::vec2 step = (target - position()) / fixedDeltaTime;
    if (!IsFinite(step)) {
        return;  // a target too far for a float velocity: the move is dropped
    }
    runtime_.velocityBeforeMove = velocity();
    body->SetLinearVelocity(ToB2(step));
}

// Puts back the velocity saved by BeginMove, discarding what the step did to it; does nothing when
// no move was started.
void Rigidbody2D::EndMove() {
    if (runtime_.velocityBeforeMove) {
        glm::vec2 v = *runtime_.velocityBeforeMove;
        runtime_.velocityBeforeMove.reset();
        runtime_.body.body->SetLinearVelocity(ToB2(v));
    }
}

void Rigidbody2D::OnCreate() {
    PhysicsSystem2D& physics = world().GetSystem<PhysicsSystem2D>();
    // Created disabled: OnEnable lets it into the simulation.
    b2Body* body = physics.CreateBody(runtime_.body, entity(), this,
                                      static_cast<int>(ToB2(settings_.type)), false);
    body->SetLinearVelocity(ToB2(settings_.velocity));
    body->SetLinearDamping(settings_.drag);
    body->SetGravityScale(settings_.gravityScale);
    body->SetFixedRotation(settings_.freezeRotation);
    UpdateMass();
    physics.AddCarrier(*this);
}

void Rigidbody2D::OnEnable() {
    // The entity may have moved while the body was out of the simulation.
    world().GetSystem<PhysicsSystem2D>().FollowTransform(runtime_.body, true);
    // Enabled only after the pose is current, so its fixtures do not enter the simulation at the
    // old place.
    runtime_.body.body->SetEnabled(true);
}

void Rigidbody2D::OnDisable() {
    runtime_.body.body->SetEnabled(false);
    // A pending target must not pull the body away when it is enabled again.
    runtime_.moveTarget.reset();
    // Box2D ended the body's contacts.
    world().GetSystem<PhysicsSystem2D>().contacts_->Deliver(false);
}

void Rigidbody2D::OnDestroy() {
    PhysicsSystem2D& physics = world().GetSystem<PhysicsSystem2D>();
    // Removed first, so that the search for a new carrier cannot pick this one again.
    physics.RemoveCarrier(*this);
    // Collected beforehand because rebuilding changes the fixture list being walked; a Ref is
    // tested before use, as its collider may be gone by then.
    std::vector<Ref<Collider2D>> carried;
    for (b2Fixture* f = runtime_.body.body->GetFixtureList(); f; f = f->GetNext()) {
        carried.emplace_back(&ColliderOf(*f));
    }
    // The colliders move to the next carrier above, or to static bodies of their own.
    for (const Ref<Collider2D>& collider : carried) {
        if (collider) {
            collider->Rebuild();
        }
    }
    // Comes last, since destroying a body also destroys the fixtures still on it.
    physics.DestroyBody(runtime_.body);
}

}  // namespace Platform
