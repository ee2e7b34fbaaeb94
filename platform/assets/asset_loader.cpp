/*
 * Turns each loading call into an AssetRequest that normally ends in a later Update. The call
 * hands its work to WhenCatalogReady, which runs it at once or holds it while an Initialize is
 * pending; StartHeld then resolves the address and takes a cache reference, which the request's
 * releaser gives back. Update drives the rest in a fixed order: catalogue, late failures, dead
 * instances, prioritised work, deliveries, content updates. The callbacks stored along the way
 * capture the shared LoaderState weakly, so they do not keep it alive after the loader is gone.
 */
#include "platform/assets/asset_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "platform/assets/loader_state.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Platform {
namespace {

// The catalogue entry a call names, or nullptr with the reason. `kind` nullopt accepts any
// kind but a scene.
const CatalogEntry* FindEntry(const LoaderEnv& env, const std::string& address, bool byGuid,
                              std::optional<AssetKind> kind, std::string& why) {
    if (!env.catalog) {
        why = fmt::format("'{}': the asset catalogue is not initialised", address);
        return nullptr;
    }
    const CatalogEntry* entry =
        byGuid ? env.catalog->FindByGuid(address) : env.catalog->Find(address);
    if (!entry) {
        why = fmt::format("no asset has the {} '{}' in the catalogue", byGuid ? "guid" : "key",
                          address);
        return nullptr;
    }
    // With a kind the match must be exact: asking for Text on a Sprite entry fails and names both
    // kinds. Without one only a scene is refused, since scenes have their own load path.
    if (kind ? entry->kind != *kind : entry->kind == AssetKind::Scene) {
        why = kind ? fmt::format("'{}' is of kind {}, not {}", entry->key,
                                 AssetKindName(entry->kind), AssetKindName(*kind))
                   : fmt::format("'{}' is a scene; scenes load through LoadSceneAsync", entry->key);
        return nullptr;
    }
    return entry;
}

// Runs `call` now, or once a pending Initialize has read the catalogue.
void WhenCatalogReady(LoaderState& state, std::function<void()> call) {
    // Queued calls keep their order and run in Update once the read was tried, whether or not it
    // succeeded, so a call cannot assume that a catalogue exists.
    if (state.initializing) {
        state.afterInit.push_back(std::move(call));
    } else {
        call();
    }
}

// Destroys the entity if it still lives, then drops the reference on its template. For a record
// swept by Update the Ref already reads empty, so Destroy is skipped. `held` must not refer to an
// element of state.instances, because the erase would shift or destroy it before Drop uses it.
void ReleaseInstanceOf(LoaderState& state, const std::shared_ptr<HeldAsset>& held) {
    if (Entity* instance = held->instance.get()) {
        state.env.world.Destroy(instance);
    }
    held->instance = nullptr;
    std::erase(state.instances, held);
    state.Drop(*held);
}

// What a held load does with its loaded asset: completes the request, or returns why not.
using OnLoaded = std::function<std::optional<std::string>(
    LoaderState&, AssetRequest&, const std::shared_ptr<HeldAsset>&, Object& asset)>;
// What releasing the request gives back.
using OnRelease = void (*)(LoaderState&, const std::shared_ptr<HeldAsset>&);

// Once the catalogue is ready, resolves `address` and takes one reference on its asset for
// `request`; `onLoaded` runs in a later Update with the loaded asset. A failed load, or a
// reason from `onLoaded`, gives the reference back and fails the request. `track` lets the
// entry push its progress to the request and find it for ReleaseAsset.
void StartHeld(const std::shared_ptr<LoaderState>& owner, std::shared_ptr<AssetRequest> request,
               std::string address, bool byGuid, std::optional<AssetKind> kind, bool track,
               OnLoaded onLoaded, OnRelease onRelease) {
    // The closure may sit in the state's own afterInit queue, and the releaser in a request a
    // caller holds; strong pointers there would keep the state alive past its loader.
    std::weak_ptr<LoaderState> weak = owner;
    WhenCatalogReady(*owner, [=] {
        std::shared_ptr<LoaderState> state = weak.lock();
        if (!state || request->released()) {
            return;
        }
        std::string why;
        const CatalogEntry* entry = FindEntry(state->env, address, byGuid, kind, why);
        if (!entry) {
            // With no Initialize pending this runs inside the caller's own load call, so the
            // failure is put off to a later Update, when the caller already has its handle.
            state->FailLater(request, why);
            return;
        }
        // Shared by the cache callback and the releaser. It points back to the request weakly,
        // because the request owns the releaser and the releaser owns this record; a strong
        // pointer would close that loop.
        auto held = std::make_shared<HeldAsset>();
        held->request = request;
        held->token = state->cache.Acquire(
            *entry, 0, {}, [weak, held, onLoaded](Object* asset, const std::string& error) {
                std::shared_ptr<AssetRequest> request = held->request.lock();
                std::shared_ptr<LoaderState> state = weak.lock();
                if (!request || !state || request->released()) {
                    return;
                }
                std::optional<std::string> problem =
                    asset ? onLoaded(*state, *request, held, *asset) : error;
                if (problem) {
                    state->Drop(*held);
                    request->Fail(std::move(*problem));
                }
            });
        held->held = true;
        if (track) {
            state->cache.Track(held->token, request);
        }
        request->SetReleaser([weak, held, onRelease] {
            if (std::shared_ptr<LoaderState> state = weak.lock()) {
                onRelease(*state, held);
            }
        });
    });
}

}  // namespace

