#include "platform/physics/physics_system.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <limits>

#include "platform/core/entity.h"
#include "platform/core/finite.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/box2d_links.h"
#include "platform/physics/contact_tracker.h"

namespace Platform {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// The 2D pose of a transform: world x and y, and the angle of its x axis about z.
struct Pose2D {
    glm::vec2 position;
    float angle;
};

Pose2D ReadPose(const Transform& transform) {
    glm::vec3 axis = transform.rotation() * glm::vec3(1, 0, 0);
    return {glm::vec2(transform.position()), std::atan2(axis.y, axis.x)};
}

bool IsFinite(const Pose2D& pose) {
    return Platform::IsFinite(pose.position) && Platform::IsFinite(pose.angle);
}

// Whether the body may take `pose`: finite values only reach Box2D. Finite local values can
// still compose to a world pose beyond the float range; the body then stays where it is, and
// the error is logged once until the pose is finite again.
bool Followable(BodyState& state, const Entity& entity, const Pose2D& pose) {
    if (IsFinite(pose)) {
        state.poseRefused = false;
        return true;
    }
    if (!state.poseRefused) {
        Log::ErrorF("physics: the world pose of '{}' is not finite; its body stays where it is",
                    entity.name());
        state.poseRefused = true;
    }
    return false;
}

void Remember(BodyState& state, const Pose2D& transformPose, const b2Body& body) {
    state.transformPosition = transformPose.position;
    state.transformAngle = transformPose.angle;
    state.transformStamp = state.entity->transform().worldStamp();
    state.bodyPosition = ToGlm(body.GetPosition());
    state.bodyAngle = body.GetAngle();
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

}  // namespace

// Lets two fixtures make a contact when the layer matrix lets their colliders' layers collide.
class PhysicsSystem2D::LayerFilter : public b2ContactFilter {
  public:
    explicit LayerFilter(const PhysicsSystem2D& system) : system_(system) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return system_.LayersCollide(ColliderOf(*a).runtime_.layer, ColliderOf(*b).runtime_.layer);
    }

  private:
    const PhysicsSystem2D& system_;
};

PhysicsSystem2D::PhysicsSystem2D(World& world)
    : world_(world),
      box2d_(std::make_unique<b2World>(b2Vec2(0, 0))),
      contacts_(std::make_unique<ContactTracker>(world)),
      filter_(std::make_unique<LayerFilter>(*this)) {
    matrix_.fill(kAllLayers);
    box2d_->SetContactListener(contacts_.get());
    box2d_->SetContactFilter(filter_.get());
    // A body moved by its transform must meet sleeping bodies too.
    box2d_->SetAllowSleeping(false);
}

PhysicsSystem2D::~PhysicsSystem2D() {
    box2d_->SetContactListener(nullptr);
    box2d_->SetContactFilter(nullptr);
}

glm::vec2 PhysicsSystem2D::gravity() const {
    b2Vec2 g = box2d_->GetGravity();
    return {g.x, g.y};
}

void PhysicsSystem2D::setGravity(glm::vec2 gravity) {
    RequireFinite(gravity, "PhysicsSystem2D.gravity", "value");
    box2d_->SetGravity(ToB2(gravity));
}

void PhysicsSystem2D::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        return;
    }
    if (collide) {
        matrix_[layerA] |= LayerBit(layerB);
        matrix_[layerB] |= LayerBit(layerA);
    } else {
        matrix_[layerA] &= ~LayerBit(layerB);
        matrix_[layerB] &= ~LayerBit(layerA);
    }
    for (b2Body* body = box2d_->GetBodyList(); body; body = body->GetNext()) {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            Refilter(*fixture);
        }
    }
}

bool PhysicsSystem2D::LayersCollide(int layerA, int layerB) const {
    return ValidLayer(layerA) && (matrix_[layerA] & LayerBit(layerB)) != 0;
}

LayerMask PhysicsSystem2D::layerCollisionMask(int layer) const {
    return ValidLayer(layer) ? matrix_[layer] : 0;
}

b2Body* PhysicsSystem2D::CreateBody(BodyState& state, Entity& entity, Rigidbody2D* rigidbody,
                                    int b2Type, bool enabled) {
    Pose2D pose = ReadPose(entity.transform());
    if (!Followable(state, entity, pose)) {
        pose = {glm::vec2(0), 0};
    }
    b2BodyDef def;
    def.type = static_cast<b2BodyType>(b2Type);
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = pose.angle;
    def.enabled = enabled;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&state);
    state.body = box2d_->CreateBody(&def);
    state.entity = &entity;
    state.rigidbody = rigidbody;
    Remember(state, pose, *state.body);
    return state.body;
}

void PhysicsSystem2D::DestroyBody(BodyState& state) {
    if (state.body) {
        box2d_->DestroyBody(state.body);
        state.body = nullptr;
    }
}

void PhysicsSystem2D::FollowTransform(BodyState& state, bool force) {
    const Transform& transform = state.entity->transform();
    uint64_t stamp = transform.worldStamp();
    if (!force && stamp == state.transformStamp) {
        return;  // no transform on the way to the root changed since the pose was read
    }
    Pose2D pose = ReadPose(transform);
    bool moved = pose.position != state.transformPosition || pose.angle != state.transformAngle;
    if (!force && !moved) {
        state.transformStamp = stamp;
    } else if (Followable(state, *state.entity, pose)) {
        state.body->SetTransform(ToB2(pose.position), pose.angle);
        Remember(state, pose, *state.body);
    }
}

Rigidbody2D* PhysicsSystem2D::FindCarrier(const Entity& entity) const {
    for (const Entity* e = &entity; e; e = e->parent()) {
        if (auto it = carriers_.find(e); it != carriers_.end()) {
            return it->second;
        }
    }
    return nullptr;
}

