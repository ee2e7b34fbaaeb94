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
    switch (type) {
        case ENUM_TYPE::Circle:
            Overlap = [this] {
                const glm::vec2 center(transform().position());
                overlapList = world().GetSystem<Platform::PhysicsSystem2D>().OverlapCircleAll(
                    center, radius * scale, layerMask);
            };
            break;
        case ENUM_TYPE::Collider:
            Overlap = [this] {
                if (const Platform::Collider2D* shape = col.get()) {
                    overlapList = shape->Overlap(filter2D);
                } else {
                    overlapList.clear();  // the area is gone: nothing is inside it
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
    for (size_t i = inRegions.size(); i-- > 0;) {
        if (i < inRegions.size()) {  // a listener may have shortened the list
            temp = inRegions[i];
            OnLeaveRegion.Invoke(temp);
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

void Region::Forget(size_t index) {
    auto at = index < inRegions.size() && inRegions[index] == temp
                  ? inRegions.begin() + static_cast<std::ptrdiff_t>(index)
                  : std::find(inRegions.begin(), inRegions.end(), temp);
    if (at != inRegions.end()) {
        inRegions.erase(at);
    }
}

bool Region::Inside(const Platform::Ref<Platform::Collider2D>& collider) const {
    return Contains(inRegions, collider);
}

void Region::Check(bool traval) {
    if (Overlap) {
        Overlap();
    }
    Enter();
    if (traval) {
        iterator.ReduceAll();
    } else {
        iterator.Tick(interval);
    }
    StayOrLeave();
}

// Listeners may change both lists; every index is checked again after a call.
void Region::Enter() {
    for (size_t i = overlapList.size(); i-- > 0;) {
        if (i >= overlapList.size()) {
            continue;
        }
        temp = overlapList[i];
        if (!Inside(temp)) {
            OnEnterRegion.Invoke(temp);
            inRegions.push_back(temp);
        }
    }
}

void Region::StayOrLeave() {
    int staying = 0;
    for (size_t i = inRegions.size(); i-- > 0;) {
        if (i >= inRegions.size()) {
            continue;
        }
        temp = inRegions[i];
        if (Contains(overlapList, temp)) {
            if (travalCount < 0 || (travalCount != 0 && staying < travalCount)) {
                iterator.Invoke(temp);
            }
            ++staying;
        } else {
            OnLeaveRegion.Invoke(temp);
            Forget(i);
        }
    }
}

}  // namespace GamePlay::Func
