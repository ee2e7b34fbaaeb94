/*
 * Answers for one scene load from the SceneLoad record it shares with the loader. The scene is
 * looked up by its number on each call, so an unloaded scene gives nullptr, not a stale pointer.
 */
#include "platform/assets/scene_handle.h"

#include "platform/assets/loader_state.h"
#include "platform/assets/scene_load.h"
#include "platform/core/scene.h"

namespace Platform {

SceneHandle::SceneHandle(std::shared_ptr<AssetRequest> request, std::shared_ptr<SceneLoad> load)
    : OperationHandle(std::move(request)), load_(std::move(load)) {}

std::string SceneHandle::sceneName() const {
    return isValid() && load_ ? load_->sceneName : std::string();
}

Scene* SceneHandle::scene() const {
    if (!isValid() || !load_ || load_->stage != SceneLoad::Stage::Active) {
        return nullptr;
    }
    std::shared_ptr<LoaderState> state = load_->loader.lock();
    if (!state) {
        return nullptr;
    }
    for (Scene* scene : state->env.world.scenes()) {
        if (scene->handle() == load_->sceneHandle) {
            return scene;
        }
    }
    return nullptr;
}

Task<void> SceneHandle::ActivateAsync() const {
    if (!isValid() || !load_) {
        return CanceledTask();
    }
    if (load_->activateOnLoad || load_->stage == SceneLoad::Stage::Active) {
        return request_->Ended();
    }
    // The first call makes the request and later calls wait on the same one. It may come before
    // the load is Held; the loader acts on it once that stage is reached.
    if (!load_->activation) {
        std::shared_ptr<LoaderState> state = load_->loader.lock();
        if (!state) {
            return CanceledTask();
        }
        load_->activation = state->NewRequest();
        load_->activationFrame = state->env.frame();
        // An ended load gets no more work from the loader, so the request must fail here or its
        // task would never complete.
        if (load_->stage == SceneLoad::Stage::Ended) {
            load_->activation->Fail(request_->error().empty() ? "the scene was already unloaded"
                                                              : request_->error());
        }
    }
    return load_->activation->Ended();
}

}  // namespace Platform
