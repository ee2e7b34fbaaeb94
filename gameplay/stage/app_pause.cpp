/*
 * Turns the Escape key and the application's pause message into one click on the pause button.
 * OnUpdate does not click by itself: it sends OnAppPause(true) around its own object, and this
 * component's OnAppPause, being among the receivers, makes the click.
 */
#include "gameplay/stage/app_pause.h"

#include "gameplay/stage/time_scale_controller.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/input/input_source.h"

namespace GamePlay::Func {

void AppPause::OnCreate() {
    world().GetSystem<Platform::InputSource>();
}

void AppPause::OnUpdate(float) {
    if (!world().GetSystem<Platform::InputSource>().GetKeyDown(Platform::KeyCode::Escape)) {
        return;
    }
    Platform::World& w = world();
    Platform::Ref<Platform::Entity> self(&entity());
    std::vector<Platform::Ref<Platform::Component>> receivers;
    for (const auto& component : entity().components()) {
        // Collected as references before any hook runs, because a hook may remove components or
        // destroy the whole object during the loop.
        receivers.emplace_back(component.get());
    }
    for (const auto& receiver : receivers) {
        if (Platform::Component* c = receiver.get(); c && self) {
            w.RunHook(*c, "OnAppPause", [&] { c->OnAppPause(true); });
        }
    }
}

void AppPause::OnAppPause(bool paused) {
    if (paused && TimeScaleController::PauseRefCount() == 0 && btnPause) {
        btnPause->onClick.Invoke();
    }
}

}  // namespace GamePlay::Func
