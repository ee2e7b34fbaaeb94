/*
 * Requests an edge-of-screen arrow for the component's own object along one of two paths. With an
 * item to follow, OnCreate hooks the item's OnInit and OnEnable does nothing; otherwise each
 * OnEnable starts the plain path. Both paths are coroutines that wait first and then hand the
 * object to the arrow layer stored by OnCreate, so they check that the component still exists
 * before they go on.
 */
#include "gameplay/stage/add_direction_arrow_on_enable.h"

#include "common/utils/waits.h"
#include "gameplay/hub/env.h"
#include "gameplay/hub/res.h"
#include "gameplay/item/item.h"
#include "gameplay/stage/direction_arrow.h"

namespace Quorvel::UI {
namespace {

// Real seconds between the trigger and the arrow.
constexpr float kArrowDelay = 0.2f;

}  // namespace

bool AddDirectionArrowOnEnable::followsItem() const {
    return useItemSprite && item;
}

void AddDirectionArrowOnEnable::OnCreate() {
    Env* hub = Env::ins();
    directionArrow = hub ? hub->directionArrow : Platform::Ref<DirectionArrow>();
    if (followsItem()) {
        // Kept in a member so that OnDestroy can hand the same delegate to Remove. The lambda
        // captures a bare this, so it has to come off the item before the component goes.
        onItemInit_ = [this] { ArrowWithItemIcon(); };
        item->OnInit.Add(onItemInit_);
    }
}

void AddDirectionArrowOnEnable::OnDestroy() {
    if (Item::Item* watched = item.get()) {
        watched->OnInit.Remove(onItemInit_);
    }
}

void AddDirectionArrowOnEnable::OnEnable() {
    if (!followsItem()) {
        ArrowAfterEnable();
    }
}

Platform::Task<void> AddDirectionArrowOnEnable::ArrowWithItemIcon() {
    Platform::Ref<AddDirectionArrowOnEnable> self(this);
    Item::Item* watched = item.get();
    Res* res = Res::ins();
    if (!watched || !res) {
        co_return;
    }
    Platform::Ref<Platform::Sprite> iconSprite = co_await res->GetItemIconSprite(watched->id());
    // The component can be destroyed while the icon loads; self then reads as empty and no member
    // may be touched.
    if (!self) {
        co_return;
    }
    co_await Common::Utils::UnScaledDelay(self.get(), kArrowDelay);
    if (!self) {
        co_return;
    }
    if (DirectionArrow* layer = self->directionArrow.get()) {
        co_await layer->AddArrow(&self->entity(), 0, iconSprite.get());
    }
}

Platform::Task<void> AddDirectionArrowOnEnable::ArrowAfterEnable() {
    Platform::Ref<AddDirectionArrowOnEnable> self(this);
    co_await Common::Utils::UnScaledDelay(this, kArrowDelay);
    if (!self) {
        co_return;
    }
    if (DirectionArrow* layer = self->directionArrow.get()) {
        co_await layer->AddArrow(&self->entity(), 0, self->sp.get());
    }
}

}  // namespace Quorvel::UI
