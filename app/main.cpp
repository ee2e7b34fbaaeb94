/*
 * Command-line entry point that runs the game headless for a fixed number of frames and prints a
 * summary. Run starts the game, then in each remaining frame feeds input, ticks the world and lets
 * the tallies look at the result. The exit code is 0 for a completed run, 1 for a failed start or
 * unhandled task failures, and 2 for a bad command line or a missing content folder.
 */
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/battle_tally.h"
#include "app/demo_tables.h"
#include "app/game_start.h"
#include "app/hero_tally.h"
#include "app/hud_readout.h"
#include "app/runner_options.h"
#include "app/scripted_input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/reflect/process_registry.h"
#include "platform/serialize/registry_document_reader.h"
#include "platform/tasks/unhandled_failures.h"

namespace {

int Run(const Quorvel::App::RunOptions& options) {
    namespace fs = std::filesystem;
    std::error_code error;
    // With the error_code overload an unreadable path gives false here instead of an exception.
    if (!fs::is_directory(options.contentFolder, error)) {
        std::fprintf(stderr, "quorvel: content folder '%s' not found\n",
                     options.contentFolder.c_str());
        return 2;
    }
    // Seeded before the game is set up, so random draws made during start-up also follow the seed.
    Platform::Random::Instance().Seed(options.seed);
    // Taken before start-up, so that failures raised there count towards the exit code too.
    const int64_t failuresBefore = Platform::UnhandledTaskFailures();
    Quorvel::App::RegisterLayers();
    Quorvel::App::LoadTablesOnSceneLoads();
    Platform::World world;
    auto started = std::chrono::steady_clock::now();
    int64_t frame = 0;
    try {
        // Start-up ticks use the same budget: if it returns 40 of 600, the loop below ticks 560
        // more.
        frame =
            Quorvel::App::StartGame(world, options.contentFolder,
                                    std::make_unique<Platform::Serialize::RegistryDocumentReader>(
                                        Platform::Reflect::ProcessRegistry()),
                                    options.deltaTime, options.frames);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorvel: %s\n", error.what());
        return 1;
    }
    // The tallies are declared after world and so destroyed before it, which lets their
    // destructors remove listeners while the world still exists.
    Quorvel::App::BattleTally battle;
    // Real seconds between two looks at the screen.
    constexpr double kHudInterval = 0.25;
    // At the default step this is 0.25 / (1/60) = 15 frames; a step of 1 s rounds to 0, which
    // HudPrinter raises to 1.
    Quorvel::App::HudPrinter hud(std::lround(kHudInterval / options.deltaTime));
    Quorvel::App::HeroTally hero;
    Quorvel::App::ScriptedInput input(world);
    for (; frame < options.frames; ++frame) {
        // Input goes in before the tick that is to see it, and the tallies look after the tick, as
        // their Watch methods require.
        input.Feed();
        world.Tick(options.deltaTime);
        battle.Watch();
        if (options.hud) {
            hud.Watch(world, frame);
        }
        hero.Watch();
    }
    world.SendAppQuit();
    // Measured from before StartGame, so loading time is included.
    double realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("quorvel: %lld frames, %.3f s game time, %.3f s real time%s\n",
                static_cast<long long>(world.time().frameCount()), world.time().time(), realSeconds,
                (battle.Summary() + hero.Summary()).c_str());
    // Each such failure is already in the log; the run only reports that it failed.
    if (int64_t failures = Platform::UnhandledTaskFailures() - failuresBefore) {
        std::fprintf(stderr, "quorvel: the run failed: %lld unhandled failure%s, logged above\n",
                     static_cast<long long>(failures), failures == 1 ? "" : "s");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Skips the program name, which ParseCommandLine does not expect.
    std::vector<std::string> args(argv + 1, argv + argc);
    Quorvel::App::ParsedCommand command = Quorvel::App::ParseCommandLine(args);
    switch (command.kind) {
        case Quorvel::App::ParsedCommand::Kind::Help:
            std::fputs(Quorvel::App::UsageText(), stdout);
            return 0;
        case Quorvel::App::ParsedCommand::Kind::Error:
            std::fprintf(stderr, "quorvel: %s\n\n%s", command.error.c_str(),
                         Quorvel::App::UsageText());
            return 2;
        case Quorvel::App::ParsedCommand::Kind::Run:
            return Run(command.run);
    }
    return 1;
}
