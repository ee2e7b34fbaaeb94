#pragma once

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/frame_system.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody2d.h"

class b2World;
class b2Fixture;
struct b2AABB;

namespace Platform {

class ContactTracker;
class Entity;
class World;

// The 2D physics of one World, reached with World::GetSystem<PhysicsSystem2D>(): a Box2D world
// with no gravity by default, stepped in every fixed step, after every OnFixedUpdate.
//
// A step: transforms that moved since the last step move their bodies, and collider shapes
// follow their offsets, sizes, scales and layers; the world advances by the fixed delta time;
// dynamic and kinematic bodies write their pose back to their transforms; then the contacts of
// the step are delivered.
//
// Contacts. Box2D reports begins and ends during the step; they are delivered after it, never
// inside it. Two colliders in contact get Enter once, Stay once in every later step while they
// touch, and Exit when they part: trigger hooks (the other collider) when either is a trigger,
// collision hooks (a Collision2D) otherwise. A contact needs a dynamic body on at least one side
// (Box2D's rule), and the layer matrix must let the two layers collide.
//
// Each contact is delivered to both sides, to every component of the collider's entity, ENABLED
// OR NOT, so that a disabled component can switch itself on in response to a contact; a
// component that must stay quiet while disabled tests enabled() itself (a component whose type
// does not override a hook is not called for it: the base hooks do nothing). Each call runs through
// World::RunHook: a throwing handler is logged and the others still run. A collider switched
// off, destroyed (alone or with its entity) or deactivated mid-contact reports Exit at once, to
// the other side and to its own; a layer or matrix change that parts two colliders reports it
// after the next step. Stay and Exit go to the components that got the Enter (a component added
// mid-contact hears of the next one). A handler may destroy or switch off any collider: the
// contacts that it ends are delivered as exits at once, and nothing later reaches a destroyed
// collider.
//
// Queries include triggers, skip colliders that do not run, see the poses of the last step (or
// of SyncTransforms), and list colliders in creation order.
//
// Box2D asserts (and aborts the process) on misuse; none of its assertions is reachable from
// content or scripts:
// - changes while the world is locked (bodies, fixtures, transforms, types, masses): the world
//   is only touched outside b2World::Step, whose listener and filter record and read only;
// - non-finite poses, velocities, damping or shapes: the engine's setters refuse NaN and
//   infinities, bodies take finite poses only and shapes finite sizes only (logged otherwise),
//   and a velocity or pull of gravity that a step would carry past the float range stops the
//   body; a fixed step that is not a finite positive time is skipped;
// - mass and inertia (ResetMassData, SetMassData, polygon areas): fixtures carry no density and
//   Rigidbody2D computes the mass from its colliders' sizes, keeping the inertia positive;
// - joints and ray casts: the engine makes none.
class PhysicsSystem2D : public FrameSystem {
  public:
    explicit PhysicsSystem2D(World& world);
    ~PhysicsSystem2D() override;

    // World units per second squared.
    glm::vec2 gravity() const;
    void setGravity(glm::vec2 gravity);

    // The layer matrix: whether colliders on layers a and b (0-31) make contacts; every pair does
    // by default. Symmetric; takes effect from the next step.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    // The layers that `layer` collides with.
    LayerMask layerCollisionMask(int layer) const;

    // Colliders whose shapes overlap the circle (world units).
    std::vector<Ref<Collider2D>> OverlapCircleAll(glm::vec2 center, float radius,
                                                  LayerMask layerMask = kAllLayers);
    // Colliders whose shapes contain the point; OverlapPoint gives the first or an empty Ref.
    std::vector<Ref<Collider2D>> OverlapPointAll(glm::vec2 point, LayerMask layerMask = kAllLayers);
    Ref<Collider2D> OverlapPoint(glm::vec2 point, LayerMask layerMask = kAllLayers);

    // Moves bodies and shapes to their transforms now, for queries after moves made since the
    // last step.
    void SyncTransforms();

    void FixedStep(float fixedDeltaTime) override;

  private:
    friend class Collider2D;
    friend class Rigidbody2D;
    class LayerFilter;

    b2Body* CreateBody(BodyState& state, Entity& entity, Rigidbody2D* rigidbody, int b2Type,
                       bool enabled);
    void DestroyBody(BodyState& state);
    // Before a step: a velocity or pull of gravity that the step would carry beyond the float
    // range stops the body instead (logged).
    void KeepVelocityFinite(BodyState& state, float fixedDeltaTime);
    // Moves the body to its entity's transform, if that moved since the last exchange (or always
    // with `force`).
    void FollowTransform(BodyState& state, bool force);
    // The Rigidbody2D that carries colliders of `entity`: the nearest at or above it.
    Rigidbody2D* FindCarrier(const Entity& entity) const;
    void AddCarrier(Rigidbody2D& rigidbody);
    void RemoveCarrier(Rigidbody2D& rigidbody);
    // Bodies follow moved transforms, shapes their settings; with `rehome`, colliders also move
    // to the body that should carry them now.
    void SyncToBodies(bool rehome);
    void SyncFromBodies();
    // Running colliders on `layerMask` whose fixtures lie in `box` and pass `test`, in creation
    // order.
    std::vector<Ref<Collider2D>> Query(const b2AABB& box, LayerMask layerMask,
                                       const std::function<bool(const b2Fixture&)>& test) const;

    World& world_;
    std::unique_ptr<b2World> box2d_;
    std::unique_ptr<ContactTracker> contacts_;
    std::unique_ptr<LayerFilter> filter_;
    std::array<LayerMask, 32> matrix_;
    std::unordered_map<const Entity*, Rigidbody2D*> carriers_;
    uint64_t carriersStamp_ = 0;  // grows whenever carriers_ changes
    // The hierarchy and carrier stamps of the last search for colliders to move to another body.
    uint64_t rehomedHierarchy_ = 0;
    uint64_t rehomedCarriers_ = 0;
};

}  // namespace Platform