AssetLoader::AssetLoader(World& world) : state_(std::make_shared<LoaderState>(world)) {}

// Nothing ends a load once its loader is gone: each pending one fails, and the coroutines
// waiting on it are destroyed instead of waiting, and holding their handles, forever.
AssetLoader::~AssetLoader() {
    std::vector<std::weak_ptr<AssetRequest>> requests = std::move(state_->requests);
    for (const std::weak_ptr<AssetRequest>& weak : requests) {
        if (std::shared_ptr<AssetRequest> request = weak.lock()) {
            request->Abandon("the asset loader was destroyed");
        }
    }
}

OperationHandle AssetLoader::Initialize(ContentFolder folder) {
    std::shared_ptr<AssetRequest> request = state_->NewRequest();
    // One Initialize is pending at a time. The earlier request fails and its folder is dropped
    // unread, but the calls in afterInit stay queued and run against the result of the later one.
    if (state_->initializing) {
        state_->initializing->request->Fail("replaced by a later Initialize");
    }
    state_->initializing =
        LoaderState::Initializing{std::move(folder), request, state_->env.frame()};
    return OperationHandle(request);
}

const Catalog* AssetLoader::catalog() const {
    return state_->env.catalog ? &*state_->env.catalog : nullptr;
}

const ContentFolder* AssetLoader::contentFolder() const {
    return state_->env.folder ? &*state_->env.folder : nullptr;
}

void AssetLoader::SetDocumentReader(std::unique_ptr<DocumentReader> reader) {
    state_->env.reader = std::move(reader);
}

std::shared_ptr<AssetRequest> AssetLoader::Load(std::string address, bool byGuid,
                                                std::optional<AssetKind> kind, Accepts accepts) {
    std::shared_ptr<AssetRequest> request = state_->NewRequest();
    StartHeld(
        state_, request, std::move(address), byGuid, kind, true,
        [accepts](LoaderState&, AssetRequest& request, const std::shared_ptr<HeldAsset>& held,
                  Object& asset) -> std::optional<std::string> {
            // The catalogue kind was checked before loading, but one kind can cover many types: a
            // load of a settings type T passes as Settings for any settings asset, and `accepts`
            // then refuses an object that is not a T.
            if (!accepts(&asset)) {
                return fmt::format("'{}' is not of the requested type", held->token.key);
            }
            request.Succeed(Ref<Object>(&asset));
            return std::nullopt;
        },
        [](LoaderState& state, const std::shared_ptr<HeldAsset>& held) { state.Drop(*held); });
    return request;
}

bool AssetLoader::ReleaseAsset(const Object* asset) {
    // Requests made through Load are tracked by the cache and can be found from their asset.
    // Instantiations pass track as false and are given back through ReleaseInstance or their own
    // handle.
    std::shared_ptr<AssetRequest> request = state_->cache.FindHandle(asset);
    if (!request) {
        return false;
    }
    request->Release();
    return true;
}

int AssetLoader::referenceCount(std::string_view key) const {
    return state_->cache.references(key);
}

AssetHandle<Entity> AssetLoader::InstantiateAsync(std::string_view key, Entity* parent,
                                                  std::optional<glm::vec3> position,
                                                  std::optional<glm::quat> rotation) {
    return Instantiate(std::string(key), false, parent, position, rotation);
}

