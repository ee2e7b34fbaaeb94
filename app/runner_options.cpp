/*
 * Turns command-line arguments into a ParsedCommand, whose kind tells the caller whether to show
 * help, report an error or run. Parsing goes from left to right over defaults already set in
 * RunOptions, and the first bad argument ends it with an error. Options and the content folder may
 * come in any order after "run".
 */
#include "app/runner_options.h"

#include <charconv>
#include <cmath>

namespace Quorvel::App {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text has to be used up: "12x" stops at the x and is refused, and an empty text is
    // an error too.
    return ec == std::errc() && ptr == end;
}

// Starts from a fresh command, so options read before the error are not passed on.
ParsedCommand Fail(std::string message) {
    ParsedCommand command;
    command.kind = ParsedCommand::Kind::Error;
    command.error = std::move(message);
    return command;
}

}  // namespace

const char* UsageText() {
    // The defaults quoted here repeat the initialisers in RunOptions, so change them together.
    return "usage: quorvel <command>\n"
           "\n"
           "commands:\n"
           "  run <content-folder> [--frames N] [--dt S] [--seed N] [--hud]\n"
           "      starts the game on a content folder and ticks it headless for N frames\n"
           "      (default 600) of S seconds each (default 1/60), with the random seed N;\n"
           "      --hud prints what the screen shows (the loading screen, the battle clock\n"
           "      and the floating numbers) whenever it changes, at most 4 times a second\n"
           "  --help\n"
           "      prints this text\n";
}

ParsedCommand ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommand command;
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        // Kind starts as Help, so the untouched command is the request for the usage text.
        return command;
    }
    if (args[0] != "run") {
        return Fail("unknown command '" + args[0] + "'");
    }
    command.kind = ParsedCommand::Kind::Run;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option given last without its value fails this test and falls through to the "--"
        // branch, which reports it as incomplete.
        bool hasValue = i + 1 < args.size();
        if (arg == "--frames" && hasValue) {
            // The increment consumes the value: for "run data --frames 120", i goes from 2 to 3
            // and 120 is not taken for a folder.
            if (!ParseNumber(args[++i], command.run.frames) || command.run.frames < 0) {
                return Fail("--frames needs a whole number of frames, 0 or more");
            }
        } else if (arg == "--dt" && hasValue) {
            if (!ParseNumber(args[++i], command.run.deltaTime) ||
                !std::isfinite(command.run.deltaTime) || command.run.deltaTime <= 0) {
                return Fail("--dt needs a positive number of seconds");
            }
        } else if (arg == "--seed" && hasValue) {
            if (!ParseNumber(args[++i], command.run.seed)) {
                return Fail("--seed needs a whole number");
            }
        } else if (arg == "--hud") {
            command.run.hud = true;
        } else if (arg.starts_with("--")) {
            return Fail("unknown or incomplete option '" + arg + "'");
        } else if (command.run.contentFolder.empty()) {
            command.run.contentFolder = arg;
        } else {
            return Fail("more than one content folder given");
        }
    }
    if (command.run.contentFolder.empty()) {
        return Fail("run needs a content folder");
    }
    return command;
}

}  // namespace Quorvel::App
