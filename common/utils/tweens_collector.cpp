/*
 * Keeps Refs to tweens in the order added, duplicates included, so a group can be stopped
 * together. The operators forward to Add and Remove and return the collector for chaining.
 */
#include "common/utils/tweens_collector.h"

#include <algorithm>
#include <utility>

namespace Common {

void TweensCollector::Add(Platform::Ref<Platform::Tween> tween) {
    tweens.push_back(std::move(tween));
}

void TweensCollector::Remove(const Platform::Ref<Platform::Tween>& tween) {
    auto it = std::find(tweens.begin(), tweens.end(), tween);
    // An unknown tween is ignored.
    if (it != tweens.end()) {
        tweens.erase(it);
    }
}

TweensCollector& TweensCollector::operator+=(Platform::Ref<Platform::Tween> tween) {
    Add(std::move(tween));
    return *this;
}

TweensCollector& TweensCollector::operator-=(const Platform::Ref<Platform::Tween>& tween) {
    Remove(tween);
    return *this;
}

void TweensCollector::KillAll() {
    for (auto it = tweens.rbegin(); it != tweens.rend(); ++it) {
        // Tweens that already ended read as null and are skipped.
        if (Platform::Tween* tween = it->get()) {
            tween->Kill(false);
        }
    }
    tweens.clear();
}

}  // namespace Common