AssetHandle<Entity> AssetLoader::InstantiateByGuid(std::string_view guid, Entity* parent,
                                                   std::optional<glm::vec3> position,
                                                   std::optional<glm::quat> rotation) {
    return Instantiate(std::string(guid), true, parent, position, rotation);
}

AssetHandle<Entity> AssetLoader::Instantiate(std::string address, bool byGuid, Entity* parent,
                                             std::optional<glm::vec3> position,
                                             std::optional<glm::quat> rotation) {
    std::shared_ptr<AssetRequest> request = state_->NewRequest();
    Ref<Entity> parentRef(parent);
    // A Ref reads empty both when no parent was given and when the parent has since been
    // destroyed. This flag tells them apart: the first instantiates without a parent, the second
    // fails.
    bool hasParent = parent != nullptr;
    StartHeld(
        state_, request, std::move(address), byGuid, AssetKind::Template, false,
        [parentRef, hasParent, position, rotation](LoaderState& state, AssetRequest& request,
                                                   const std::shared_ptr<HeldAsset>& held,
                                                   Object& asset) -> std::optional<std::string> {
            if (hasParent && !parentRef) {
                return fmt::format("'{}': the parent was destroyed before the template loaded",
                                   held->token.key);
            }
            Entity* instance =
                state.env.world.Instantiate(static_cast<Entity&>(asset), parentRef.get(), position);
            if (rotation) {
                instance->transform().setRotation(*rotation);
            }
            // Recording the instance lets ReleaseInstance find it by entity, and lets Update
            // notice when the entity was destroyed elsewhere and give the template's reference
            // back.
            held->instance = instance;
            state.instances.push_back(held);
            request.Succeed(Ref<Object>(instance));
            return std::nullopt;
        },
        &ReleaseInstanceOf);
    return AssetHandle<Entity>(request);
}

bool AssetLoader::ReleaseInstance(Entity* instance) {
    if (!instance) {
        return false;
    }
    for (const std::shared_ptr<HeldAsset>& held : state_->instances) {
        if (held->instance.get() != instance) {
            continue;
        }
        // The copy is needed because `held` refers into the vector that ReleaseInstanceOf erases
        // from. The loop must not go on after that erase either, hence the return below.
        std::shared_ptr<HeldAsset> found = held;
        std::shared_ptr<AssetRequest> request = found->request.lock();
        // Going through the request also invalidates the handles that share it. If it is gone or
        // already released, the record is released directly.
        if (request && !request->released()) {
            request->Release();  // its releaser releases the instance
        } else {
            ReleaseInstanceOf(*state_, found);
        }
        return true;
    }
    return false;
}

SceneHandle AssetLoader::LoadSceneAsync(std::string_view key, SceneLoadMode mode,
                                        bool activateOnLoad, int priority) {
    std::shared_ptr<AssetRequest> request = state_->NewRequest();
    auto load = std::make_shared<SceneLoad>();
    load->loader = state_;
    load->request = request;
    load->key = std::string(key);
    load->mode = mode;
    load->activateOnLoad = activateOnLoad;
    load->priority = priority;
    load->sequence = state_->env.nextSequence++;
    std::weak_ptr<LoaderState> weak = state_;
    // The load holds its request and the request holds the releaser, so the releaser refers back
    // to the load weakly to avoid a cycle.
    std::weak_ptr<SceneLoad> weakLoad = load;
    request->SetReleaser([weak, weakLoad] {
        std::shared_ptr<LoaderState> state = weak.lock();
        std::shared_ptr<SceneLoad> load = weakLoad.lock();
        if (state && load) {
            state->scenes.Drop(*load);
        }
    });
    WhenCatalogReady(*state_, [weak, load] {
        std::shared_ptr<LoaderState> state = weak.lock();
        if (!state || load->request->released()) {
            return;
        }
        std::string why;
        const CatalogEntry* entry = FindEntry(state->env, load->key, false, AssetKind::Scene, why);
        if (!entry) {
            state->FailLater(load->request, why);
            return;
        }
        // A copy, because `entry` points into the catalogue, which a later Initialize replaces
        // while this scene may still be loading.
        load->entry = *entry;
        state->scenes.Start(load);
    });
    return SceneHandle(request, load);
}

OperationHandle AssetLoader::UnloadSceneAsync(std::string_view sceneName) {
    std::shared_ptr<AssetRequest> request = state_->NewRequest();
    state_->scenes.Unload(request, std::string(sceneName));
    return OperationHandle(request);
}

