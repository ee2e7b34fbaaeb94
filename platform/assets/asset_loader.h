#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/asset_handle.h"
#include "platform/assets/asset_kind_of.h"
#include "platform/assets/catalog.h"
#include "platform/assets/content_folder.h"
#include "platform/assets/content_update_limits.h"
#include "platform/assets/document_reader.h"
#include "platform/assets/scene_handle.h"
#include "platform/core/frame_system.h"

namespace Platform {

class Entity;
class World;
struct LoaderState;

// Loads assets by catalogue key (or guid) from a content folder, instantiates templates,
// loads scenes and downloads labelled content. One per World (`world.GetSystem<AssetLoader>()`).
//
// Every operation returns at once with a handle and completes in a later frame, in step 5 of
// World::Tick, never inside the call. Keys resolve only through the catalogue; no path leaves
// the content folder. Loaded assets are cached per key and counted: each handle, dependent
// asset and instance holds one reference, and the asset is freed when the last is released.
// Work due in the same frame runs in priority order, higher first, then in call order.
//
// Settings, templates and scenes are documents read by the DocumentReader: it lists the keys
// a document refers to, the loader loads those first (in later frames, each counted like any
// load) and hands them to the reader in the DocumentContext; they stay loaded as long as the
// settings object, the template or the scene read from the document. A cycle among documents
// loading for the first time fails the load. Main thread only.
class AssetLoader : public FrameSystem {
  public:
    explicit AssetLoader(World& world);
    ~AssetLoader() override;
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    // Reads the folder's catalog.json in a later frame; fails with the catalogue's error
    // (malformed, or a path leaving the folder). Loads asked for meanwhile wait for it. A later
    // call replaces the catalogue; assets already loaded stay cached.
    OperationHandle Initialize(ContentFolder folder);
    // The catalogue once an Initialize succeeded, else nullptr; valid until the next one.
    const Catalog* catalog() const;
    const ContentFolder* contentFolder() const;

    // The reader of settings, template and scene documents; without one those loads fail.
    void SetDocumentReader(std::unique_ptr<DocumentReader> reader);

    // Loads the asset of `key` as a T: TextAsset (kind text), AudioClip (audio), Sprite
    // (sprite), Entity (template), Object (any kind but a scene), any other Object type (a
    // settings asset whose object must be a T). A key missing from the catalogue or of another
    // kind fails the handle. Settings and templates load the assets their document names first.
    template <class T>
    AssetHandle<T> LoadAsset(std::string_view key) {
        return AssetHandle<T>(Load(std::string(key), false, AssetKindOf<T>(), &IsA<T>));
    }
    // The same, by the catalogue's guid of the asset.
    template <class T>
    AssetHandle<T> LoadAssetByGuid(std::string_view guid) {
        return AssetHandle<T>(Load(std::string(guid), true, AssetKindOf<T>(), &IsA<T>));
    }
    // Gives back one reference held by a handle to `asset` (the most recent unreleased one);
    // false when no handle holds it.
    bool ReleaseAsset(const Object* asset);
    // References held on the asset of `key` (0 when it is not loaded or loading).
    int referenceCount(std::string_view key) const;

    // Loads the template of `key` and instantiates it under `parent` (or at the root of the
    // active scene), at the world `position` and `rotation` when given. The handle yields the
    // instance; the template stays loaded while the instance lives. Releasing the handle
    // releases the instance. Fails when the parent is destroyed before the load completes.
    AssetHandle<Entity> InstantiateAsync(std::string_view key, Entity* parent = nullptr,
                                         std::optional<glm::vec3> position = std::nullopt,
                                         std::optional<glm::quat> rotation = std::nullopt);
    AssetHandle<Entity> InstantiateByGuid(std::string_view guid, Entity* parent = nullptr,
                                          std::optional<glm::vec3> position = std::nullopt,
                                          std::optional<glm::quat> rotation = std::nullopt);
    // Destroys (at the end of the frame) an instance made by this loader and releases its
    // template; false, and nothing happens, for any other entity.
    bool ReleaseInstance(Entity* instance);

    // Loads the scene of `key` (a catalogue entry of kind scene) with the assets its document
    // names, then activates it unless `activateOnLoad` is false (see SceneHandle).
    SceneHandle LoadSceneAsync(std::string_view key, SceneLoadMode mode = SceneLoadMode::Single,
                               bool activateOnLoad = true, int priority = 0);
    // Unloads the loaded scene of that name in a later frame; fails when there is none.
    OperationHandle UnloadSceneAsync(std::string_view sceneName);

    // Where content updates come from: "file:///absolute/folder" (files are read only from
    // below it) or an http:// or https:// URL. False, and the base is unchanged, otherwise.
    bool SetRemoteBase(std::string_view url);
    const std::string& remoteBase() const;
    // The connect timeout, low-speed limit and size bound of content updates started later.
    void SetContentUpdateLimits(const ContentUpdateLimits& limits);
    const ContentUpdateLimits& contentUpdateLimits() const;
    // Downloads every catalogue entry carrying `label` whose local file does not already
    // match the catalogue's SHA-256, all or nothing: each file streams to a temporary file
    // beside its target, bounded by the entry's "size" (else the limits' maxFileBytes) and
    // hashed as it arrives; once every one matches the catalogue they all replace the old
    // files. Progress counts files done out of the label's entries. The first download
    // failure (a timeout or a stall among them), oversized file or digest mismatch fails the
    // handle with a message naming the key and the address; the folder then stays as it was
    // and only the update's own temporary files are removed. With `autoRelease` the handle is
    // released once it ends.
    OperationHandle DownloadDependenciesAsync(std::string_view label, bool autoRelease = false);

    void Update() override;

  private:
    using Accepts = bool (*)(const Object*);
    template <class T>
    static bool IsA(const Object* object) {
        return dynamic_cast<const T*>(object) != nullptr;
    }
    std::shared_ptr<AssetRequest> Load(std::string address, bool byGuid,
                                       std::optional<AssetKind> kind, Accepts accepts);
    AssetHandle<Entity> Instantiate(std::string address, bool byGuid, Entity* parent,
                                    std::optional<glm::vec3> position,
                                    std::optional<glm::quat> rotation);

    std::shared_ptr<LoaderState> state_;
};

}  // namespace Platform
