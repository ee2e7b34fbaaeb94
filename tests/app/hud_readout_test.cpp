/*
 * Checks the text HUD by running the runner as a separate process on the demo, once for the whole
 * suite. Its stdout and stderr go to two scratch files, which are read back into static strings,
 * and the tests search these for HUD lines and log lines. The last test calls HudLine directly on
 * an empty world.
 */
#include "app/hud_readout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/world.h"
#include "support/temp_content.h"

namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file cannot be opened, so absent output shows up as failed
// searches in the tests.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo run with --hud: what it printed (stdout) and logged (stderr).
class HudRunTest : public ::testing::Test {
  protected:
    // Runs before the first test of the suite. The tests only read the results, so their order
    // does not matter.
    static void SetUpTestSuite() {
        scratch = new TestSupport::TempContent();
        fs::path out = scratch->root() / "out.txt";
        fs::path err = scratch->root() / "err.txt";
        // The paths stand in single quotes so that the shell does not split them at spaces.
        std::string command = std::string("'") + QUORVEL_RUNNER + "' run '" +
                              (fs::path(QUORVEL_SOURCE_DIR) / "content/demo").string() +
                              "' --frames 1500 --hud >'" + out.string() + "' 2>'" + err.string() +
                              "'";
        // Blocks until the runner has ended, so both files are complete when they are read.
        exitCode = std::system(command.c_str());
        printed = ReadText(out);
        logged = ReadText(err);
    }
    static void TearDownTestSuite() {
        delete scratch;
        scratch = nullptr;
    }

    static bool Printed(const std::string& part) { return printed.find(part) != std::string::npos; }

    static inline TestSupport::TempContent* scratch = nullptr;
    // Starts at -1 so that a run that never took place cannot pass for a success.
    static inline int exitCode = -1;
    static inline std::string printed;
    static inline std::string logged;
};

TEST_F(HudRunTest, TheLoadingScreenShowsATipOfTheBattleFromTheTipsTable) {
    EXPECT_EQ(exitCode, 0) << logged;
    // Either tip will do, so the test does not depend on which one the run picks.
    const bool tipShown =
        Printed("hud: loading 0% \"Keep moving: enemies close in from every side.\"") ||
        Printed("hud: loading 0% \"Frozen enemies take longer to thaw the second time.\"");
    EXPECT_TRUE(tipShown) << printed;
    EXPECT_NE(logged.find("bundle: Battle is up, the loading screen is down"), std::string::npos);
}

TEST_F(HudRunTest, TheClockAndTheFloatingNumbersOfTheHitsAreShown) {
    // Only the start of the line is matched, because the numbers after it depend on the hits of
    // that moment.
    EXPECT_TRUE(Printed("hud: clock 00:01 | numbers ")) << printed;
    EXPECT_TRUE(Printed("hud: clock 00:05 | numbers ")) << printed;
    // Sprite digits read as digits: an ember bolt's 12, its critical 18 (x 1.5) and the burn's
    // ticks of 5.
    EXPECT_TRUE(Printed("numbers 12")) << printed;
    EXPECT_TRUE(Printed("18 (crit)")) << printed;
    EXPECT_TRUE(Printed("numbers 5")) << printed;
    // Searches the whole output, so a single raw sprite tag in any printed line fails the test.
    EXPECT_EQ(printed.find("<sprite="), std::string::npos);
}

TEST_F(HudRunTest, ThePauseAndTheHitStopShowInTheHudAndTheLog) {
    EXPECT_TRUE(Printed("| paused")) << printed;
    EXPECT_TRUE(Printed("| time scale 0")) << printed;
    // The pause and the hit-stop both bring the time scale to 0, so the HUD text alone cannot tell
    // them apart; these log lines can.
    EXPECT_NE(logged.find("bundle: pause menu open, time scale 0"), std::string::npos) << logged;
    EXPECT_NE(logged.find("bundle: pause menu closed, time scale 1"), std::string::npos);
    EXPECT_NE(logged.find("bundle: hit-stop of 12 frames, time scale 0"), std::string::npos);
    // Matched only up to "after", which leaves the reported length open.
    EXPECT_NE(logged.find("bundle: hit-stop over after"), std::string::npos);
}

TEST(HudLine, AWorldWithoutALoadingScreenOrABattleShowsNothing) {
    Platform::World world;
    // The result is wholly empty, without even the "hud: " prefix seen in the runner's output.
    EXPECT_EQ(Quorvel::App::HudLine(world), "");
}

}  // namespace