void PhysicsSystem2D::AddCarrier(Rigidbody2D& rigidbody) {
    carriers_.emplace(&rigidbody.entity(), &rigidbody);
    ++carriersStamp_;
}

void PhysicsSystem2D::RemoveCarrier(Rigidbody2D& rigidbody) {
    auto it = carriers_.find(&rigidbody.entity());
    if (it != carriers_.end() && it->second == &rigidbody) {
        carriers_.erase(it);
        ++carriersStamp_;
    }
}

void PhysicsSystem2D::SyncToBodies(bool rehome) {
    // A collider changes carrier only when a carrier comes or goes or an entity changes parent.
    uint64_t hierarchy = Transform::hierarchyStamp();
    rehome = rehome && (hierarchy != rehomedHierarchy_ || carriersStamp_ != rehomedCarriers_);
    if (rehome) {
        rehomedHierarchy_ = hierarchy;
        rehomedCarriers_ = carriersStamp_;
    }
    std::vector<Ref<Collider2D>> moving;
    for (b2Body* body = box2d_->GetBodyList(); body; body = body->GetNext()) {
        if (!body->IsEnabled()) {
            continue;
        }
        FollowTransform(StateOf(*body), false);
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            Collider2D& collider = ColliderOf(*fixture);
            if (rehome && FindCarrier(collider.entity()) != collider.runtime_.carrier.get()) {
                moving.emplace_back(&collider);
            } else {
                collider.SyncShape(false);
            }
        }
    }
    // Rebuilding runs exit hooks, which may destroy any of these colliders.
    for (const Ref<Collider2D>& collider : moving) {
        if (collider) {
            collider->Rebuild();
        }
    }
}

void PhysicsSystem2D::SyncFromBodies() {
    for (b2Body* body = box2d_->GetBodyList(); body; body = body->GetNext()) {
        BodyState& state = StateOf(*body);
        if (!state.rigidbody || !body->IsEnabled()) {
            continue;
        }
        state.rigidbody->EndMove();
        if (body->GetType() == b2_staticBody) {
            continue;
        }
        glm::vec2 position = ToGlm(body->GetPosition());
        float angle = body->GetAngle();
        if (position == state.bodyPosition && angle == state.bodyAngle) {
            continue;
        }
        Transform& transform = state.entity->transform();
        // A root transform that only moves, and has not changed since its pose was read, takes
        // exactly the body's position and keeps its angle: no need to read its pose back.
        bool knownPose = !transform.parent() && angle == state.bodyAngle &&
                         transform.worldStamp() == state.transformStamp;
        try {
            transform.setPosition(glm::vec3(position, transform.position().z));
            if (angle != state.bodyAngle) {
                glm::vec3 euler = transform.eulerAngles();
                transform.setEulerAngles(glm::vec3(euler.x, euler.y, glm::degrees(angle)));
            }
        } catch (const NonFiniteError& error) {
            // A parent chain that cannot hold the body's pose (scaled to 0): the transform
            // keeps its values.
            Log::ErrorF("physics: '{}' cannot follow its body: {}", state.entity->name(),
                        error.what());
            knownPose = false;
        }
        Remember(state, knownPose ? Pose2D{position, state.transformAngle} : ReadPose(transform),
                 *body);
    }
}

void PhysicsSystem2D::KeepVelocityFinite(BodyState& state, float fixedDeltaTime) {
    b2Body& body = *state.body;
    if (body.GetType() != b2_dynamicBody) {
        return;
    }
    // Box2D adds dt x gravity scale x gravity to the velocity in single precision; a sum
    // beyond the float range would turn the body's state to NaN inside the step. The body
    // then falls without gravity for the step (its settings are kept) and stops.
    double scale = state.rigidbody->gravityScale();
    glm::dvec2 pull = glm::dvec2(gravity()) * scale * double{body.GetMass()};
    glm::dvec2 next = glm::dvec2(ToGlm(body.GetLinearVelocity())) +
                      double{fixedDeltaTime} * glm::dvec2(gravity()) * scale;
    constexpr double kLimit = std::numeric_limits<float>::max() / 2;
    bool safe = glm::all(glm::lessThan(glm::abs(pull), glm::dvec2(kLimit))) &&
                glm::all(glm::lessThan(glm::abs(next), glm::dvec2(kLimit)));
    body.SetGravityScale(safe ? static_cast<float>(scale) : 0.0f);
    if (!safe) {
        if (!state.velocityRefused) {
            Log::ErrorF("physics: the velocity of '{}' would leave the float range; it stops",
                        state.entity->name());
        }
        body.SetLinearVelocity(b2Vec2(0, 0));
    }
    state.velocityRefused = !safe;
}

void PhysicsSystem2D::SyncTransforms() {
    SyncToBodies(false);
}

void PhysicsSystem2D::FixedStep(float fixedDeltaTime) {
    if (!std::isfinite(fixedDeltaTime) || fixedDeltaTime <= 0) {
        Log::ErrorF("physics: a fixed step of {} s is not a finite time; the step is skipped",
                    fixedDeltaTime);
        return;
    }
    SyncToBodies(true);
    for (b2Body* body = box2d_->GetBodyList(); body; body = body->GetNext()) {
        BodyState& state = StateOf(*body);
        if (state.rigidbody && body->IsEnabled()) {
            state.rigidbody->BeginMove(fixedDeltaTime);
            KeepVelocityFinite(state, fixedDeltaTime);
        }
    }
    box2d_->Step(fixedDeltaTime, kVelocityIterations, kPositionIterations);
    SyncFromBodies();
    contacts_->Deliver(true);
}

}  // namespace Platform
