/*
 * Starts the built runner as a child process and judges it by its exit code and by what it wrote
 * to stderr. RunRunner sends stderr to a file in the fixture's scratch folder and reads it back
 * once the process has ended. Intact demo content is run in place, while damage is done to a copy,
 * so the source tree stays as it was.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "support/temp_content.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string errors;  // what the runner wrote to stderr
};

// Runs the built runner on `folder` for `frames` frames.
RunResult RunRunner(const fs::path& folder, int frames, const fs::path& scratch) {
    // Each call reuses this file, and the shell's redirection truncates it, so a result holds the
    // errors of one run only.
    fs::path errors = scratch / "stderr.txt";
    std::string command = std::string("'") + QUORVEL_RUNNER + "' run '" + folder.string() +
                          "' --frames " + std::to_string(frames) + " >/dev/null 2>'" +
                          errors.string() + "'";
    int status = std::system(command.c_str());
    RunResult result;
    // std::system returns a wait status, not an exit code. When the shell did not exit normally
    // the result is -1, which matches neither the 0 nor the 1 that the tests expect.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errors);
    std::ostringstream text;
    text << in.rdbuf();
    result.errors = text.str();
    return result;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search resumes one character after the last match began, so overlapping matches count
    // too: "aa" is found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class RunnerExitTest : public ::testing::Test {
  protected:
    // A copy of the demo content, to damage.
    fs::path CopyOfDemo() {
        fs::path copy = scratch.root() / "demo";
        fs::copy(fs::path(QUORVEL_SOURCE_DIR) / "content/demo", copy, fs::copy_options::recursive);
        return copy;
    }
    TestSupport::TempContent scratch;
};

TEST_F(RunnerExitTest, FewerFramesThanTheStartUpNeedsAreNotAFailure) {
    for (int frames : {0, 1, 2, 3}) {
        RunResult result =
            RunRunner(fs::path(QUORVEL_SOURCE_DIR) / "content/demo", frames, scratch.root());
        EXPECT_EQ(result.exitCode, 0) << frames << " frames: " << result.errors;
        EXPECT_EQ(result.errors.find("did not finish"), std::string::npos) << result.errors;
    }
}

TEST_F(RunnerExitTest, AStartUpThatFailsAfterTheFirstSceneFailsTheRunAndIsLoggedOnce) {
    struct Damage {
        const char* what;
        const char* file;
        const char* from;  // replaced by `to`; the file is removed when empty
        const char* to;
        const char* logged;
    };
    for (const Damage& damage : {
             Damage{"a module that cannot be read", "scripts/game/hero.js", "", "",
                    "scripts/game/hero.js"},
             Damage{"a settings document that refers to itself", "settings/js_settings.json",
                    "Scripts/Hero", "JsSettings", "dependency cycle"},
         }) {
        fs::path folder = CopyOfDemo();
        if (*damage.from == 0) {
            fs::remove(folder / damage.file);
        } else {
            std::ifstream in(folder / damage.file);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            // Only the first occurrence is replaced. If the demo document no longer holds `from`,
            // find gives npos and replace throws, so the test fails instead of running undamaged
            // content.
            text.replace(text.find(damage.from), std::string(damage.from).size(), damage.to);
            TestSupport::TempContent::WriteAt(folder / damage.file, text);
        }

        // The intact demo exits 0 after the same 120 frames, so a 1 here comes from the damage.
        RunResult result = RunRunner(folder, 120, scratch.root());
        EXPECT_EQ(result.exitCode, 1) << damage.what << ": " << result.errors;
        EXPECT_EQ(Count(result.errors, damage.logged), 1u) << damage.what << ": " << result.errors;
        // The next round copies to the same path, and fs::copy without an overwrite option fails
        // on files that already exist.
        fs::remove_all(folder);
    }
}

TEST_F(RunnerExitTest, TheDemoRunsToItsEndAndSucceeds) {
    RunResult result =
        RunRunner(fs::path(QUORVEL_SOURCE_DIR) / "content/demo", 120, scratch.root());
    EXPECT_EQ(result.exitCode, 0) << result.errors;
}

}  // namespace
