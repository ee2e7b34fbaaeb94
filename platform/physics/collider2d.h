#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/body_state.h"
#include "platform/physics/layers.h"

class b2Fixture;
class b2Shape;

namespace Platform {

class Rigidbody2D;

// A 2D shape that takes part in contacts and queries while it runs (enabled, entity active):
// a Box2D fixture on the body of the nearest Rigidbody2D at or above its entity, or on a static
// body of its own that follows the entity's transform. Its layer is its entity's layer; the
// physics system's layer matrix decides which layers make contacts. Sizes are in world units
// before the entity's scale, which applies (the offset with its sign, sizes as absolute values).
// Switching it off, destroying it or deactivating its entity ends its contacts at once.
class Collider2D : public Component {
  public:
    // The shape's centre in the entity's local space.
    glm::vec2 offset() const { return offset_; }
    void setOffset(glm::vec2 offset);

    // A trigger (a Box2D sensor) reports trigger contacts and never pushes. Changing it ends the
    // collider's contacts; those that still apply begin again, of the new kind, next step.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);

    // The Rigidbody2D whose body carries this collider, or nullptr (static body of its own, or
    // not running).
    Rigidbody2D* attachedRigidbody() const;

    // The other running colliders on the layers of `layerMask` whose shapes overlap this one's,
    // at the poses of the last step, in creation order; empty while this one is not running.
    std::vector<Ref<Collider2D>> Overlap(LayerMask layerMask = kAllLayers) const;
    // Whether the shapes of this collider and `other` (both running) overlap, at the poses of the
    // last step.
    bool IsTouching(const Collider2D& other) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    Collider2D() = default;
    Collider2D(const Collider2D&) = default;

    // Where the shape sits in the frame of the body that carries it.
    struct Placement {
        glm::vec2 center{0};  // the offset, in the body's frame
        float angle = 0;      // of the entity's x axis in the body's frame, radians
        glm::vec2 scale{1};   // absolute world scale of the entity
        bool operator==(const Placement&) const = default;
    };

    // An empty Box2D shape of this collider's kind.
    virtual std::unique_ptr<b2Shape> NewShape() const = 0;
    // Whether the shape's sizes at `placement`'s scale are finite.
    virtual bool FitsScale(glm::vec2 scale) const = 0;
    // The shape's area, centre (the body's frame) and moment of inertia about that centre at a
    // density of 1, from its sizes rather than from Box2D's vertices, which lose their digits
    // far from the body's origin.
    struct Mass {
        double area = 0;
        glm::dvec2 center{0};
        double inertia = 0;
    };
    virtual Mass MassAt(const Placement& placement) const = 0;
    // Writes `shape`, made by NewShape, for `placement` and the current settings.
    virtual void WriteShape(b2Shape& shape, const Placement& placement) const = 0;
    // Applies a changed setting of a derived class to the running shape.
    void RefreshShape();

  private:
    friend class PhysicsSystem2D;
    friend class ContactTracker;
    friend class Rigidbody2D;

    static constexpr uint64_t kNoStamp = ~uint64_t{0};  // no transform has this stamp

    // Run-time state; a copy starts detached.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) = delete;

        b2Fixture* fixture = nullptr;
        Ref<Rigidbody2D> carrier;  // empty: `ownBody` carries the fixture
        BodyState ownBody;
        Placement placement;
        uint64_t placementStamp = kNoStamp;  // the transforms' StampBelow when `placement` was made
        int layer = 0;                       // the layer the contact filter last saw
        bool placementRefused = false;       // the last placement was not finite
    };

    // Creates the fixture on the body that should carry it.
    void Attach();
    // Removes the fixture (and its own body), then reports the exits of its contacts, which
    // runs hooks: the collider may be gone when this returns.
    void Detach();
    // Detach, then Attach again if it still runs.
    void Rebuild();
    // Follows the transform chain, the settings and the entity's layer.
    void SyncShape(bool force);
    Placement ComputePlacement() const;
    // The change stamp of the transforms that ComputePlacement reads (Transform::StampBelow).
    uint64_t PlacementStamp() const;
    // ComputePlacement, when it and the shape's sizes are finite; else logs (once until it is
    // finite again) and gives nothing: Box2D sees finite values only.
    std::optional<Placement> FinitePlacement();

    glm::vec2 offset_{0};
    bool isTrigger_ = false;
    Runtime runtime_;
};

// A circle of `radius` around the offset, scaled by the larger absolute world scale axis.
class CircleCollider2D final : public Collider2D {
  public:
    float radius() const { return radius_; }
    // World units before scale; negative values count as 0.
    void setRadius(float radius);

  private:
    std::unique_ptr<b2Shape> NewShape() const override;
    bool FitsScale(glm::vec2 scale) const override;
    Mass MassAt(const Placement& placement) const override;
    void WriteShape(b2Shape& shape, const Placement& placement) const override;

    float radius_ = 0.5f;
};

// A rectangle of `size` centred on the offset, turned and scaled with the entity.
class BoxCollider2D final : public Collider2D {
  public:
    glm::vec2 size() const { return size_; }
    // World units before scale; each side at least 0.005 once scaled.
    void setSize(glm::vec2 size);

  private:
    std::unique_ptr<b2Shape> NewShape() const override;
    bool FitsScale(glm::vec2 scale) const override;
    Mass MassAt(const Placement& placement) const override;
    void WriteShape(b2Shape& shape, const Placement& placement) const override;
    glm::vec2 HalfExtents(const Placement& placement) const;

    glm::vec2 size_{1};
};

}  // namespace Platform
