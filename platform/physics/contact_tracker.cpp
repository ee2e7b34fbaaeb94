/*
 * Box2D can report contacts while its world is locked, so a report is only measured and stored as
 * a record. Deliver later turns the records into changes to the map of touching pairs and a list
 * of events, then dispatches those events to the components on both sides. Hooks may destroy
 * colliders and so come back in through Release, which is why the events are gathered before the
 * first hook runs and why a pair's flags tell how far its exit has got.
 */
#include "platform/physics/contact_tracker.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/physics/box2d_links.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"

namespace Platform {
namespace {

// Rows are indexed by a pair's trigger flag and columns by Phase, so the columns must keep that
// enum's order: a trigger's Stay reads [1][1].
constexpr const char* kHookNames[2][3] = {
    {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
    {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};

}  // namespace

void ContactTracker::BeginContact(b2Contact* contact) {
    Note(*contact, true);
}

void ContactTracker::EndContact(b2Contact* contact) {
    Note(*contact, false);
}

// Orders the sides by identity, so that an end finds the key its begin made whichever fixture
// Box2D puts first. With identity 7 for A and 3 for B, swapped is true and the key is {3, 7}.
void ContactTracker::Note(b2Contact& contact, bool begin) {
    Collider2D* a = &ColliderOf(*contact.GetFixtureA());
    Collider2D* b = &ColliderOf(*contact.GetFixtureB());
    Ref<Collider2D> refA(a);
    Ref<Collider2D> refB(b);
    bool swapped = refB.identity() < refA.identity();
    Record record;
    record.begin = begin;
    record.trigger = contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
    record.collider[0] = swapped ? refB : refA;
    record.collider[1] = swapped ? refA : refB;
    // Measured here because the b2Contact need not outlive the callback; Deliver sees only the
    // record.
    record.measure = MeasureContact(contact, swapped);
    records_.push_back(std::move(record));
}

ContactTracker::Measure ContactTracker::MeasureContact(const b2Contact& contact, bool swapped) {
    Measure measure;
    b2WorldManifold manifold;
    contact.GetWorldManifold(&manifold);
    measure.count = std::min(contact.GetManifold()->pointCount, 2);
    for (int i = 0; i < measure.count; ++i) {
        measure.points[i] = ToGlm(manifold.points[i]);
    }
    glm::vec2 velocityA = ToGlm(contact.GetFixtureA()->GetBody()->GetLinearVelocity());
    glm::vec2 velocityB = ToGlm(contact.GetFixtureB()->GetBody()->GetLinearVelocity());
    // Side 1's velocity minus side 0's: with A at 3 and B at 1 along x, -2 unswapped and 2 when B
    // is side 0.
    measure.relativeVelocity = swapped ? velocityA - velocityB : velocityB - velocityA;
    return measure;
}

// Stay has no record to read, so this walks the contacts of side 0's body, which may carry several
// fixtures, for the one between these two. A side that is gone or has lost its fixture gives no
// points and zero velocity.
ContactTracker::Measure ContactTracker::MeasurePair(const Pair& pair) {
    Collider2D* a = pair.collider[0].get();
    Collider2D* b = pair.collider[1].get();
    if (!a || !b || !a->runtime_.fixture || !b->runtime_.fixture) {
        return {};
    }
    const b2Fixture* fixtureA = a->runtime_.fixture;
    const b2Fixture* fixtureB = b->runtime_.fixture;
    for (const b2ContactEdge* edge = fixtureA->GetBody()->GetContactList(); edge;
         edge = edge->next) {
        const b2Contact& contact = *edge->contact;
        if (contact.GetFixtureA() == fixtureA && contact.GetFixtureB() == fixtureB) {
            return MeasureContact(contact, false);
        }
        if (contact.GetFixtureA() == fixtureB && contact.GetFixtureB() == fixtureA) {
            return MeasureContact(contact, true);
        }
    }
    return {};
}

void ContactTracker::Deliver(bool afterStep) {
    // Counted before the records are read, so a pair that begins in this step gets no Stay yet:
    // born at 5, it fails 5 < 5 now and passes 5 < 6 after the next step.
    if (afterStep) {
        ++step_;
    }
    std::pmr::vector<Event> events(&pool_);
    std::pmr::vector<Record> records(&pool_);
    // Leaves records_ empty for contacts that end while the hooks run, so a nested Deliver takes
    // only the new ones. Both vectors use pool_, as swap requires.
    records.swap(records_);
    for (Record& record : records) {
        Key key{record.collider[0].identity(), record.collider[1].identity()};
        auto found = pairs_.find(key);
        // A begin for a tracked pair and an end for an untracked one are dropped. A begin and end
        // in one batch give Enter then Exit, as the events keep the erased pair alive.
        if (record.begin && found == pairs_.end()) {
            auto pair =
                std::allocate_shared<Pair>(std::pmr::polymorphic_allocator<Pair>(&pool_), &pool_);
            pair->collider[0] = record.collider[0];
            pair->collider[1] = record.collider[1];
            pair->trigger = record.trigger;
            pair->bornStep = step_;
            pairs_.emplace(key, pair);
            events.push_back({Phase::Enter, pair, record.measure});
        } else if (!record.begin && found != pairs_.end()) {
            std::shared_ptr<Pair> pair = found->second;
            stayingPairs_ -= pair->stays ? 1 : 0;
            pair->exitMeasure = record.measure;
            pair->exitMeasure.count = 0;
            pairs_.erase(found);
            // Listed until both sides have had their exit, so that a Release from an earlier hook
            // of this batch can find it and deliver it first.
            ending_.push_back(pair);
            events.push_back({Phase::Exit, pair, pair->exitMeasure});
        }
    }
    if (afterStep && stayingPairs_ > 0) {
        for (const auto& [key, pair] : pairs_) {
            if (pair->stays && pair->bornStep < step_) {
                events.push_back({Phase::Stay, pair, {}});
            }
        }
    }
    // Hooks start only now: a nested Deliver may erase from pairs_, which would break the walk
    // above.
    for (const Event& event : events) {
        Dispatch(event);
    }
    std::erase_if(ending_, [](const std::shared_ptr<Pair>& pair) { return Exited(*pair); });
}

void ContactTracker::Release(const Collider2D& collider) {
    Deliver(false);
    // Pending means either side is still owed its exit, even while the other side's exit hook is
    // running; Dispatch then sends only the missing side.
    auto pendingExit = [&](const std::shared_ptr<Pair>& pair) {
        return !Exited(*pair) &&
               (pair->collider[0].get() == &collider || pair->collider[1].get() == &collider);
    };
    // Each dispatch finishes one pair; a hook may add or remove entries meanwhile.
    for (auto it = std::find_if(ending_.begin(), ending_.end(), pendingExit); it != ending_.end();
         it = std::find_if(ending_.begin(), ending_.end(), pendingExit)) {
        std::shared_ptr<Pair> pair = *it;
        Dispatch({Phase::Exit, pair, pair->exitMeasure});
    }
    std::erase_if(ending_, [](const std::shared_ptr<Pair>& pair) { return Exited(*pair); });
}

void ContactTracker::Dispatch(const Event& event) {
    Pair& pair = *event.pair;
    if (event.phase == Phase::Exit) {
        // A side whose collider is destroyed by a hook of the other side's exit gets its own
        // exit from Release, before the collider goes.
        pair.ending = true;
        for (int side = 0; side < 2; ++side) {
            if (!pair.exited[side]) {
                // Set before the hooks run, so that a Release from inside them does not repeat
                // this side's exit.
                pair.exited[side] = true;
                DeliverSide(pair, side, Phase::Exit, event.measure);
            }
        }
        return;
    }
    Measure measure =
        event.phase == Phase::Stay && !pair.trigger ? MeasurePair(pair) : event.measure;
    // When a hook of an earlier event or of side 0 has ended the contact, its exit has already
    // begun, so the remaining Enter or Stay is dropped.
    for (int side = 0; side < 2 && !pair.ending; ++side) {
        DeliverSide(pair, side, event.phase, measure);
    }
}

void ContactTracker::DeliverSide(Pair& pair, int side, Phase phase, const Measure& measure) {
    Collider2D* self = pair.collider[side].get();
    const Ref<Collider2D>& otherRef = pair.collider[1 - side];
    if (!self || !otherRef) {
        return;
    }
    const uint16_t kind =
        pair.trigger
            ? Component::kTriggerEnter | Component::kTriggerStay | Component::kTriggerExit
            : Component::kCollisionEnter | Component::kCollisionStay | Component::kCollisionExit;
    const uint16_t enterHook = pair.trigger ? Component::kTriggerEnter : Component::kCollisionEnter;
    const uint16_t stayHook = pair.trigger ? Component::kTriggerStay : Component::kCollisionStay;
    const uint16_t exitHook = pair.trigger ? Component::kTriggerExit : Component::kCollisionExit;
    const uint16_t hook = phase == Phase::Enter  ? enterHook
                          : phase == Phase::Stay ? stayHook
                                                 : exitHook;
    Collision2D collision;
    if (!pair.trigger) {
        collision.collider = otherRef;
        collision.rigidbody = otherRef->attachedRigidbody();
        collision.contacts = measure.points;
        collision.contactCount = measure.count;
        // Each side sees the other minus itself: with side 0 at 2 and side 1 at 5, they get 3 and
        // -3.
        collision.relativeVelocity =
            side == 0 ? measure.relativeVelocity : -measure.relativeVelocity;
    }
    // Enter goes to the components on the entity now; Stay and Exit to those that got it.
    // Listeners only grow during the pair's Enter, so an index walk sees each one once.
    std::pmr::vector<Ref<Component>> entering(&pool_);
    if (phase == Phase::Enter) {
        for (const auto& component : self->entity().components()) {
            if (component->hooks_ & kind) {
                entering.emplace_back(component.get());
            }
        }
    }
    const size_t count = phase == Phase::Enter ? entering.size() : pair.listeners[side].size();
    const char* hookName = kHookNames[pair.trigger][static_cast<int>(phase)];
    for (size_t i = 0; i < count; ++i) {
        Ref<Component> target = phase == Phase::Enter ? entering[i] : pair.listeners[side][i];
        // Read again for each component, since the previous hook may have destroyed the other
        // collider and trigger hooks take it by reference.
        Collider2D* other = otherRef.get();
        if (!other || (phase != Phase::Exit && pair.ending)) {
            return;  // a hook ended the contact
        }
        Component* component = target.get();
        if (!component || component->destroying()) {
            continue;
        }
        uint16_t hooks = component->hooks_;
        // Registered before its own Enter hook runs: if that hook ends the contact, the nested
        // exit walks the listeners and must already find this component.
        if (phase == Phase::Enter && (hooks & (stayHook | exitHook))) {
            pair.listeners[side].push_back(target);
            if ((hooks & stayHook) && !pair.stays) {
                pair.stays = true;
                ++stayingPairs_;
            }
        }
        if (!(hooks & hook)) {
            continue;
        }
        world_.RunHook(*component, hookName, [&] {
            if (pair.trigger) {
                if (phase == Phase::Enter) {
                    component->OnTriggerEnter(*other);
                } else if (phase == Phase::Stay) {
                    component->OnTriggerStay(*other);
                } else {
                    component->OnTriggerExit(*other);
                }
            } else if (phase == Phase::Enter) {
                component->OnCollisionEnter(collision);
            } else if (phase == Phase::Stay) {
                component->OnCollisionStay(collision);
            } else {
                component->OnCollisionExit(collision);
            }
        });
    }
}

}  // namespace Platform
