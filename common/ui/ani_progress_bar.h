#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace Common::UI {

// A slider that glides to each new value over `duration` seconds of game time.
class AniProgressBar : public Platform::Component {
  public:
    float duration = 0;
    // Read through progressBar.
    Platform::Ref<Platform::UI::Slider> _progressBar;
    Platform::Ref<Platform::Tween> tween;

    // The slider; the one on the same object, found on first use.
    Platform::UI::Slider* progressBar();
    // Kills the running tween and glides from the slider's current value to `target`.
    void setValue(float target);
    void OnDestroy() override;
};

// An image whose fill amount glides to each new value over `duration` seconds of game time.
class AniProgressBar2 : public Platform::Component {
  public:
    float duration = 0;
    Platform::Ref<Platform::UI::Image> image;
    Platform::Ref<Platform::Tween> tween;

    // Kills the running tween and glides from the image's current fill amount to `target`.
    void setValue(float target);
    void OnDestroy() override;
};

}  // namespace Common::UI
