#include "gameplay/item/item.h"

#include <algorithm>

#include "common/object_pool/pool_extensions.h"
#include "gameplay/hub/env.h"
#include "gameplay/hub/res.h"
#include "platform/core/bind_while_alive.h"

namespace Quorvel::Item {

namespace {
// The tag of gem objects.
constexpr const char* kGemTag = "QuorvelGem";
}  // namespace

void Item::OnCreate() {
    env = Platform::Ref<Env>(Env::ins());
    res = Platform::Ref<Res>(Res::ins());
    // A script may keep a copy of TriggerEvent: once the item is destroyed it does nothing.
    TriggerEvent = Platform::BindWhileAlive<void()>(this, &Item::TriggerGameEvent);
}

void Item::OnDestroy() {
    OnInit = nullptr;
    TriggerEvent = nullptr;
}

bool Item::isGem() const {
    return entity().tag() == kGemTag;
}

void Item::Init(int id, int num) {
    _id = id;
    this->num = num;
    if (Res* resources = res.get()) {
        resources->SetItemIcon(id, spRender.get());
    }
    inLife_ = true;
    touched_ = false;
    if (Env* hub = env.get()) {
        hub->items.emplace_back(this);
        if (isGem()) {
            ++hub->gems;
        }
    }
    if (Platform::Collider2D* collider = col.get()) {
        collider->setEnabled(true);
    }
    if (OnInit) {
        OnInit();
    }
}

void Item::Touch() {
    if (!inLife_ || touched_) {
        return;
    }
    // Marked before the events run, so that a second trigger touching the item in the same
    // step, or a listener touching it again, raises nothing more.
    touched_ = true;
    Platform::Ref<Item> self(this);
    if (TriggerEvent) {
        TriggerEvent();
    }
    if (self) {
        Remove();
    }
}

void Item::Remove() {
    if (!inLife_) {
        return;
    }
    inLife_ = false;
    if (Platform::Collider2D* collider = col.get()) {
        collider->setEnabled(false);
    }
    if (Env* hub = env.get()) {
        auto& items = hub->items;
        auto found = std::find(items.begin(), items.end(), Platform::Ref<GroundItem>(this));
        if (found != items.end()) {
            items.erase(found);
        }
        if (isGem()) {
            --hub->gems;
        }
    }
    Common::ObjectPool::PoolExtensions::PoolRecover(&entity());
}

void Item::TriggerGameEvent() {
    if (Env* hub = env.get()) {
        hub->gameEvent.PlayerGetItem.Trigger(_id, transform().position());
    }
}

}  // namespace Quorvel::Item
