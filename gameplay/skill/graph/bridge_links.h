#pragma once

#include <utility>

#include "common/graph/event_base.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"

namespace Quorvel::SkillGraph::Func::detail {

// How a bridge hooks one handler into a source and takes it out again. The handler holds the
// bridge by reference and does nothing once it is gone; the release runs when the bridge is
// destroyed and touches the source only while it still exists.

// Multicast delegates and events: added, and removed by identity.
template <class R, class... A>
void Attach(Platform::Delegate<R(A...)>& source, const Platform::Function<R(A...)>& handler) {
    source.Add(handler);
}
template <class R, class... A>
void Detach(Platform::Delegate<R(A...)>& source, const Platform::Function<R(A...)>& handler) {
    source.Remove(handler);
}
template <class Event, class Handler>
auto Attach(Event& source, const Handler& handler) -> decltype(source.AddListener(handler)) {
    source.AddListener(handler);
}
template <class Event, class Handler>
auto Detach(Event& source, const Handler& handler) -> decltype(source.RemoveListener(handler)) {
    source.RemoveListener(handler);
}

// Subscribes `handler` (called with the source's arguments) to the delegate or event that
// `access` finds on `source`, for as long as `bridge` lives. `Sig` is the source's signature.
template <class Sig, class Source, class Access, class Handler>
void Listen(Common::GraphFunc::EventBase& bridge, Source* source, Access access, Handler handler) {
    if (!source) {
        return;
    }
    Platform::Ref<Common::GraphFunc::EventBase> self(&bridge);
    Platform::Function<Sig> fn([self, handler](auto&&... args) {
        if (Common::GraphFunc::EventBase* live = self.get()) {
            handler(*live, std::forward<decltype(args)>(args)...);
        }
    });
    Attach(access(*source), fn);
    Platform::Ref<Source> held(source);
    bridge.OnRelease([held, access, fn] {
        if (Source* alive = held.get()) {
            Detach(access(*alive), fn);
        }
    });
}

// Chains `handler` after what a single callback field held; on release the field gets its
// old callback back while the chain is still the one installed (a later assignment by someone
// else is left alone, and the chain then does nothing for a destroyed bridge).
template <class Source, class Access>
void Chain(Common::GraphFunc::EventBase& bridge, Source* source, Access access) {
    if (!source) {
        return;
    }
    Platform::Ref<Common::GraphFunc::EventBase> self(&bridge);
    Platform::Function<void()> previous = access(*source);
    Platform::Function<void()> chained([self, previous] {
        if (previous) {
            previous();
        }
        if (Common::GraphFunc::EventBase* live = self.get()) {
            live->Trigger({});
        }
    });
    access(*source) = chained;
    Platform::Ref<Source> held(source);
    bridge.OnRelease([held, access, previous, chained] {
        Source* alive = held.get();
        if (alive && access(*alive) == chained) {
            access(*alive) = previous;
        }
    });
}

}  // namespace Quorvel::SkillGraph::Func::detail
