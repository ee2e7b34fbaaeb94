#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/tween/tween.h"

namespace Common {

// Running tweens kept together so that they can be killed at once.
class TweensCollector {
  public:
    // The collected tweens; an entry reads as nothing once its tween ended.
    std::vector<Platform::Ref<Platform::Tween>> tweens;

    void Add(Platform::Ref<Platform::Tween> tween);
    // Removes the first entry of `tween`, if any.
    void Remove(const Platform::Ref<Platform::Tween>& tween);
    TweensCollector& operator+=(Platform::Ref<Platform::Tween> tween);
    TweensCollector& operator-=(const Platform::Ref<Platform::Tween>& tween);

    // Kills every tween still running, from the last to the first, without completing them
    // (no end value, no callbacks), then empties the list.
    void KillAll();
};

}  // namespace Common
