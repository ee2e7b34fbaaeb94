#include "gameplay/skill/graph/item.h"

#include "gameplay/hub/env.h"

namespace Quorvel::SkillGraph::Func {

GameEvent* Item::gameEvent() const {
    Env* hub = env.get();
    return hub ? &hub->gameEvent : nullptr;
}

void Item::OnCreate() {
    env = Platform::Ref<Env>(Env::ins());
    OnTouch.Add(Platform::Function<void()>::Bind(this, &Item::RaiseGetItem));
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
