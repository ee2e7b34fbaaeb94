#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"

namespace GamePlay::Func {

// Brings the pause menu up when the application goes to the background and when the back key
// (Escape) is pressed, by clicking the battle screen's pause button.
class AppPause : public Platform::Component {
  public:
    // The battle screen's pause button (settings).
    Platform::Ref<Platform::UI::Button> btnPause;

    // Makes sure the world has an input source before its first input phase.
    void OnCreate() override;
    // When the back key went down this frame: the application-pause message (true) to every
    // component of this object, this one included.
    void OnUpdate(float deltaTime) override;
    // Going to the background with no pause held invokes the pause button's click.
    void OnAppPause(bool paused) override;
};

}  // namespace GamePlay::Func
