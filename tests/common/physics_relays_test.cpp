/*
 * Runs small simulated 2D scenes and checks what relay components pass to their handlers, and how
 * a Triggers set applies one operation to several relays. Handlers and probes write short lines
 * into a shared journal, which the tests count or compare as a whole. Tests place entities through
 * the fixture's helpers, attach handlers, step the physics and then read the journal. Because the
 * journal accumulates, tests with several phases clear it in between, so each expectation covers
 * one phase.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/physics2d/collision_relays.h"
#include "common/physics2d/trigger_relays.h"
#include "common/physics2d/triggers.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "support/physics_scene.h"

namespace Common::Physics2D {
namespace {

using Platform::Collider2D;
using Platform::Collision2D;
using Platform::Entity;
using Platform::Testing::Write;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// An ITrigger that journals when its handlers are replaced and when a trigger contact ends.
class OrderProbe : public Platform::Component, public ITrigger {
  public:
    const TriggerHandler& OnTrigger() const override { return handlers_; }
    void setOnTrigger(TriggerHandler handler) override {
        // Written on each replacement, whatever the new handler holds, so the journal shows the
        // order in which a set visits its relays.
        Write("set " + entity().name());
        handlers_ = std::move(handler);
    }
    void OnTriggerExit(Collider2D&) override { Write("exit " + entity().name()); }

  private:
    TriggerHandler handlers_;
};

class PhysicsRelaysTest : public Platform::Testing::PhysicsScene {
  protected:
    // A static circle with a relay of type R next to it.
    template <class R>
    R* Relay(Entity* e, bool trigger) {
        // Call this once per entity; further relays are added with AddComponent so that they share
        // this one circle.
        Circle(e, 0.5f, trigger);
        return e->template AddComponent<R>();
    }
    // A dynamic ball moving right at 10 units per second.
    Collider2D* Ball(const std::string& name, glm::vec2 position) {
        Entity* e = At(name, position);
        Body(e)->setVelocity({10, 0});
        return Circle(e, 0.5f);
    }
    // The label is captured by value, so the function stays usable after the argument is gone. A
    // line reads label, then the other entity, as in "enter through".
    TriggerHandler::FunctionType Journal(const std::string& label) {
        return [label](Collider2D& other) { Write(label + " " + other.entity().name()); };
    }
    CollisionHandler::FunctionType JournalCollision(const std::string& label) {
        return [label](const Collision2D& c) { Write(label + " " + c.collider->entity().name()); };
    }
};

TEST_F(PhysicsRelaysTest, EachRelayPassesOnItsContactWithTheOtherSide) {
    // The gate is in the lane at y 0 and the wall in the lane at y 3. With radii of 0.5 the lanes
    // cannot touch, so each target has one visitor.
    Entity* gate = At("gate", {0, 0});
    Relay<TriggerEnter>(gate, true)->setOnTrigger(Journal("enter"));
    gate->AddComponent<TriggerStay>()->setOnTrigger(Journal("stay"));
    gate->AddComponent<TriggerExit>()->setOnTrigger(Journal("exit"));
    Entity* wall = At("wall", {0, 3});
    Relay<CollisionEnter>(wall, false)->OnCollision += JournalCollision("hit");
    wall->AddComponent<CollisionStay>()->OnCollision += JournalCollision("press");
    wall->AddComponent<CollisionExit>()->OnCollision += JournalCollision("part");
    Ball("through", {-2, 0});
    Collider2D* stopped = Ball("stopped", {-2, 3});
    Step(30);
    // The wall holds the ball back, so it is moved away by hand to end the contact; the extra Step
    // lets the physics report it.
    stopped->entity().transform().setPosition({-5, 3, 0});
    Step();

    EXPECT_EQ(Count("enter through"), 1);
    EXPECT_GT(Count("stay through"), 0);
    EXPECT_EQ(Count("exit through"), 1);
    EXPECT_EQ(Count("hit stopped"), 1);
    EXPECT_GT(Count("press stopped"), 0);
    EXPECT_EQ(Count("part stopped"), 1);
    // Four single events plus the repeated stay and press lines make up the whole journal, so a
    // stray line from any relay fails here.
    EXPECT_EQ(journal.size(), 4 + Count("stay through") + Count("press stopped"));
}

TEST_F(PhysicsRelaysTest, ADisabledCollisionEnterRelaysNothingWhileTriggerRelaysRelayRegardless) {
    struct Case {
        bool trigger;
        bool relayEnabled;
        long relayed;
    };
    // Each row is trigger, relayEnabled, expected lines. Only {false, false, 0} is silent; {true,
    // false, 1} expects a switched-off trigger relay to call its handler all the same.
    const Case cases[] = {{false, true, 1}, {false, false, 0}, {true, true, 1}, {true, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trigger ? "trigger" : "collision") +
                     (c.relayEnabled ? " enabled" : " disabled"));
        Entity* target = At("target", {0, 0});
        Platform::Component* relay;
        if (c.trigger) {
            auto* enter = Relay<TriggerEnter>(target, true);
            enter->setOnTrigger(Journal("relayed"));
            relay = enter;
        } else {
            auto* enter = Relay<CollisionEnter>(target, false);
            enter->OnCollision += JournalCollision("relayed");
            relay = enter;
        }
        relay->setEnabled(c.relayEnabled);
        Entity* ball = &Ball("ball", {-2, 0})->entity();
        Step(20);
        EXPECT_EQ(Count("relayed ball"), c.relayed);
        EXPECT_EQ(journal.size(), static_cast<size_t>(c.relayed));
        // Both entities go before the next case, or they would add contacts at the same positions.
        // The journal is cleared last, so lines written during destruction do not carry over.
        world.DestroyImmediate(target);
        world.DestroyImmediate(ball);
        journal.clear();
    }
}

TEST_F(PhysicsRelaysTest, TriggersAttachesOneHandlerToEveryRelayOfTheSet) {
    Entity* owner = At("owner", {0, 0});
    Triggers<TriggerEnter> set;
    for (float y : {0.0f, 5.0f}) {
        Entity* child = At("child", {0, y}, owner);
        set.tris.emplace_back(Relay<TriggerEnter>(child, true));
    }
    Ball("low", {-2, 0});
    Ball("high", {-2, 5});
    // Kept in a variable so that the later removal passes the very handler that was added.
    auto handler = Journal("hit");
    set = set + handler;
    set += handler;  // added twice: runs twice
    Step(10);
    EXPECT_THAT(journal, UnorderedElementsAre("hit low", "hit low", "hit high", "hit high"));
    journal.clear();

    set = set - handler;  // removed once: one is left
    // This switches the colliders, not the relays: a disabled trigger relay would still pass
    // contacts on.
    set.Disable();
    Step();
    set.Enable();  // the balls are still inside: contacts begin again
    Step();
    EXPECT_THAT(journal, UnorderedElementsAre("hit low", "hit high"));
}

TEST_F(PhysicsRelaysTest, TriggersWalksItsRelaysFromTheLastToTheFirst) {
    Triggers<OrderProbe> set;
    for (const char* name : {"p1", "p2", "p3"}) {
        Entity* e = At(name, {0, 0});
        e->AddComponent<Platform::BoxCollider2D>([](auto& c) { c.setIsTrigger(true); });
        set.tris.emplace_back(e->AddComponent<OrderProbe>());
    }
    Ball("visitor", {0, 0});
    Step();
    journal.clear();

    set.Add(Journal("x"));
    EXPECT_THAT(journal, ElementsAre("set p3", "set p2", "set p1"));
    journal.clear();
    // This is a new function, not the one added above. What counts is that each relay gets a
    // setOnTrigger call, again from p3 to p1.
    set.Remove(Journal("x"));
    EXPECT_THAT(journal, ElementsAre("set p3", "set p2", "set p1"));
    journal.clear();
    set.Disable();  // each collider's contact ends as it is switched off
    // No Step comes in between, so the exits must be delivered inside Disable itself.
    EXPECT_THAT(journal, ElementsAre("exit p3", "exit p2", "exit p1"));
}

TEST_F(PhysicsRelaysTest, ASetWithoutLiveRelaysAcceptsHandlersAndSwitchesNothing) {
    Platform::LogCapture log;
    Triggers<TriggerEnter> empty;
    EXPECT_EQ(&empty.Add(Journal("x")), &empty);
    EXPECT_EQ(&empty.Remove(Journal("x")), &empty);
    empty.Enable();
    empty.Disable();

    Entity* gone = At("gone", {0, 0});
    Triggers<TriggerEnter> stale;
    stale.tris.emplace_back(Relay<TriggerEnter>(gone, true));
    Entity* bare = At("bare", {0, 0});
    stale.tris.emplace_back(bare->AddComponent<TriggerEnter>());
    // Destroyed after the set took its relay, so the first entry is now dead while the second is
    // alive but has no collider.
    world.DestroyImmediate(gone);
    stale.Add(Journal("x"));
    stale.Disable();
    EXPECT_EQ(stale.tris[1]->OnTrigger().count(), 1u);
    // Exactly one message is expected: the empty set and the dead relay are passed over without
    // logging.
    EXPECT_THAT(log.Texts(), ElementsAre(::testing::HasSubstr("'bare' has no Collider2D")));
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(PhysicsRelaysTest, ACopiedRelayStartsWithoutHandlers) {
    Entity* original = At("original", {0, 0});
    Relay<TriggerEnter>(original, true)->setOnTrigger(Journal("x"));
    original->AddComponent<CollisionExit>()->OnCollision += JournalCollision("y");
    Entity* copy = world.Instantiate(*original);
    EXPECT_TRUE(copy->GetComponent<TriggerEnter>()->OnTrigger().empty());
    EXPECT_TRUE(copy->GetComponent<CollisionExit>()->OnCollision.empty());
    // The original keeps its handler, so copying does not move it away.
    EXPECT_EQ(original->GetComponent<TriggerEnter>()->OnTrigger().count(), 1u);
}

}  // namespace
}  // namespace Common::Physics2D
