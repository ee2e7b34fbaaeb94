#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/temp_content.h"

namespace {

namespace fs = std::filesystem;

// The demo's summary line after `frames` frames of the built runner.
std::string DemoSummary(int frames, const fs::path& scratch) {
    fs::path out = scratch / "stdout.txt";
    std::string command = std::string("'") + QUORVEL_RUNNER + "' run '" + QUORVEL_SOURCE_DIR +
                          "/content/demo' --frames " + std::to_string(frames) + " >'" +
                          out.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    std::string line, last;
    while (std::getline(in, line)) {
        if (line.rfind("quorvel: ", 0) == 0) {
            last = line;
        }
    }
    return last;
}

TEST(RunnerHeroTest, TheDemoHeroWalksUnderTheScriptedInput) {
    TestSupport::TempContent scratch;
    std::string summary = DemoSummary(900, scratch.root());
    std::smatch match;
    ASSERT_TRUE(std::regex_search(summary, match, std::regex("hero walked ([0-9.]+) units")))
        << summary;
    // The script holds D from frame 240 and W from 360 at 4 units a second: 8 units and more.
    EXPECT_GT(std::stod(match[1]), 8.0) << summary;
    EXPECT_NE(summary.find("damage"), std::string::npos) << summary;
}

}  // namespace
