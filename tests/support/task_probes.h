#pragma once

#include <functional>
#include <utility>

#include "platform/core/component.h"

namespace TestSupport {

// A host component that runs `onUpdate` once, in its next OnUpdate (step 4).
class UpdateHost : public Platform::Component {
  public:
    std::function<void()> onUpdate;
    void OnUpdate(float) override {
        if (onUpdate) {
            std::exchange(onUpdate, nullptr)();
        }
    }
};

// A local of a coroutine under test: counts the frames that were destroyed.
struct FrameGuard {
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

}  // namespace TestSupport
