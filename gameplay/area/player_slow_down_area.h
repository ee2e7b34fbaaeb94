#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"

namespace Platform {
class Collider2D;
}

namespace Quorvel::AreaEffect {

// An area that brakes the hero with drag while the hero's collider (tag "Player") stays in its
// trigger: the same drag everywhere, or a drag that fades with the distance from the centre
// (Degression) or grows with it (Increasing), over `radius`. Leaving the area, or the area
// being disabled, takes the drag away.
class PlayerSlowDownArea : public Platform::Component {
  public:
    enum class SlowType { None = 0, Degression = 1, Increasing = 2 };

    // World units over which the drag fades or grows.
    float radius = 10;
    // The drag at its strongest (settings).
    float drag = 0;
    SlowType type = SlowType::None;
    // Per slow type, the drag for the hero's object at its distance; filled when created.
    QUORVEL_HIDDEN std::map<SlowType, std::function<float(const Platform::Entity&)>> calFunc;
    // The hero objects inside.
    std::vector<Platform::Ref<Platform::Entity>> affectGos;

    void OnCreate() override;
    void OnTriggerEnter(Platform::Collider2D& other) override;
    void OnTriggerStay(Platform::Collider2D& other) override;
    void OnTriggerExit(Platform::Collider2D& other) override;
    // Takes the drag off every hero object still inside.
    void OnDisable() override;

  private:
    // The share of `radius` that `hero` lies from the centre (1 with no radius).
    float Reach(const Platform::Entity& hero) const;
};

}  // namespace Quorvel::AreaEffect
