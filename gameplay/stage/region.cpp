#include "gameplay/stage/region.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "platform/tasks/scheduler.h"

namespace GamePlay::Func {
namespace {

constexpr const char* kCheck = "Check";

bool Contains(const std::vector<Platform::Ref<Platform::Collider2D>>& list,
              const Platform::Ref<Platform::Collider2D>& collider) {
    return std::find(list.begin(), list.end(), collider) != list.end();
}

}  // namespace

void Region::RegionIterator::Tick(float t) {
    isExcute = timer.Tick(t);
    if (isExcute) {
        OnExucte.Invoke();
    }
}

void Region::RegionIterator::ReduceAll() {
    timer.ReduceAll();
    Tick(0);
}

void Region::RegionIterator::Invoke(Platform::Ref<Platform::Collider2D> col) {
    if (isExcute) {
        OnTravalRegion.Invoke(std::move(col));
    }
}

void Region::OnCreate() {
    // A script may keep a copy of Overlap: once the region is destroyed it does nothing.
    const Platform::Ref<Region> self(this);
    switch (type) {
        case ENUM_TYPE::Circle:
            Overlap = [self] {
                Region* region = self.get();
                if (!region) {
                    return;
                }
                const glm::vec2 center(region->transform().position());
                region->overlapList =
                    region->world().GetSystem<Platform::PhysicsSystem2D>().OverlapCircleAll(
                        center, region->radius * region->scale, region->layerMask);
            };
            break;
        case ENUM_TYPE::Collider:
            Overlap = [self] {
                Region* region = self.get();
                if (!region) {
                    return;
                }
                if (const Platform::Collider2D* shape = region->col.get()) {
                    region->overlapList = shape->Overlap(region->filter2D);
                } else {
                    region->overlapList.clear();  // the area is gone: nothing is inside it
                }
            };
            break;
        default:
            Overlap = nullptr;
            break;
    }
}

void Region::OnEnable() {
    Platform::InvokeRepeating(*this, kCheck, interval, interval, [this] { Check(false); });
}

void Region::OnDisable() {
    Platform::CancelInvoke(*this, kCheck);
    const Platform::Ref<Region> self(this);
    for (size_t i = inRegions.size(); i-- > 0;) {
        if (i < inRegions.size()) {  // a listener may have shortened the list
            temp = inRegions[i];
            OnLeaveRegion.Invoke(temp);
            if (!self) {
                return;  // a listener destroyed the region
            }
        }
    }
    inRegions.clear();
}

void Region::OnDestroy() {
    OnEnterRegion.Clear();
    OnLeaveRegion.Clear();
    iterator.OnExucte.Clear();
    iterator.OnTravalRegion.Clear();
}

void Region::SetInterval(float time) {
    interval = time;
}

void Region::Forget(size_t index, const Platform::Ref<Platform::Collider2D>& collider) {
    auto at = index < inRegions.size() && inRegions[index] == collider
                  ? inRegions.begin() + static_cast<std::ptrdiff_t>(index)
                  : std::find(inRegions.begin(), inRegions.end(), collider);
    if (at != inRegions.end()) {
        inRegions.erase(at);
    }
}

bool Region::Inside(const Platform::Ref<Platform::Collider2D>& collider) const {
    return Contains(inRegions, collider);
}

// A listener may destroy the region's object or disable the region (a bullet recycled on a
// touch): the check stops there, since the region has already reported every collider leaving
// and must start fresh when it is used again, and a destroyed one must not be touched.
bool Region::Stopped(const Platform::Ref<Region>& self, uint64_t stops) {
    const Region* region = self.get();
    return !region || region->stopCount() != stops;
}

void Region::Check(bool traval) {
    const Platform::Ref<Region> self(this);
    const uint64_t stops = stopCount();
    if (Overlap) {
        Overlap();
    }
    if (!Enter(self, stops)) {
        return;
    }
    if (traval) {
        iterator.ReduceAll();
    } else {
        iterator.Tick(interval);
    }
    if (Stopped(self, stops)) {
        return;
    }
    StayOrLeave(self, stops);
}

// Listeners may change both lists; every index is checked again after a call.
bool Region::Enter(const Platform::Ref<Region>& self, uint64_t stops) {
    for (size_t i = overlapList.size(); i-- > 0;) {
        if (i >= overlapList.size()) {
            continue;
        }
        const Platform::Ref<Platform::Collider2D> found = overlapList[i];
        temp = found;
        if (!Inside(found)) {
            OnEnterRegion.Invoke(found);
            if (Stopped(self, stops)) {
                return false;
            }
            inRegions.push_back(found);
        }
    }
    return true;
}

void Region::StayOrLeave(const Platform::Ref<Region>& self, uint64_t stops) {
    int staying = 0;
    for (size_t i = inRegions.size(); i-- > 0;) {
        if (i >= inRegions.size()) {
            continue;
        }
        const Platform::Ref<Platform::Collider2D> inside = inRegions[i];
        temp = inside;
        if (Contains(overlapList, inside)) {
            if (travalCount < 0 || (travalCount != 0 && staying < travalCount)) {
                iterator.Invoke(inside);
            }
            ++staying;
        } else {
            // Out of the list before its listeners run: one that disables the region (a
            // bullet recycled on leaving) must not see it reported a second time.
            Forget(i, inside);
            OnLeaveRegion.Invoke(inside);
        }
        if (Stopped(self, stops)) {
            return;
        }
    }
}

}  // namespace GamePlay::Func
