#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quorvel::App {

// What `quorvel run` was asked to do.
struct RunOptions {
    std::string contentFolder;
    int64_t frames = 600;
    float deltaTime = 1.0f / 60.0f;
    uint64_t seed = 1;
    // Print what the screen shows (loading screen, clock, floating numbers) as the run goes.
    bool hud = false;
};

struct ParsedCommand {
    enum class Kind { Help, Run, Error } kind = Kind::Help;
    RunOptions run;
    std::string error;
};

// Parses the command line (without the program name).
ParsedCommand ParseCommandLine(const std::vector<std::string>& args);

const char* UsageText();

}  // namespace Quorvel::App
