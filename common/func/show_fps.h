#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/label.h"

namespace Common::Func {

// An on-screen frame counter: once per real second it shows "FPS:" and the frames per
// second with two decimals, white from 20, yellow above 15, red below.
class ShowFps : public Platform::Component {
  public:
    // The label on the same object, taken when created.
    Platform::Ref<Platform::UI::Label> textFps;
    // Real seconds counted since the last display.
    float time = 0;
    int frameCount = 0;

    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
};

}  // namespace Common::Func
