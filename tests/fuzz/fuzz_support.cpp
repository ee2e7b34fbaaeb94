/*
 * A function-local static makes repeated Setup calls harmless, and the demo path hangs on the
 * source folder fixed at build time.
 */
#include "tests/fuzz/fuzz_support.h"

#include <fstream>
#include <sstream>

#include "app/game_start.h"
#include "platform/core/log.h"

namespace Quorvel::Fuzz {

void Setup() {
    static bool done = [] {
        App::RegisterLayers();
        Platform::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)done;
}

std::filesystem::path DemoContent() {
    return std::filesystem::path(QUORVEL_SOURCE_DIR) / "content" / "demo";
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives an empty string, not an error.
    text << in.rdbuf();
    return text.str();
}

}  // namespace Quorvel::Fuzz
