/*
 * Passes load, instantiate, scene and release requests by address or key to the AssetLoader of the
 * current world, which is looked up again on each such call, so no loader is kept from one world
 * to the next. A scene load is framed by two global events: the start event fires before the
 * loader is asked, and a detached coroutine fires the other after the load. The AssetReference
 * variants share one template that asks the reference itself and answers a null one with a
 * finished, empty task.
 */
#include "common/resource/mgr.h"

#include <stdexcept>

#include "common/event/global_event.h"
#include "platform/assets/asset_loader.h"
#include "platform/core/world.h"
#include "platform/tasks/completion_source.h"

namespace Common::Resource {
namespace {

// RequireCurrent throws when there is no current world, so callers can use the reference without a
// check.
Platform::AssetLoader& Loader() {
    return Platform::World::RequireCurrent("Mgr").GetSystem<Platform::AssetLoader>();
}

// Waits for the scene load, then fires SceneLoadComplete; a failure ends it before the event
// and reaches the error log as an unobserved task failure.
Platform::Task<void> FireWhenLoaded(Platform::Task<void> loaded, std::string key) {
    // key is a by-value parameter, so it lives in the coroutine across this wait; a reference
    // could dangle after LoadScene returns.
    co_await loaded;
    Event::GlobalEvent::SceneLoadComplete->Trigger(key);
}

// A plain function rather than a coroutine: it hands on the reference's own task, so the result or
// failure reaches the caller directly.
template <class T>
Platform::Task<Platform::Ref<T>> LoadThrough(Platform::AssetReference* reference) {
    if (!reference) {
        // The result is set before the task is handed out, so awaiting it gives the empty Ref
        // without waiting for a load.
        Platform::CompletionSource<Platform::Ref<T>> nothing;
        nothing.TrySetResult(Platform::Ref<T>());
        return nothing.task();
    }
    return reference->LoadAssetAsync<T>();
}

}  // namespace

Platform::AssetHandle<Platform::Entity> Mgr::LoadTemplate(std::string address) {
    return Loader().LoadAsset<Platform::Entity>(address);
}

Platform::AssetHandle<Platform::AudioClip> Mgr::LoadAudioClip(std::string address) {
    return Loader().LoadAsset<Platform::AudioClip>(address);
}

Platform::AssetHandle<Platform::TextAsset> Mgr::LoadTextAsset(std::string address) {
    return Loader().LoadAsset<Platform::TextAsset>(address);
}

Platform::AssetHandle<Platform::Sprite> Mgr::LoadSprite(std::string address) {
    return Loader().LoadAsset<Platform::Sprite>(address);
}

Platform::AssetHandle<Platform::Entity> Mgr::InstantiateAsync(std::string address) {
    return Loader().InstantiateAsync(address);
}

Platform::SceneHandle Mgr::LoadScene(std::string key, Platform::SceneLoadMode mode,
                                     bool activeOnLoad, int priority) {
    // Taken before the event: without a current world this throws, and no listener hears of a load
    // that never starts.
    Platform::AssetLoader& loader = Loader();
    Event::GlobalEvent::SceneLoadStart->Trigger(key);
    Platform::SceneHandle handle = loader.LoadSceneAsync(key, mode, activeOnLoad, priority);
    // The key is moved only here, after its last use. The task is dropped on purpose of not
    // waiting: the caller gets the handle at once.
    FireWhenLoaded(handle.task(), std::move(key));
    return handle;
}

void Mgr::UnloadSceneByName(std::string sceneName) {
    Loader().UnloadSceneAsync(sceneName);
}

bool Mgr::ReleaseAsset(Platform::Object* asset) {
    return Loader().ReleaseAsset(asset);
}

bool Mgr::ReleaseInstance(Platform::Entity* instance) {
    return Loader().ReleaseInstance(instance);
}

// Acts on the handle itself and not through the loader, so it serves an operation of whatever kind
// the handle stands for.
void Mgr::Release(Platform::OperationHandle handle) {
    handle.Release();
}

Platform::Task<Platform::Ref<Platform::Sprite>> Mgr::AssetReferenceLoadSprite(
    Platform::AssetReference* reference) {
    return LoadThrough<Platform::Sprite>(reference);
}

Platform::Task<Platform::Ref<Platform::AudioClip>> Mgr::AssetReferenceLoadAudio(
    Platform::AssetReference* reference) {
    return LoadThrough<Platform::AudioClip>(reference);
}

Platform::Task<Platform::Ref<Platform::Entity>> Mgr::AssetReferenceLoadTemplate(
    Platform::AssetReference* reference) {
    return LoadThrough<Platform::Entity>(reference);
}

Platform::Task<Platform::Ref<Platform::Object>> Mgr::AssetRefLoad(
    Platform::AssetReference* reference) {
    return LoadThrough<Platform::Object>(reference);
}

}  // namespace Common::Resource
