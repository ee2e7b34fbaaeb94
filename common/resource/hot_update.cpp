/*
 * Runs the start-up steps as one routine while OnUpdate redraws the notice and the progress each
 * frame. The two share `asyncHandle`: the routine sets it when a download begins, and OnUpdate
 * shows its percentage for as long as it is valid. The catalogue is initialised before the
 * download, and the scene load comes last.
 */
#include "common/resource/hot_update.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "common/resource/mgr.h"
#include "common/resource/progress_text.h"
#include "common/utils/waits.h"
#include "platform/assets/asset_loader.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tasks/scheduler.h"
#include "platform/tween/tween_system.h"

namespace Common::Resource {

void HotUpdate::OnStart() {
    Platform::StartRoutine(*this, StartUp());
}

void HotUpdate::OnUpdate(float deltaTime) {
    AnimateNotice(textNotice.get(), "更新检测中", pointCount, timeCount, deltaTime);
    if (asyncHandle.isValid()) {
        ShowProgress(progress.get(), textProgress.get(), asyncHandle.percentComplete());
    }
}

Platform::Routine HotUpdate::StartUp() {
    FadeMask();
    // FadeMask only starts the tween and returns; this wait has the same 0.5 s length, giving the
    // fade time to play out.
    Platform::Task<bool> waited = Utils::UnScaledDelay(this, 0.5f);
    co_await waited;
    if (!initSettings) {
        co_return;
    }
    Platform::AssetLoader& loader = world().GetSystem<Platform::AssetLoader>();
    const Platform::ContentFolder* folder = loader.contentFolder();
    if (!folder) {
        throw std::runtime_error("HotUpdate: the asset loader has no content folder");
    }
    Platform::Task<void> initialized = loader.Initialize(*folder).task();
    // A failure here is outside the try block below, so unlike a failed download it ends the
    // routine before the scene load.
    co_await initialized;

    ShowProgress(progress.get(), textProgress.get(), 0.5f);
    try {
        if (!loader.remoteBase().empty()) {
            asyncHandle = loader.DownloadDependenciesAsync("default", true);
            Platform::Task<void> downloaded = asyncHandle.task();
            co_await downloaded;
        }
        ShowProgress(progress.get(), textProgress.get(), 1);
    } catch (const std::exception& failure) {
        Platform::Log::Error(failure.what());
    }

    // The settings are tested again because they may have been destroyed during the waits since
    // the first test.
    if (!initSettings) {
        throw std::runtime_error("HotUpdate: initSettings was freed before the start scene load");
    }
    Mgr::LoadScene(initSettings->sceneStart, Platform::SceneLoadMode::Single, true, 100);
}

void HotUpdate::FadeMask() {
    if (!Mask) {
        return;
    }
    // The tween runs on after this method returns, so its getter and setter hold their own
    // reference to the image.
    Platform::Ref<Platform::UI::Image> mask = Mask;
    world()
        .GetSystem<Platform::TweenSystem>()
        .To<float>([mask] { return mask->color.a; }, [mask](const float& a) { mask->color.a = a; },
                   0.0f, 0.5f)
        .SetUpdate(true)
        .SetTarget(mask.get());
}

}  // namespace Common::Resource
