#include <gtest/gtest.h>

#include <algorithm>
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

// The number in `summary` right after `label`, or -1.
int NumberAfter(const std::string& summary, const std::string& label) {
    size_t at = summary.find(label);
    return at == std::string::npos ? -1 : std::atoi(summary.c_str() + at + label.size());
}

TEST(RunnerHeroTest, TheBundleLowersTheHerosHitPointsByTheDamageReported) {
    TestSupport::TempContent scratch;
    std::string summary = DemoSummary(1800, scratch.root());
    int taken = NumberAfter(summary, ", took ");
    int hp = NumberAfter(summary, ", hero hp ");
    int maxHp = NumberAfter(summary, ", hero hp " + std::to_string(hp) + "/");
    ASSERT_GE(taken, 0) << summary;
    EXPECT_GT(taken, 0) << "the enemies reach the hero: " << summary;
    EXPECT_EQ(maxHp, 100) << summary;
    // Heals (life steal, the reaction's recovery) only ever add back, up to the maximum.
    EXPECT_GE(hp, std::max(0, maxHp - taken)) << summary;
    EXPECT_LE(hp, maxHp) << summary;
    EXPECT_LT(hp, maxHp) << summary;
}

}  // namespace
