#pragma once

#include <cstdint>
#include <vector>

#include "common/func/delta_timer.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/layers.h"

namespace GamePlay::Func {

// Finds the colliders inside an area at a fixed interval of game time and reports them
// entering, leaving and, on a travel clock, being inside. Lasting bullet areas (burning ground,
// storms, slowing fields) are built on it.
//
// Colliders are passed as Refs: a collider destroyed while inside is reported as leaving at the
// next check, through a Ref that reads as missing but still equals the one given on entry.
class Region : public Platform::Component {
  public:
    enum class ENUM_TYPE : int32_t { Circle = 0, Collider = 1 };

    // The travel clock: fires every `timer` interval of the checks' time, and passes the
    // colliders inside to OnTravalRegion in the checks when it fired.
    class RegionIterator {
      public:
        RegionIterator() = default;
        // A clock of `interval` seconds.
        explicit RegionIterator(float interval) : timer(interval) {}

        Common::Func::DeltaTimer timer;
        Platform::Delegate<void(Platform::Ref<Platform::Collider2D>)> OnTravalRegion;
        Platform::Delegate<void()> OnExucte;
        // Whether the timer fired at the last Tick.
        bool isExcute = false;

        // Advances the timer by `t` seconds; fires OnExucte when it fired.
        void Tick(float t);
        // Empties the timer and ticks by 0, so that it fires now.
        void ReduceAll();
        // Fires OnTravalRegion with `col` when the timer fired at the last Tick.
        void Invoke(Platform::Ref<Platform::Collider2D> col);
    };

    // Seconds between checks; taken up the next time the component is enabled.
    float interval = 0.1f;
    // How many colliders inside receive travel events per check, most recently entered first:
    // negative for all, 0 for none.
    int travalCount = -1;
    // The shape of the area (settings).
    ENUM_TYPE type = ENUM_TYPE::Circle;
    // The circle's radius before `scale`, world units.
    float radius = 0;
    float scale = 1;
    // The layers the circle query sees (settings).
    Platform::LayerMask layerMask = Platform::kAllLayers;
    // The shape of a Collider region (settings).
    Platform::Ref<Platform::Collider2D> col;
    // The layers a Collider region sees (settings).
    Platform::LayerMask filter2D = Platform::kAllLayers;
    // The colliders known to be inside, in order of entry.
    std::vector<Platform::Ref<Platform::Collider2D>> inRegions;
    // The result of the last query.
    std::vector<Platform::Ref<Platform::Collider2D>> overlapList;
    Platform::Delegate<void(Platform::Ref<Platform::Collider2D>)> OnEnterRegion;
    Platform::Delegate<void(Platform::Ref<Platform::Collider2D>)> OnLeaveRegion;
    // The travel clock, 1 s.
    RegionIterator iterator{1};
    // The collider being processed.
    Platform::Ref<Platform::Collider2D> temp;
    // The query, chosen by `type` when the component is created; none for an unknown type.
    Platform::Function<void()> Overlap;

    // One check: query; report new colliders entering (last found first); tick the travel
    // clock by `interval`, or with `traval` make it fire now and restart; then, walking the
    // colliders inside from the last entered, pass those still inside to the travel clock and
    // report the others leaving. A listener that destroys the region (or its object) or
    // disables it ends the check at once.
    void Check(bool traval);
    // Stores `interval` (seconds).
    void SetInterval(float time);

    void OnCreate() override;
    // Starts the repeating check: first after `interval`, then every `interval`.
    void OnEnable() override;
    // Stops the checks and reports every collider inside leaving, last entered first.
    void OnDisable() override;
    void OnDestroy() override;

  private:
    bool Inside(const Platform::Ref<Platform::Collider2D>& collider) const;
    // Whether the region was destroyed or stopped running since the check began.
    static bool Stopped(const Platform::Ref<Region>& self, uint64_t stops);
    // False when a listener stopped the region.
    bool Enter(const Platform::Ref<Region>& self, uint64_t stops);
    void StayOrLeave(const Platform::Ref<Region>& self, uint64_t stops);
    // Removes `collider`, expected at `index` of inRegions, wherever a listener left it.
    void Forget(size_t index, const Platform::Ref<Platform::Collider2D>& collider);
};

}  // namespace GamePlay::Func
