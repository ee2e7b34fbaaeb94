#include "app/game_start.h"

#include <simdjson.h>

#include <stdexcept>

#include "app/stand_in_services.h"
#include "common/resource/mgr.h"
#include "common/resource/startup_hooks.h"
#include "gameplay/startup/startup_hooks.h"
#include "platform/assets/asset_loader.h"
#include "platform/assets/content_folder.h"
#include "platform/core/log.h"
#include "platform/reflect/process_registry.h"
#include "platform/startup/startup_hooks.h"
#include "reflect/common/register.h"
#include "reflect/config/register.h"
#include "reflect/gameplay/register.h"
#include "reflect/script_host/register.h"
#include "reflect/services/register.h"
#include "script_host/startup/startup_hooks.h"

namespace Quorvel::App {
namespace {

// Ticks until `handle` ended; the frames ticked.
int64_t TickUntilDone(Platform::World& world, const Platform::OperationHandle& handle,
                      float deltaTime, int64_t maxFrames, const std::string& what) {
    int64_t frames = 0;
    while (!handle.isDone()) {
        if (frames >= maxFrames) {
            throw std::runtime_error(what + " did not finish within " + std::to_string(maxFrames) +
                                     " frames");
        }
        world.Tick(deltaTime);
        ++frames;
    }
    if (handle.status() == Platform::AssetStatus::Failed) {
        throw std::runtime_error(what + " failed: " + handle.error());
    }
    return frames;
}

}  // namespace

std::string FirstScene(const std::filesystem::path& contentFolder) {
    std::optional<std::string> text =
        Platform::ContentFolder(contentFolder).ReadFile("catalog.json");
    if (!text) {
        throw std::runtime_error("catalog.json cannot be read in " + contentFolder.string());
    }
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(*text).get(root) != simdjson::SUCCESS) {
        throw std::runtime_error("catalog.json is not valid JSON");
    }
    std::string_view scene;
    if (root["firstScene"].get(scene) != simdjson::SUCCESS) {
        return {};
    }
    return std::string(scene);
}

void RegisterLayers() {
    Platform::Reflect::Generated::common::RegisterGeneratedTypes(
        Platform::Reflect::ProcessRegistry());
    Platform::Reflect::Generated::gameplay::RegisterGeneratedTypes(
        Platform::Reflect::ProcessRegistry());
    Platform::Reflect::Generated::config::RegisterGeneratedTypes(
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
    bool canReadScenes = reader != nullptr;
    if (reader) {
        loader.SetDocumentReader(std::move(reader));
    }
    Platform::StartupHooks::Run(Platform::StartupPhase::ModulesLoaded);

    int64_t frames = TickUntilDone(world, loader.Initialize(Platform::ContentFolder(contentFolder)),
                                   deltaTime, maxFrames, "the catalogue");
    std::string first = FirstScene(contentFolder);
    if (first.empty()) {
        Platform::Log::Warning("quorvel: the catalogue names no firstScene; no scene is loaded");
    } else if (!canReadScenes) {
        Platform::Log::WarningF("quorvel: no document reader; the first scene '{}' is not loaded",
                                first);
    } else {
        Platform::Log::InfoF("quorvel: loading the first scene '{}'", first);
        Platform::SceneHandle scene =
            Common::Resource::Mgr::LoadScene(first, Platform::SceneLoadMode::Single, true, 0);
        frames += TickUntilDone(world, scene, deltaTime, maxFrames - frames,
                                "the first scene '" + first + "'");
    }
    Platform::StartupHooks::Run(Platform::StartupPhase::FirstSceneReady);
    return frames;
}

}  // namespace Quorvel::App