bool AssetLoader::SetRemoteBase(std::string_view url) {
    std::string why;
    std::optional<RemoteBase> base = RemoteBase::Parse(url, why);
    if (!base) {
        Log::ErrorF("AssetLoader.SetRemoteBase: {}", why);
        return false;
    }
    state_->remote = std::move(base);
    state_->remoteText = std::string(url);
    return true;
}

const std::string& AssetLoader::remoteBase() const {
    return state_->remoteText;
}

void AssetLoader::SetContentUpdateLimits(const ContentUpdateLimits& limits) {
    state_->updateLimits = limits;
}

const ContentUpdateLimits& AssetLoader::contentUpdateLimits() const {
    return state_->updateLimits;
}

OperationHandle AssetLoader::DownloadDependenciesAsync(std::string_view label, bool autoRelease) {
    std::shared_ptr<AssetRequest> request = state_->NewRequest();
    request->SetAutoRelease(autoRelease);
    std::weak_ptr<LoaderState> weak = state_;
    WhenCatalogReady(*state_, [weak, request, label = std::string(label)] {
        if (std::shared_ptr<LoaderState> state = weak.lock()) {
            // The base and limits are read when this runs, so changes made while an Initialize is
            // pending still apply to the download.
            state->updates.push_back(std::make_shared<ContentUpdate>(
                state->env, label, state->remote, state->updateLimits, request));
        }
    });
    return OperationHandle(request);
}

void AssetLoader::Update() {
    std::shared_ptr<LoaderState> state = state_;  // callbacks below may reach the loader
    LoaderEnv& env = state->env;

    if (state->initializing && env.Due(state->initializing->frame)) {
        // The pending state is cleared before anything runs, so a queued call or a resumed waiter
        // that starts another load is not queued again, and may begin a new Initialize.
        LoaderState::Initializing init = std::move(*state->initializing);
        state->initializing.reset();
        std::string failure;
        try {
            // Loading into a local first means an exception leaves the former folder and catalogue
            // in place as a pair.
            Catalog catalog = Catalog::Load(init.folder);
            env.folder = std::move(init.folder);
            env.catalog = std::move(catalog);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        // Queued calls run even after a failed read: loads among them then fail in FindEntry, or
        // resolve against an earlier catalogue if there is one. They run before the Initialize
        // request ends.
        std::vector<std::function<void()>> waiting = std::move(state->afterInit);
        state->afterInit.clear();
        for (auto& call : waiting) {
            call();
        }
        if (failure.empty()) {
            init.request->Succeed();
        } else {
            init.request->Fail(std::move(failure));
        }
    }

    // Failures not yet due go back to the state before any request fails, so one added by code
    // that Fail wakes joins the new list and is left for a later Update.
    std::vector<LoaderState::LateFailure> failures;
    std::vector<LoaderState::LateFailure> waiting;
    for (LoaderState::LateFailure& late : state->lateFailures) {
        (env.Due(late.frame) ? failures : waiting).push_back(std::move(late));
    }
    state->lateFailures = std::move(waiting);
    for (LoaderState::LateFailure& late : failures) {
        late.request->Fail(std::move(late.message));
    }

    std::vector<std::shared_ptr<HeldAsset>> gone;
    for (const std::shared_ptr<HeldAsset>& held : state->instances) {
        if (!held->instance) {
            gone.push_back(held);
        }
    }
    for (const std::shared_ptr<HeldAsset>& held : gone) {
        ReleaseInstanceOf(*state, held);
    }
    state->scenes.Prune();

    std::vector<WorkItem> work;
    state->cache.CollectWork(work);
    state->scenes.CollectWork(work);
    // Higher priority first, then lower sequence: items with (priority, sequence) of (0, 5), (2,
    // 9) and (0, 3) run as (2, 9), (0, 3), (0, 5).
    std::stable_sort(work.begin(), work.end(), [](const WorkItem& a, const WorkItem& b) {
        return a.priority != b.priority ? a.priority > b.priority : a.sequence < b.sequence;
    });
    for (WorkItem& item : work) {
        item.run();
    }
    state->cache.Deliver();

    // Iterates over a copy, since a finished update is erased from state->updates, and code woken
    // by its request may start another download, which appends there and is first stepped in the
    // next Update.
    std::vector<std::shared_ptr<ContentUpdate>> updates = state->updates;
    for (const std::shared_ptr<ContentUpdate>& update : updates) {
        if (update->Step()) {
            std::erase(state->updates, update);
        }
    }
}

}  // namespace Platform
