#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/object.h"

namespace Platform {

// A named event inside a clip, at a time in seconds from the clip's start.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
};

// A named animation of a length in seconds, looping or not, with its events. Nothing is
// animated: players keep its time, and that is what tests and the game read. Shared by the
// players that hold it.
class AnimationClip : public Object {
  public:
    AnimationClip() = default;
    AnimationClip(std::string name, float seconds, bool loop = false)
        : length(seconds), isLooping(loop) {
        setName(std::move(name));
    }

    float length = 1;
    bool isLooping = false;
    // In time order.
    std::vector<AnimationEvent> events;
};

}  // namespace Platform
