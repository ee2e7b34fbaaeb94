/*
 * Turns events of the battle hub into custom events for graphs. Each Init takes the current hub
 * through TakeHub, then gives detail::Listen an accessor that finds the event on the hub and a
 * callback that raises the bridge's own event. ListenPlain and ListenKey build that pair for
 * events without arguments; OnGetSp builds its own two because its events carry an int.
 */
#include "gameplay/skill/graph/hub_bridges.h"

#include <stdexcept>
#include <string>

#include "gameplay/hub/env.h"
#include "gameplay/skill/graph/bridge_links.h"

namespace Quorvel::SkillGraph::Func {

namespace {

// Raises the bridge's own event with no arguments.
void RaiseOwn(Common::GraphFunc::EventBase& bridge) {
    bridge.Trigger({});
}

// Listens to the argument-less hub event `event` of `bridge`'s hub.
template <class EventOf>
void ListenPlain(HubBridge& bridge, Env& hub, EventOf event) {
    // The accessor returns by reference, so the listener is attached to the hub's own event and
    // not to a copy.
    detail::Listen<void()>(
        bridge, &hub, [event](Env & h) -> auto& { return event(h.gameEvent); },
        [](Common::GraphFunc::EventBase& b) { RaiseOwn(b); });
}

// Listens to the per-key sub-event `key` of a keyed hub event.
template <class EventOf>
void ListenKey(HubBridge& bridge, Env& hub, int key, EventOf event) {
    // `key` is captured by value: a bridge set up with skillId 3 keeps listening to 3 even if the
    // field is changed after Init.
    detail::Listen<void()>(
        bridge, &hub, [ event, key ](Env & h) -> auto& { return *event(h.gameEvent).Get(key); },
        [](Common::GraphFunc::EventBase& b) { RaiseOwn(b); });
}

}  // namespace

GameEvent* HubBridge::gameEvent() const {
    Env* hub = env.get();
    return hub ? &hub->gameEvent : nullptr;
}

// `env` is assigned only after the check, so a throw leaves it untouched. Init must call this
// before listening, since the hub it returns is the source of the events.
Env& HubBridge::TakeHub() {
    Env* hub = Env::ins();
    if (!hub) {
        throw std::runtime_error("event bridge '" + eventName +
                                 "': no battle hub (Env) exists; create Env first");
    }
    env = Platform::Ref<Env>(hub);
    return *hub;
}

void OnActiveSkill::Init() {
    ListenKey(
        *this, TakeHub(), skillId, [](GameEvent & e) -> auto& { return e.ActiveSkill; });
}

void OnActiveSkillOver::Init() {
    ListenKey(
        *this, TakeHub(), skillId, [](GameEvent & e) -> auto& { return e.ActiveSkillOver; });
}

void OnGetSp::Init() {
    Env& hub = TakeHub();
    detail::Listen<void(int)>(
        *this, &hub, [](Env & h) -> auto& { return h.gameEvent.GetSp; },
        [](Common::GraphFunc::EventBase& b, int sp) {
            // The id travels in the event name, not as an argument: 12 raises "OnGetSp_12" with an
            // empty argument list, so a graph listens for each id by its own name.
            b.Trigger("OnGetSp_" + std::to_string(sp), {});
        });
    detail::Listen<void(int)>(
        *this, &hub, [](Env & h) -> auto& { return h.gameEvent.RemoveSp; },
        [](Common::GraphFunc::EventBase& b, int sp) {
            b.Trigger("OnRemoveSp_" + std::to_string(sp), {});
        });
}

void OnMoveUnit::Init() {
    ListenPlain(
        *this, TakeHub(), [](GameEvent & e) -> auto& { return e.PlayerMovePerUnit; });
}

void OnStartMove::Init() {
    ListenPlain(
        *this, TakeHub(), [](GameEvent & e) -> auto& { return e.PlayerStartMove; });
}

void OnStopMove::Init() {
    ListenPlain(
        *this, TakeHub(), [](GameEvent & e) -> auto& { return e.PlayerStopMove; });
}

void OnStopSecond::Init() {
    ListenPlain(
        *this, TakeHub(), [](GameEvent & e) -> auto& { return e.PlayerStop1Sec; });
}

}  // namespace Quorvel::SkillGraph::Func
