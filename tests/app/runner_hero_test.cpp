#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    const std::string walked = "hero walked ";
    size_t at = summary.find(walked);
    ASSERT_NE(at, std::string::npos) << summary;
    size_t units = summary.find(" units", at);
    ASSERT_NE(units, std::string::npos) << summary;
    // The script holds D from frame 240 and W from 360 at 4 units a second: 8 units and more.
    EXPECT_GT(std::stod(summary.substr(at + walked.size(), units - at - walked.size())), 8.0)
        << summary;
    EXPECT_NE(summary.find("damage"), std::string::npos) << summary;
}

}  // namespace
