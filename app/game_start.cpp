/*
 * Brings the game from an empty world to its first playable scene. RegisterLayers fills the
 * process-wide type registry and adds the start-up hooks, so it has to come before StartGame,
 * which runs those hooks in two phases. In between, StartGame loads the catalogue and then the
 * first scene, ticking the world until each asynchronous handle is done. One frame counter runs
 * through both waits, so the frame limit covers the start as a whole.
 */
#include "app/game_start.h"

#include <stdexcept>

#include "app/stand_in_services.h"
#include "common/resource/mgr.h"
#include "common/resource/startup_hooks.h"
#include "gameplay/startup/startup_hooks.h"
#include "platform/assets/asset_loader.h"
#include "platform/assets/catalog.h"
#include "platform/assets/content_folder.h"
#include "platform/core/log.h"
#include "platform/reflect/process_registry.h"
#include "platform/startup/startup_hooks.h"
#include "reflect/common/register.h"
#include "reflect/gameplay/register.h"
#include "reflect/script_host/register.h"
#include "reflect/services/register.h"
#include "script_host/startup/startup_hooks.h"

namespace Quorvel::App {
namespace {

// Ticks until `handle` ended or `frames` reached `maxFrames`; false in the second case.
// Throws std::runtime_error when the handle failed.
bool TickUntilDone(Platform::World& world, const Platform::OperationHandle& handle, float deltaTime,
                   int64_t maxFrames, int64_t& frames, const std::string& what) {
    // The handle is tested before the limit, so an operation that is already done succeeds even
    // with maxFrames 0. An unfinished one then returns false without a tick.
    while (!handle.isDone()) {
        if (frames >= maxFrames) {
            Platform::Log::InfoF("quorvel: {} had not finished when the {} frames ran out", what,
                                 maxFrames);
            return false;
        }
        world.Tick(deltaTime);
        // Counted in the caller's variable: if the catalogue took 10 of 600 frames, the scene has
        // 590 left.
        ++frames;
    }
    // A failed handle also ends the loop above, so the status has to be looked at before reporting
    // success.
    if (handle.status() == Platform::AssetStatus::Failed) {
        throw std::runtime_error(what + " failed: " + handle.error());
    }
    return true;
}

}  // namespace

void RegisterLayers() {
    Platform::Reflect::Generated::common::RegisterGeneratedTypes(
        Platform::Reflect::ProcessRegistry());
    Platform::Reflect::Generated::gameplay::RegisterGeneratedTypes(
        Platform::Reflect::ProcessRegistry());
    Platform::Reflect::Generated::services::RegisterGeneratedTypes(
        Platform::Reflect::ProcessRegistry());
    Common::Resource::AddStartupHooks();
    GamePlay::Js::AddStartupHooks();
    GamePlay::AddStartupHooks();
}

int64_t StartGame(Platform::World& world, const std::filesystem::path& contentFolder,
                  std::unique_ptr<Platform::DocumentReader> reader, float deltaTime,
                  int64_t maxFrames) {
    ConnectStandInServices(world);
    Platform::AssetLoader& loader = world.GetSystem<Platform::AssetLoader>();
    // Remember this now, because reader is null once it has been moved into the loader.
    bool canReadScenes = reader != nullptr;
    if (reader) {
        loader.SetDocumentReader(std::move(reader));
    }
    // Runs after the services and the reader are in place and before the loader is initialised, so
    // these hooks cannot count on a catalogue.
    Platform::StartupHooks::Run(Platform::StartupPhase::ModulesLoaded);

    int64_t frames = 0;
    if (!TickUntilDone(world, loader.Initialize(Platform::ContentFolder(contentFolder)), deltaTime,
                       maxFrames, frames, "the catalogue")) {
        return frames;
    }
    // The catalogue is read only after the wait above succeeded.
    const std::string first = loader.catalog()->firstScene();
    if (first.empty()) {
        Platform::Log::Warning("quorvel: the catalogue names no firstScene; no scene is loaded");
    } else if (!canReadScenes) {
        Platform::Log::WarningF("quorvel: no document reader; the first scene '{}' is not loaded",
                                first);
    } else {
        Platform::Log::InfoF("quorvel: loading the first scene '{}'", first);
        Platform::SceneHandle scene =
            Common::Resource::Mgr::LoadScene(first, Platform::SceneLoadMode::Single, true, 0);
        // On false the frame limit is used up, so the FirstSceneReady hooks are left out and the
        // caller gets maxFrames back.
        if (!TickUntilDone(world, scene, deltaTime, maxFrames, frames,
                           "the first scene '" + first + "'")) {
            return frames;
        }
    }
    // Also reached when the scene load was skipped with a warning, so a hook here may run with no
    // first scene loaded.
    Platform::StartupHooks::Run(Platform::StartupPhase::FirstSceneReady);
    return frames;
}

}  // namespace Quorvel::App
