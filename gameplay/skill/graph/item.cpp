#include "gameplay/skill/graph/item.h"

#include "gameplay/hub/env.h"
#include "platform/core/bind_while_alive.h"

namespace Quorvel::SkillGraph::Func {

GameEvent* Item::gameEvent() const {
    Env* hub = env.get();
    return hub ? &hub->gameEvent : nullptr;
}

void Item::OnCreate() {
    env = Platform::Ref<Env>(Env::ins());
    // A script may keep a copy of OnTouch: once the item is destroyed its own listener does
    // nothing.
    OnTouch.Add(Platform::BindWhileAlive<void()>(this, &Item::RaiseGetItem));
}

void Item::OnDestroy() {
    OnTouch.Clear();
}

void Item::Touch() {
    OnTouch();
}

void Item::RaiseGetItem() {
    if (GameEvent* events = gameEvent()) {
        events->PlayerGetItem.Trigger(_id, entity().transform().position());
    }
}

}  // namespace Quorvel::SkillGraph::Func
