#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/assets/document_reader.h"
#include "platform/core/world.h"

namespace Quorvel::App {

// Registers the reflected layers the runner links in the process registry and adds their
// start-up hooks; once per process.
void RegisterLayers();

// Brings `world` to its first tick on `contentFolder`: connects the outside services to the
// SDK stand-ins on `world`'s frames, installs `reader` (scenes, templates and settings need
// one), runs the modules-loaded hooks, initialises the loader on the folder,
// loads the catalogue's first scene (single mode, through Mgr::LoadScene) and then runs the
// first-scene hooks, ticking `deltaTime` until each step is done. Without a reader or a first
// scene the scene load is skipped with a warning. Ticks at most `maxFrames` frames: when they
// run out before a step is done, it says so in the log and returns, the later steps not taken.
// Returns the frames ticked; throws std::runtime_error when the catalogue or the first scene
// fails to load.
int64_t StartGame(Platform::World& world, const std::filesystem::path& contentFolder,
                  std::unique_ptr<Platform::DocumentReader> reader, float deltaTime,
                  int64_t maxFrames);

}  // namespace Quorvel::App
