#pragma once

#include "common/setting/game_init_settings.h"
#include "platform/assets/asset_handle.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"

namespace Common::Resource {

// The first scene's start-up. When it starts, its routine fades `Mask` out over 0.5 s of real
// time, waits 0.5 s of real time, and then, when `initSettings` is set: initialises the
// catalogue, downloads the content labelled "default" ("50%" before, "100%" after; a failure
// is logged with its message and start-up goes on with the labels as they were) and loads the
// scene `initSettings->sceneStart` (single, activated on load, priority 100). Without
// `initSettings` it stops after the wait. When the loader has no remote base the download
// has nothing to fetch and finishes at once. Every frame the notice "更新检测中" gains 1 to 3
// dots every 0.2 s and, while a download runs, the bar and label show its progress. Missing
// labels, bar or mask are left out.
class HotUpdate : public Platform::Component {
  public:
    Platform::Ref<Setting::GameInitSettings> initSettings;
    Platform::Ref<Platform::UI::Label> textProgress;
    Platform::Ref<Platform::UI::Label> textNotice;
    Platform::Ref<Platform::UI::Slider> progress;
    Platform::Ref<Platform::UI::Image> Mask;
    // The running download; invalid when none runs (it releases itself once it ends).
    QUORVEL_HIDDEN Platform::OperationHandle asyncHandle;
    // Dots shown after the notice next time.
    int pointCount = 1;
    // Seconds since the dots last changed.
    float timeCount = 0;

    void OnStart() override;
    void OnUpdate(float deltaTime) override;

  private:
    Platform::Routine StartUp();
    void FadeMask();
};

}  // namespace Common::Resource
