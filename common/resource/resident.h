#pragma once

#include <vector>

#include "platform/assets/asset_handle.h"
#include "platform/assets/asset_reference.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/routine.h"
#include "platform/tasks/task.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"

namespace Common::Resource {

// Instantiates the resident objects that live for the whole run. When created, its routine
// starts instantiating every entry of `assets`, from the last to the first; each instance,
// once it arrives, counts in `nowLen`, loses every "(Clone)" of its name and is kept across
// scene loads. Once all exist it logs "常驻预制体加载完毕" and fires
// GlobalEvent::ResidentTemplateLoaded; when one cannot be instantiated the routine ends with
// the failure logged and the event is not fired. Every frame the notice "资源加载中" gains 1 to
// 3 dots every 0.2 s and the bar and label show nowLen / maxLen (0 without assets).
class Resident : public Platform::Component {
  public:
    // The resident objects; set in the component's settings.
    std::vector<Platform::AssetReference> assets;
    // One instantiation per entry of `assets`, at the same index.
    QUORVEL_HIDDEN std::vector<Platform::AssetHandle<Platform::Entity>> handles;
    Platform::Ref<Platform::UI::Label> textProgress;
    Platform::Ref<Platform::UI::Label> textNotice;
    Platform::Ref<Platform::UI::Slider> progress;
    // Resident objects requested.
    int maxLen = 0;
    // Resident objects instantiated so far.
    int nowLen = 0;
    int pointCount = 1;
    float timeCount = 0;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate(float deltaTime) override;

  private:
    Platform::Routine LoadResidents();
    static Platform::Task<Platform::Ref<Platform::Entity>> AwaitInstance(
        Platform::Ref<Resident> self, Platform::AssetHandle<Platform::Entity> handle, size_t index);

    // Set when created; the routine starts as soon as the component runs (a routine needs a
    // running host), once per creation.
    bool startPending_ = false;
};

}  // namespace Common::Resource
