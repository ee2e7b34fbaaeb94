/*
 * Takes scene loads from queued file to active scene, and unloads scenes by name. CollectWork
 * gathers what is due as work items; running one calls Step, which reads the file, polls its
 * dependencies or activates a held scene, according to the stage. Each load holds its dependencies
 * from ReadFile until it fails, is dropped, or Prune finds its scene gone. Failures end in Fail,
 * which settles both the load's request and any activation request.
 */
#include "platform/assets/scene_loads.h"

#include <fmt/format.h>

#include <exception>
#include <filesystem>

#include "platform/core/printable.h"
#include "platform/core/scene.h"

namespace Platform {
namespace {

std::string SourceName(const SceneLoad& load) {
    return fmt::format("'{}' ({})", Printable(load.entry.key), Printable(load.entry.path));
}

}  // namespace

void SceneLoads::Start(std::shared_ptr<SceneLoad> load) {
    load->stage = SceneLoad::Stage::Queued;
    load->queuedFrame = env_.frame();
    // stem drops only the last extension: "levels/town.scene.json" gives "town.scene".
    load->sceneName = std::filesystem::path(load->entry.path).stem().string();
    loads_.push_back(std::move(load));
}

void SceneLoads::Drop(SceneLoad& load) {
    // An active scene outlives its handle, so dropping it changes nothing. Any earlier stage gives
    // its dependencies back and will not be stepped again.
    if (load.stage == SceneLoad::Stage::Active || load.stage == SceneLoad::Stage::Ended) {
        return;
    }
    load.stage = SceneLoad::Stage::Ended;
    load.document.clear();
    load.dependencies.Release(cache_);
    if (load.activation) {
        load.activation->Release();
    }
}

void SceneLoads::Unload(std::shared_ptr<AssetRequest> request, std::string name) {
    // Only the name is kept; the scene is looked up when the work runs, so one that becomes active
    // in between can still be found.
    unloads_.push_back({std::move(request), std::move(name), env_.frame(), env_.nextSequence++});
}

void SceneLoads::CollectWork(std::vector<WorkItem>& out) {
    for (const std::shared_ptr<SceneLoad>& load : loads_) {
        bool due = false;
        switch (load->stage) {
            case SceneLoad::Stage::Queued:
                due = env_.Due(load->queuedFrame);
                break;
            case SceneLoad::Stage::Dependencies:
                // Polled every frame, as Step has to notice when the dependencies complete or
                // fail.
                due = true;
                break;
            case SceneLoad::Stage::Held:
                due = load->activation && env_.Due(load->activationFrame);
                break;
            default:
                break;
        }
        if (due) {
            // The closure shares ownership of the load, so it stays valid even if an earlier work
            // item prunes it from loads_.
            out.push_back({load->priority, load->sequence, [this, load] { Step(load); }});
        }
    }
    std::vector<Unloading> waiting;
    for (Unloading& unloading : unloads_) {
        if (!env_.Due(unloading.frame)) {
            waiting.push_back(std::move(unloading));
            continue;
        }
        // Read before the move on the next line. Unloads run at priority 0 and share the sequence
        // counter, which orders them among equal priorities.
        uint64_t sequence = unloading.sequence;
        out.push_back({0, sequence, [this, due = std::move(unloading)] { RunUnload(due); }});
    }
    unloads_ = std::move(waiting);
}

void SceneLoads::Step(const std::shared_ptr<SceneLoad>& load) {
    // The stage is read again when the work runs: a load dropped after CollectWork is Ended by now
    // and falls through to default.
    switch (load->stage) {
        case SceneLoad::Stage::Queued:
            ReadFile(*load);
            break;
        case SceneLoad::Stage::Dependencies:
            if (!load->dependencies.error().empty()) {
                Fail(*load, fmt::format("{}: {}", SourceName(*load), load->dependencies.error()));
            } else if (load->dependencies.complete()) {
                Loaded(*load);
            } else {
                // One extra share is kept back for the scene itself. With 3 dependencies half
                // loaded, progress is 0.5 * 3 / 4 = 0.375, and it reaches 0.75 when they are all
                // in.
                const auto loaded = static_cast<float>(load->dependencies.size());
                load->request->SetProgress(load->dependencies.fraction() * loaded /
                                           (loaded + 1.0f));
            }
            break;
        case SceneLoad::Stage::Held:
            Activate(*load);
            break;
        default:
            break;
    }
}

void SceneLoads::ReadFile(SceneLoad& load) {
    if (!env_.folder || !env_.catalog) {
        Fail(load, SourceName(load) + ": the asset catalogue is not initialised");
        return;
    }
    ContentFolder::ReadResult read = env_.folder->Read(load.entry.path);
    if (!read) {
        // The reason names the path already.
        Fail(load, fmt::format("'{}': {}", Printable(load.entry.key), read.error));
        return;
    }
    std::optional<std::string>& text = read.bytes;
    if (!env_.reader) {
        Fail(load, SourceName(load) + ": no document reader is set");
        return;
    }
    std::vector<std::string> keys;
    try {
        keys = env_.reader->Dependencies(*text, SourceName(load));
    } catch (const std::exception& error) {
        Fail(load, error.what());
        return;
    }
    // The text is kept because ReadScene needs it again at activation, possibly many frames later.
    load.document = std::move(*text);
    load.stage = SceneLoad::Stage::Dependencies;
    if (auto problem = load.dependencies.Acquire(cache_, *env_.catalog, keys, load.entry.key, {},
                                                 load.priority)) {
        Fail(load, *problem);
        return;
    }
    // With nothing left to wait for, the load goes on in this same step and does not spend another
    // frame in Dependencies.
    if (load.dependencies.complete()) {
        Loaded(load);
    }
}

void SceneLoads::Loaded(SceneLoad& load) {
    if (load.activateOnLoad) {
        Activate(load);
        return;
    }
    load.stage = SceneLoad::Stage::Held;
    // For a held load the handle completes here, before any of the scene's objects exist.
    load.request->Succeed();
}

void SceneLoads::Activate(SceneLoad& load) {
    World& world = env_.world;
    Scene& scene = world.CreateScene(load.sceneName);
    load.sceneHandle = scene.handle();
    if (load.mode == SceneLoadMode::Single) {
        world.SetActiveScene(scene);
    }
    DocumentContext context(world, SourceName(load), load.dependencies.assets());
    try {
        // In Single mode the other scenes are still loaded while this runs, so a document that
        // fails to read does not cost them.
        env_.reader->ReadScene(load.document, SourceName(load), scene, context);
    } catch (const std::exception& error) {
        // The partly built scene is found by its handle and unloaded, so no half-read scene
        // remains after the failure.
        for (Scene* created : world.scenes()) {
            if (created->handle() == load.sceneHandle) {
                world.UnloadScene(*created);
                break;
            }
        }
        load.sceneHandle = 0;
        Fail(load, error.what());
        return;
    }
    load.document.clear();
    load.stage = SceneLoad::Stage::Active;
    if (load.mode == SceneLoadMode::Single) {
        for (Scene* other : world.scenes()) {
            if (other->handle() != load.sceneHandle && !other->isPersistent() &&
                !other->isTemplateStore()) {
                world.UnloadScene(*other);
            }
        }
        // Ends the loads whose scenes were just unloaded and gives their dependencies back. This
        // load stays, since its own scene exists.
        Prune();
    }
    load.request->Succeed();
    // A held load's request already succeeded in Loaded, so its ActivateAsync callers learn of the
    // result through this one.
    if (load.activation) {
        load.activation->Succeed();
    }
}

void SceneLoads::Fail(SceneLoad& load, std::string message) {
    load.stage = SceneLoad::Stage::Ended;
    load.document.clear();
    load.dependencies.Release(cache_);
    if (load.activation) {
        // Takes a copy; the message is moved away only in the last line.
        load.activation->Fail(message);
    }
    load.request->Fail(std::move(message));
}

void SceneLoads::RunUnload(const Unloading& unloading) {
    // Releasing the request before its frame comes cancels the unload.
    if (unloading.request->released()) {
        return;
    }
    for (Scene* scene : env_.world.scenes()) {
        // With several scenes of one name, the first match goes and the rest stay. The persistent
        // scene and the template store are passed over, so asking for them fails as if no such
        // scene were loaded.
        if (scene->name() == unloading.name && !scene->isPersistent() &&
            !scene->isTemplateStore()) {
            env_.world.UnloadScene(*scene);
            Prune();
            unloading.request->Succeed();
            return;
        }
    }
    unloading.request->Fail(fmt::format("no loaded scene is named '{}'", unloading.name));
}

bool SceneLoads::SceneExists(int handle) const {
    for (Scene* scene : env_.world.scenes()) {
        if (scene->handle() == handle) {
            return true;
        }
    }
    return false;
}

void SceneLoads::Prune() {
    for (const std::shared_ptr<SceneLoad>& load : loads_) {
        // Also catches scenes unloaded by other means, since it asks the world and not its own
        // records.
        if (load->stage == SceneLoad::Stage::Active && !SceneExists(load->sceneHandle)) {
            load->stage = SceneLoad::Stage::Ended;
            load->dependencies.Release(cache_);
        }
    }
    // Loads that Drop or Fail marked Ended stay in the list until this point; CollectWork skips
    // them meanwhile.
    std::erase_if(loads_, [](const auto& load) { return load->stage == SceneLoad::Stage::Ended; });
}

}  // namespace Platform
