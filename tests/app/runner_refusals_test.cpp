/*
 * Writes a one-scene content folder, runs the built runner on it as a child process and checks the
 * exit code together with the printed text. WriteScene supplies the catalog and the scene, and
 * RunOn captures both output streams through a pipe. The parameterized cases expect a refusal with
 * exit code 1, while the last test expects the run to go on and report an error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/temp_content.h"

// Content whose numbers would abort the physics library is refused when it loads: the runner
// reports a document error and exits 1, never dies on an assertion.
namespace {

using ::testing::HasSubstr;

struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult RunOn(const TestSupport::TempContent& content, int frames) {
    std::string command = std::string(QUORVEL_RUNNER) + " run " + content.content().string() +
                          " --frames " + std::to_string(frames) + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    // Reading goes on until end of file and comes before pclose, so a runner with much to print
    // does not block on a full pipe while its end is awaited.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        result.output.append(buffer, n);
    }
    int status = pclose(pipe);
    // Death by a signal is mapped to 128 plus its number, as shells do: an abort (signal 6) gives
    // 134, which cannot pass for the expected 1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// `objects` is a JSON array pasted in as it stands, so the caller must pass valid JSON.
void WriteScene(const TestSupport::TempContent& content, const std::string& objects) {
    content.Write("catalog.json", R"({"firstScene": "S", "entries": {)"
                                  R"("S": {"kind": "scene", "path": "scenes/s.json"}}})");
    content.Write("scenes/s.json", R"({"objects": )" + objects + "}");
}

struct Refusal {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* objects;
    const char* error;
};

class RunnerRefusalsTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RunnerRefusalsTest, TheDocumentIsRefusedAndTheRunnerExitsOne) {
    TestSupport::TempContent content;
    WriteScene(content, GetParam().objects);
    RunResult run = RunOn(content, 5);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr(GetParam().error));
}

// 1e39 is a valid JSON number and fits a double, but lies beyond the largest float, about 3.4e38.
// The expected text includes the index of the bad component, such as position[1] for y. In the
// last row the bad number belongs to the parent, while the physics components sit on the child.
const Refusal kRefusals[] = {
    {"PositionBeyondTheFloatRange",
     R"([{"name": "", "transform": {"position": [1e39, 0, 0]},
          "components": [{"type": "Platform::Rigidbody2D"}]}])",
     "(scenes/s.json): objects[0].transform.position[0]: expected a number that fits a float"},
    {"Angle",
     R"([{"name": "a", "transform": {"euler": [0, 0, 1e39]},
          "components": [{"type": "Platform::Rigidbody2D"}]}])",
     "objects[0].transform.euler[2]: expected a number that fits a float"},
    {"ColliderWithoutRigidbody",
     R"([{"name": "c", "transform": {"position": [0, -1e39, 0]},
          "components": [{"type": "Platform::CircleCollider2D"}]}])",
     "objects[0].transform.position[1]: expected a number that fits a float"},
    {"ChildOfANonFiniteParent",
     R"([{"name": "p", "transform": {"scale": [1e39, 1, 1]},
          "children": [{"name": "c", "components": [{"type": "Platform::Rigidbody2D"},
                                                     {"type": "Platform::BoxCollider2D"}]}]}])",
     "objects[0].transform.scale[0]: expected a number that fits a float"},
};

INSTANTIATE_TEST_SUITE_P(Variants, RunnerRefusalsTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Each 1e30 fits a float, so the document loads. The child's world position multiplies the
// parent's scale by its own offset, 1e30 * 1e30 = 1e60, which overflows to infinity only when the
// poses are composed.
TEST(RunnerFiniteNumbersTest, FiniteValuesThatComposeToInfinitiesRunOnWithAnError) {
    TestSupport::TempContent content;
    WriteScene(content, R"([{"name": "giant", "transform": {"scale": [1e30, 1e30, 1]},
                             "children": [{"name": "rider", "transform": {"position": [1e30, 0, 0]},
                                           "components": [{"type": "Platform::Rigidbody2D"},
                                                          {"type": "Platform::CircleCollider2D"}]}]}])");
    RunResult run = RunOn(content, 5);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("the world pose of 'rider' is not finite"));
}

}  // namespace
