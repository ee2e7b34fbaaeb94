#pragma once

#include <memory>
#include <string>

#include "platform/assets/asset_handle.h"
#include "platform/assets/asset_reference.h"
#include "platform/assets/scene_handle.h"
#include "platform/assets/text_asset.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"
#include "platform/tasks/task.h"

namespace Common::Resource {

// The static facade for loading assets, instantiating templates and loading scenes by key,
// on the AssetLoader of the current world. Every operation needs a current world (else
// std::logic_error) and returns at once; the handles complete in later frames. Holds no state.
class Mgr {
  public:
    Mgr() = delete;

    // Handles of the loads of the asset at `address` (a catalogue key), as a template, an
    // audio clip, a text asset or a sprite.
    static Platform::AssetHandle<Platform::Entity> LoadTemplate(std::string address);
    static Platform::AssetHandle<Platform::AudioClip> LoadAudioClip(std::string address);
    static Platform::AssetHandle<Platform::TextAsset> LoadTextAsset(std::string address);
    static Platform::AssetHandle<Platform::Sprite> LoadSprite(std::string address);
    // Instantiates the template at `address` at the root of the active scene, where the
    // template places it; the loader tracks the handle (ReleaseInstance releases it).
    static Platform::AssetHandle<Platform::Entity> InstantiateAsync(std::string address);

    // Fires GlobalEvent::SceneLoadStart with `key`, starts the scene load and returns its
    // handle. GlobalEvent::SceneLoadComplete fires with `key` once the handle completes (for
    // `activeOnLoad` false: once loaded, before activation); never when the load fails (the
    // failure is logged) or the handle is released first.
    static Platform::SceneHandle LoadScene(std::string key, Platform::SceneLoadMode mode,
                                           bool activeOnLoad, int priority);
    // Starts the unload of the loaded scene `sceneName`; nothing is awaited.
    static void UnloadSceneByName(std::string sceneName);

    // Gives back one reference to a loaded asset; false when no handle holds it.
    static bool ReleaseAsset(Platform::Object* asset);
    // Destroys an instance made by the loader and releases its template; false for others.
    static bool ReleaseInstance(Platform::Entity* instance);
    static void Release(Platform::OperationHandle handle);

    // The asset of `reference` as a sprite, an audio clip, a template or any object. A missing
    // reference yields nothing; otherwise the reference's load is started, or reused when it
    // holds a valid one. Yields nothing for an asset of another kind; a failure of the load
    // fails the task.
    static Platform::Task<Platform::Ref<Platform::Sprite>> AssetReferenceLoadSprite(
        Platform::AssetReference* reference);
    static Platform::Task<Platform::Ref<Platform::AudioClip>> AssetReferenceLoadAudio(
        Platform::AssetReference* reference);
    static Platform::Task<Platform::Ref<Platform::Entity>> AssetReferenceLoadTemplate(
        Platform::AssetReference* reference);
    static Platform::Task<Platform::Ref<Platform::Object>> AssetRefLoad(
        Platform::AssetReference* reference);

    // GETs a picture (PNG or JPEG) from `url` on the current world's HTTP client. Completes
    // with the texture, or with nullptr when the request or the decoding fails; it never
    // fails its task for those.
    static Platform::Task<std::shared_ptr<Platform::Texture2D>> DownloadPic(std::string url);
};

}  // namespace Common::Resource
