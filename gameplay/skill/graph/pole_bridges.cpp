/*
 * Forwards a pole's callbacks to graph events: each Init subscribes through detail::Listen with a
 * selector for the delegate and a handler that triggers the bridge. The count callback carries no
 * argument, so its bridge reads the count back from the pole when called.
 */
#include "gameplay/skill/graph/pole_bridges.h"

#include "gameplay/skill/graph/bridge_links.h"
#include "gameplay/skill/pole/pole.h"

namespace Quorvel::SkillGraph::Func {

namespace {

using Common::GraphFunc::EventBase;
using Skill::Pole::Pole;

void RaiseCount(EventBase& bridge, const Pole& pole) {
    bridge.Trigger({Platform::Value(pole.connectCount())});
}

}  // namespace

void OnPoleConnect::Init() {
    detail::Listen<void()>(
        *this, pole.get(), [](Pole & p) -> auto& { return p.OnConnect; },
        [](EventBase& b) { b.Trigger({}); });
}

void OnPoleConnectCount::Init() {
    Pole* source = pole.get();
    if (!source) {
        return;
    }
    Platform::Ref<Pole> held(source);
    detail::Listen<void()>(
        *this, source, [](Pole & p) -> auto& { return p.OnConnectCount; },
        [held](EventBase& b) {
            if (const Pole* alive = held.get()) {
                RaiseCount(b, *alive);
            }
        });
    // Follows the subscription, so a change of count that this first raise sets off is heard as
    // well.
    RaiseCount(*this, *source);
}

void OnPoleDisconnect::Init() {
    detail::Listen<void()>(
        *this, pole.get(), [](Pole & p) -> auto& { return p.OnDisconnect; },
        [](EventBase& b) { b.Trigger({}); });
}

}  // namespace Quorvel::SkillGraph::Func
