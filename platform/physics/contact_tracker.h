#pragma once

#include <box2d/b2_world_callbacks.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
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
// an exit but no enter (or an enter after its exit).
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
        Ref<Collider2D> collider[2];
        bool trigger = false;
        std::vector<Ref<Component>> listeners[2];  // the components of each side that got Enter
        bool ending = false;                       // its exit has begun: no more Enter or Stay
        bool exited[2] = {false, false};           // each side's exit went out (or is going out)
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
    std::vector<Record> records_;
    std::map<Key, std::shared_ptr<Pair>> pairs_;  // touching pairs
    std::vector<std::shared_ptr<Pair>> ending_;   // parted pairs whose exit may be pending
    uint64_t step_ = 0;
};

}  // namespace Platform
