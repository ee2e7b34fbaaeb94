#pragma once

#include <box2d/b2_world_callbacks.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <memory_resource>
#include <utility>
#include <vector>

#include "platform/core/ref.h"

namespace Platform {

class Collider2D;
class Component;
class World;

// Turns Box2D's contact begins and ends into the contact hooks of components (the rules are in
// physics_system.h). Box2D calls BeginContact and EndContact during a step, and EndContact at once
// when a fixture or body is destroyed, disabled or retyped; both only record. Deliver then updates
// the tracked pairs and calls the hooks. Pairs and events hold Refs, so a hook may destroy any
// collider. A component hears of a contact from its enter to its exit: Stay and Exit go to the
// components that got the Enter, so a hook that ends a contact midway leaves no component with
// an exit but no enter (or an enter after its exit). Only the hooks a component's type overrides
// are called (the others do nothing), so pairs whose components do not listen for Stay cost
// nothing per step. Its bookkeeping draws on a pool of its own: a crowd that keeps touching and
// parting makes no heap allocations once the pool has grown.
class ContactTracker : public b2ContactListener {
  public:
    explicit ContactTracker(World& world) : world_(world) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Delivers what was recorded since the last call; after a step, also Stay for every pair
    // that touched before that step and still does.
    void Deliver(bool afterStep);
    // Called once `collider` has lost its fixture: delivers the recorded ends, then every exit
    // of `collider` still pending in an outer delivery (both sides, while both still live).
    void Release(const Collider2D& collider);

  private:
    enum class Phase { Enter, Stay, Exit };
    struct Measure {
        std::array<glm::vec2, 2> points{};
        int count = 0;
        glm::vec2 relativeVelocity{0};  // of side 1's body relative to side 0's
    };
    struct Record {
        bool begin = false;
        bool trigger = false;
        Ref<Collider2D> collider[2];  // ordered by identity
        Measure measure;
    };
    struct Pair {
        using Listeners = std::pmr::vector<Ref<Component>>;
        explicit Pair(std::pmr::memory_resource* pool)
            : listeners{Listeners(pool), Listeners(pool)} {}

        Ref<Collider2D> collider[2];
        bool trigger = false;
        // The components of each side that got Enter and override Stay or Exit.
        Listeners listeners[2];
        bool stays = false;               // a listener overrides Stay
        bool ending = false;              // its exit has begun: no more Enter or Stay
        bool exited[2] = {false, false};  // each side's exit went out (or is going out)
        uint64_t bornStep = 0;
        Measure exitMeasure;
    };
    struct Event {
        Phase phase;
        std::shared_ptr<Pair> pair;
        Measure measure;
    };
    using Key = std::pair<uint64_t, uint64_t>;

    void Note(b2Contact& contact, bool begin);
    void Dispatch(const Event& event);
    void DeliverSide(Pair& pair, int side, Phase phase, const Measure& measure);
    static Measure MeasureContact(const b2Contact& contact, bool swapped);
    static Measure MeasurePair(const Pair& pair);
    static bool Exited(const Pair& pair) { return pair.exited[0] && pair.exited[1]; }

    World& world_;
    std::pmr::unsynchronized_pool_resource pool_;  // declared first: it outlives the rest
    std::pmr::vector<Record> records_{&pool_};
    std::pmr::map<Key, std::shared_ptr<Pair>> pairs_{&pool_};  // touching pairs
    std::pmr::vector<std::shared_ptr<Pair>> ending_{
        &pool_};  // parted pairs whose exit may be pending
    // At least the number of touching pairs with a Stay listener (a pair that gains its first
    // one after it parted is counted and never uncounted): no pair needs a Stay while it is 0.
    size_t stayingPairs_ = 0;
    uint64_t step_ = 0;
};

}  // namespace Platform
