/*
 * Checks in what order listeners run and what happens when they change an event while it is being
 * triggered. An event holds a chain of listeners, `action`, and a map of sub-events by key; a
 * forwarder at the front of the chain hands a trigger to the sub-event of its key, which then gets
 * the remaining arguments. EventTarget uses this to publish by name, and components derived from
 * Func::Base listen to such a hub and pass events on. Listeners write into a journal, so one
 * comparison covers which ran, with what arguments and in what order.
 */
#include "common/event/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/event/event_target.h"
#include "common/event/func/base.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Common::Event {
namespace {

using Platform::Value;
using Journal = std::vector<std::string>;

// A listener that writes `tag` (and its arguments) into a journal.
struct Note {
    // Not owned: the journal has to outlive the events that hold this listener.
    Journal* journal;
    std::string tag;
    // The overloads let one listener type fit events of different arguments. This one serves the
    // innermost sub-event, where the keys have used up the arguments, so the bare tag is written.
    void operator()() const { journal->push_back(tag); }
    void operator()(int a) const { journal->push_back(tag + "(" + std::to_string(a) + ")"); }
    void operator()(int a, int b) const {
        journal->push_back(tag + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
    }
    void operator()(Value v) const { journal->push_back(tag + "(" + v.ToString() + ")"); }
    void operator()(std::string key, Value v) const {
        journal->push_back(tag + "(" + key + "," + v.ToString() + ")");
    }
};

TEST(EventTest, KeySubEventRunsBeforeGeneralListenersAndTriggerCreatesNothing) {
    Journal journal;
    Event<int> event;
    event.Trigger(5);  // nothing registered: nothing happens
    EXPECT_TRUE(journal.empty());

    event.Get(5)->AddListener(Note{&journal, "A"});
    event.AddListener(Note{&journal, "B"});
    // 5 goes to its sub-event, "A", and then to the general listener, "B(5)"; 6 has no sub-event
    // and gives just "B(6)".
    event.Trigger(5);
    event.Trigger(6);
    EXPECT_EQ(journal, (Journal{"A", "B(5)", "B(6)"}));
    EXPECT_EQ(event.eventMap.map.size(), 1u);  // 6 got no sub-event
}

TEST(EventTest, TwoArgumentTriggerRunsValueThenKeyThenGeneralListeners) {
    Journal journal;
    Event<int, int> event;
    // Added first but expected last: the forwarder leads the chain, so listeners of a key run
    // before the general ones whatever the order of adding.
    event.AddListener(Note{&journal, "general"});
    event[1]->Get(2)->AddListener(Note{&journal, "value"});
    event[1]->AddListener(Note{&journal, "key"});
    event.Trigger(1, 2);
    EXPECT_EQ(journal, (Journal{"value", "key(2)", "general(1,2)"}));
}

TEST(EventTest, KeysCompareByValueAndANullObjectKeyHasNoSubEvent) {
    Journal journal;
    Event<int, glm::vec3> positions;
    positions[7]->Get(glm::vec3(1, 2, 0))->AddListener(Note{&journal, "at"});
    positions.Trigger(7, glm::vec3(1, 2, 0));
    // Differs in one component, so it is another key and reaches no listener.
    positions.Trigger(7, glm::vec3(1, 2, 0.5f));
    EXPECT_EQ(journal, (Journal{"at"}));

    journal.clear();
    Event<Value, Value> objects;
    // For object keys Get can return null, so its result must be checked before use when the key
    // may be null.
    EXPECT_EQ(objects.Get(Value()), nullptr);
    objects[Value(std::string("hit"))]->AddListener(Note{&journal, "hit"});
    objects.AddListener([&](Value, Value) { journal.push_back("general"); });
    objects.Trigger(Value(std::string("hit")), Value());  // another string, same text
    // A null key skips the sub-events but still reaches the general listeners.
    objects.Trigger(Value(), Value(3));
    EXPECT_EQ(journal, (Journal{"hit(null)", "general", "general"}));
}

TEST(EventTest, ChangesDuringATriggerTakeEffectFromTheNextTrigger) {
    Journal journal;
    Event<int> event;
    Note late{&journal, "late"};
    // Kept in a variable because removal needs a callback equal to the one that was added.
    Platform::Function<void(int)> removed = Note{&journal, "removed"};
    event.Get(1)->AddListener([&] {
        event.Get(1)->AddListener(Note{&journal, "added-to-key"});
        journal.push_back("key");
    });
    event.AddListener([&](int) {
        event.AddListener(late);
        event.RemoveListener(removed);
        journal.push_back("first");
    });
    event.AddListener(removed);

    // The trigger works with the listeners present when it began: "removed" still runs though it
    // has just been taken out, and the two added ones wait.
    event.Trigger(1);
    EXPECT_EQ(journal, (Journal{"key", "first", "removed(1)"}));
    journal.clear();
    // "late" runs once although the first listener adds it again during this trigger; that second
    // addition would count from the next one.
    event.Trigger(2);
    EXPECT_EQ(journal, (Journal{"first", "late(2)"}));
}

TEST(EventTest, ANestedTriggerSeesListenersAddedBeforeItWhileTheOuterKeepsItsOwn) {
    Journal journal;
    Event<int> event;
    bool nested = false;
    event.AddListener([&](int key) {
        journal.push_back("first(" + std::to_string(key) + ")");
        // Without this flag the first listener would trigger itself without end.
        if (!nested) {
            nested = true;
            event.AddListener(Note{&journal, "added"});
            event.Trigger(2);
        }
    });
    event.AddListener(Note{&journal, "second"});
    // The nested trigger starts after "added" joined, so it runs first(2), second(2), added(2).
    // The outer one then goes on with its own listeners, so second(1) follows and added(1) does
    // not.
    event.Trigger(1);
    EXPECT_EQ(journal, (Journal{"first(1)", "first(2)", "second(2)", "added(2)", "second(1)"}));
}

TEST(EventTest, TheForwarderElsewhereInTheChainRunsAsAnyListenerAndAnEmptiedChainRunsNothing) {
    Journal journal;
    Event<int> event;
    event.Get(5)->AddListener(Note{&journal, "key"});
    // The first function in the chain is the forwarder; this copy is used to move it about below.
    Event<int>::Listener forwarder = event.action.functions().front();

    // Assigning replaces the whole chain, forwarder included. Appended again, it stands second, so
    // the listener of the key now runs after the general one.
    event.action = Event<int>::Listener(Note{&journal, "general"});
    event.action += forwarder;
    event.Trigger(5);
    EXPECT_EQ(journal, (Journal{"general(5)", "key"}));

    journal.clear();
    event.action -= forwarder;
    // The sub-event still exists, but without the forwarder a trigger does not reach it.
    event.Trigger(5);
    EXPECT_EQ(journal, (Journal{"general(5)"}));

    journal.clear();
    event.action = forwarder;
    event.action -= forwarder;  // the chain is left empty
    event.Trigger(5);
    EXPECT_TRUE(journal.empty());
}

TEST(EventTest, AChainChangedAfterATriggerIsLookedAtAfresh) {
    Journal journal;
    Event<int> event;
    event.Get(5)->AddListener(Note{&journal, "key"});
    event.AddListener(Note{&journal, "general"});
    // This trigger before the changes matters: anything remembered from it about the front of the
    // chain would be wrong below.
    event.Trigger(5);
    EXPECT_EQ(journal, (Journal{"key", "general(5)"}));

    // The forwarder removed in place: the general listener is first now, and runs.
    journal.clear();
    Event<int>::Listener forwarder = event.action.functions().front();
    event.action -= forwarder;
    event.Trigger(5);
    EXPECT_EQ(journal, (Journal{"general(5)"}));

    // Put back first: it forwards in place again.
    journal.clear();
    // The assignment drops the general listener as well, so it is added again behind the
    // forwarder.
    event.action = forwarder;
    event.AddListener(Note{&journal, "general"});
    event.Trigger(5);
    EXPECT_EQ(journal, (Journal{"key", "general(5)"}));
}

TEST(EventTest, AListenerThatClearsOrDestroysTheEventLetsTheRunningTriggerFinish) {
    Journal journal;
    auto event = std::make_unique<Event<int>>();
    event->Get(1)->AddListener(Note{&journal, "key"});
    event->AddListener([&](int) {
        event->Clear();
        journal.push_back("clear");
    });
    event->AddListener(Note{&journal, "second"});
    // The event is emptied halfway, yet "second" still runs, since the trigger finishes the
    // listeners it began with.
    event->Trigger(1);
    EXPECT_EQ(journal, (Journal{"key", "clear", "second(1)"}));
    journal.clear();
    event->Trigger(1);
    EXPECT_TRUE(journal.empty());

    event->AddListener([&](int) {
        // Destroys the event while one of its listeners is running. The line after it still uses
        // the captures of this listener, so the running trigger has to keep its listeners alive by
        // itself.
        event.reset();
        journal.push_back("destroy");
    });
    event->AddListener(Note{&journal, "after"});
    event->Trigger(2);
    EXPECT_EQ(journal, (Journal{"destroy", "after(2)"}));
    EXPECT_EQ(event, nullptr);
}

// A script keeps an event's `action` (reading the field gives a copy of the delegate), or
// subscribes it to another event; the copy outlives the event and its sub-events.
TEST(EventTest, ACopyOfTheChainKeptBeyondTheEventForwardsNothing) {
    Journal journal;
    Platform::Delegate<void(std::string, Value)> kept;
    {
        Event<std::string, Value> hub;
        hub.Get("OnHit")->AddListener(Note{&journal, "hit"});
        hub.AddListener(Note{&journal, "general"});
        // The copy contains the forwarder along with the general listener, and while the hub lives
        // it still reaches the sub-event.
        kept = hub.action;
        kept.Invoke("OnHit", Value(1));
        EXPECT_EQ(journal, (Journal{"hit(1)", "general(OnHit,1)"}));
    }
    journal.clear();
    // The forwarder has to notice that the map it served is gone and do nothing; the general
    // listener depends on nothing in the hub and still runs.
    kept.Invoke("OnHit", Value(2));  // the hub and its sub-events are gone
    EXPECT_EQ(journal, (Journal{"general(OnHit,2)"}));
}

TEST(EventTest, AFailingListenerEndsTheTriggerAndItsFailureReachesTheCaller) {
    struct Case {
        const char* name;
        bool failInSubEvent;
        Journal expected;
    };
    for (const Case& c : {Case{"general", false, {"key", "bad"}}, Case{"key", true, {"bad"}}}) {
        SCOPED_TRACE(c.name);
        Journal journal;
        Event<int> event;
        // Takes any arguments, so the same listener fits the sub-event, which passes none, and the
        // event, which passes an int.
        auto bad = [&](auto&&...) {
            journal.push_back("bad");
            throw std::runtime_error("listener failed");
        };
        if (c.failInSubEvent) {
            event[1]->AddListener(bad);
        } else {
            event[1]->AddListener(Note{&journal, "key"});
            event.AddListener(bad);
        }
        event.AddListener(Note{&journal, "after"});
        // The exception leaves through Trigger, and "after" does not run in either case. When the
        // sub-event fails, the general listeners are not reached at all.
        EXPECT_THROW(event.Trigger(1), std::runtime_error);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST(EventTest, ClearWithoutKeyDropsEverythingAndAHeldSubEventIsNeverTriggeredAgain) {
    Journal journal;
    Event<int> event;
    // The shared pointer keeps this sub-event alive after Clear has dropped it from the map.
    std::shared_ptr<Event<>> held = event.Get(5);
    held->AddListener(Note{&journal, "old"});
    event.AddListener(Note{&journal, "general"});
    event.Clear();
    event.Trigger(5);
    EXPECT_TRUE(journal.empty());

    // Get makes a fresh sub-event for 5, so the trigger gives "new" and the old listener is
    // reached just through the held pointer.
    event.Get(5)->AddListener(Note{&journal, "new"});  // the new forwarder reaches new sub-events
    event.Trigger(5);
    held->Trigger();  // still usable on its own
    EXPECT_EQ(journal, (Journal{"new", "old"}));
}

TEST(EventTest, ClearWithKeyEmptiesOnlyThatSubEvent) {
    Journal journal;
    Event<int> one;
    one[5]->AddListener(Note{&journal, "five"});
    one[6]->AddListener(Note{&journal, "six"});
    one.AddListener(Note{&journal, "general"});
    // General listeners stay, so 5 is still heard as "general(5)", and the sub-event of 6 is
    // untouched.
    one.Clear(5);
    one.Trigger(5);
    one.Trigger(6);
    EXPECT_EQ(journal, (Journal{"general(5)", "six", "general(6)"}));

    journal.clear();
    Event<int, int> two;
    two[1]->AddListener(Note{&journal, "key"});
    two[1]->Get(2)->AddListener(Note{&journal, "value"});
    two.AddListener(Note{&journal, "general"});
    two.Clear(1);  // the sub-event loses its listeners and its own sub-events
    two.Trigger(1, 2);
    EXPECT_EQ(journal, (Journal{"general(1,2)"}));
}

TEST(EventTest, TheSameCallbackTwiceRunsTwiceAndOneRemoveRemovesOne) {
    struct Counter {
        int hits = 0;
        void Hit() { ++hits; }
    } counter;
    Event<> event;
    // Builds a new binding at each call. Two bindings are equal when object and method match,
    // which lets a caller remove a listener without having kept the original.
    auto hit = [&] { return Platform::Function<void()>::Bind(&counter, &Counter::Hit); };
    // The operators change the event itself, so the result need not be assigned.
    event + hit() + hit();
    event.Trigger();
    EXPECT_EQ(counter.hits, 2);
    event - hit();  // a fresh binding of the same function on the same object
    // One of the two equal listeners is left, so the count goes from 2 to 3.
    event.Trigger();
    EXPECT_EQ(counter.hits, 3);
    event.RemoveListener(hit());
    event.RemoveListener(hit());  // absent: no error
    event.Trigger();
    EXPECT_EQ(counter.hits, 3);
}

class EventComponentTest : public ::testing::Test {
  protected:
    Platform::World world;
    Journal journal;
};

TEST_F(EventComponentTest, EventTargetDeliversArgumentThenNameThenPair) {
    auto* hub = world.CreateEntity("enemy")->AddComponent<EventTarget>();
    Value x(std::string("x"));
    // Sits two keys deep, under the name and then the argument, so it runs first and gets no
    // arguments.
    hub->evt["OnDead"]->Get(x)->AddListener(Note{&journal, "x-under-name"});
    hub->evt["OnDead"]->AddListener(Note{&journal, "name"});
    hub->evt["OnHit"]->AddListener(Note{&journal, "hit"});
    hub->evt.AddListener(Note{&journal, "hub"});
    hub->Trigger("OnDead", x);
    // A trigger without an argument passes a null Value, which the journal shows as "null".
    hub->Trigger("OnHit");
    EXPECT_EQ(journal, (Journal{"x-under-name", "name(x)", "hub(OnDead,x)", "hit(null)",
                                "hub(OnHit,null)"}));
}

TEST_F(EventComponentTest, AnInstantiatedHubStartsWithoutListenersAndForwardsToItsOwnMap) {
    Platform::Entity* tpl = world.CreateEntityIn(world.templateStore(), "Bullet");
    auto* original = tpl->AddComponent<EventTarget>();
    original->evt["OnHit"]->AddListener(Note{&journal, "original"});
    // The copy needs a forwarder that serves its own map. One taken over from the template would
    // send the copy's trigger to the listener "original".
    auto* copy = world.Instantiate(*tpl)->GetComponent<EventTarget>();
    copy->evt["OnHit"]->AddListener(Note{&journal, "copy"});
    copy->Trigger("OnHit");
    original->Trigger("OnHit");
    EXPECT_EQ(journal, (Journal{"copy(null)", "original(null)"}));
}

// Records what it processes, then delivers.
class Relay : public Func::Base {
  public:
    // Borrowed, and used without a check, so the configuring lambda has to set it before an event
    // arrives.
    Journal* journal = nullptr;
    // Writes its entry before delivering, so the journal shows the processing ahead of the names
    // that Deliver triggers.
    void ProcessEvent(const Value& arg) override {
        journal->push_back("process(" + arg.ToString() + ")");
        Deliver(arg);
    }
};

TEST_F(EventComponentTest, RelayHearsItsNamesAndDeliversLastToFirstThenItsOwnName) {
    Platform::Entity* e = world.CreateEntity("Relay1");
    auto* hub = e->AddComponent<EventTarget>();
    // The names and flags are set in the lambda because the relay subscribes while it is being
    // added.
    auto* relay = e->AddComponent<Relay>([&](Relay& r) {
        r.journal = &journal;
        r.listenOnAwake = true;
        r.triggerSelf = true;
        r.eventNames.listens = {"A", "B"};
        r.eventNames.triggers = {"X", "Y"};
    });
    EXPECT_EQ(relay->eventTarget.get(), hub);  // taken from its own object
    hub->evt.AddListener([&](std::string name, Value) { journal.push_back(name); });

    // "A" comes last although it was triggered first: the relay listens in the sub-event of "A",
    // which runs before the general listener. It processes, then delivers Y, X and its own name,
    // each a nested trigger that the general listener records.
    hub->Trigger("A", Value(1));
    EXPECT_EQ(journal, (Journal{"process(1)", "Y", "X", "Relay1", "A"}));

    journal.clear();
    // A disabled relay gives up its subscriptions, so "B" reaches just the general listener.
    relay->setEnabled(false);
    hub->Trigger("B");
    EXPECT_EQ(journal, (Journal{"B"}));

    // The subscription is OnEvent bound to the relay: that binding removes it.
    journal.clear();
    relay->setEnabled(true);
    void (Func::Base::*onEvent)(const Value&) = &Func::Base::OnEvent;
    // The subscription was made on the Func::Base part of the relay, so object and method are
    // given in that form to produce an equal binding. With "A" unsubscribed, nothing is processed.
    hub->evt["A"]->RemoveListener(
        Platform::Function<void(Value)>::Bind(static_cast<Func::Base*>(relay), onEvent));
    hub->Trigger("A");
    EXPECT_EQ(journal, (Journal{"A"}));
}

TEST_F(EventComponentTest, ListenParentHearsTheParentsNameAndWithoutParentLogsAnError) {
    Platform::Entity* parent = world.CreateEntity("Boss");
    auto* hub = parent->AddComponent<EventTarget>();
    auto configure = [&](Relay& r) {
        r.journal = &journal;
        // Set by hand because the hub is on the parent and the child has none of its own.
        r.eventTarget = hub;
        r.listenParent = true;
    };
    world.CreateEntity("child", parent)->AddComponent<Relay>(configure);
    // The name listened to is that of the parent entity, "Boss", though no name was listed in
    // eventNames.
    hub->Trigger("Boss", Value(2));
    EXPECT_EQ(journal, (Journal{"process(2)"}));

    Platform::LogCapture log;
    // The same settings without a parent: there is no name to listen to, so an error naming the
    // entity is logged.
    world.CreateEntity("orphan")->AddComponent<Relay>(configure);
    EXPECT_TRUE(log.Contains("'orphan'"));
    EXPECT_TRUE(log.Contains("no parent"));
}

TEST_F(EventComponentTest, ADestroyedRelayIsNoLongerCalled) {
    auto* hub = world.CreateEntity("hub")->AddComponent<EventTarget>();
    Platform::Entity* child = world.CreateEntity("relay");
    child->AddComponent<Relay>([&](Relay& r) {
        r.journal = &journal;
        r.eventTarget = hub;
        r.eventNames.listens = {"A"};
        r.listenOnAwake = true;
    });
    // Destroying the entity must also take the relay out of the hub, which lives on; otherwise the
    // trigger would call into a destroyed object.
    world.DestroyImmediate(child);
    hub->Trigger("A");
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventComponentTest, RelayWithoutHubLogsInsteadOfFailing) {
    Platform::LogCapture log;
    auto* relay = world.CreateEntity("lonely")->AddComponent<Relay>([&](Relay& r) {
        r.journal = &journal;
        r.eventNames.listens = {"A"};
        r.listenOnAwake = true;
    });
    // Second of the two expected errors: the first comes from trying to subscribe while being
    // added, this one from delivering without a hub.
    relay->Deliver(Value());
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error).size(), 2u);
    EXPECT_TRUE(log.Contains("no EventTarget"));
}

}  // namespace
}  // namespace Common::Event
