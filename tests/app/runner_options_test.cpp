/*
 * Feeds argument lists straight to ParseCommandLine, without a process, and checks the kind, the
 * run options and the error text of the returned ParsedCommand.
 */
#include "app/runner_options.h"

#include <gtest/gtest.h>

namespace Quorvel::App {
namespace {

using Kind = ParsedCommand::Kind;

TEST(RunnerOptions, ParsesRunWithEveryOption) {
    ParsedCommand c =
        ParseCommandLine({"run", "content/demo", "--frames", "30", "--dt", "0.5", "--seed", "9"});
    ASSERT_EQ(c.kind, Kind::Run);
    EXPECT_EQ(c.run.contentFolder, "content/demo");
    EXPECT_EQ(c.run.frames, 30);
    EXPECT_FLOAT_EQ(c.run.deltaTime, 0.5f);
    EXPECT_EQ(c.run.seed, 9u);
    // The HUD is off unless asked for, and its flag takes no value.
    EXPECT_FALSE(c.run.hud);
    EXPECT_TRUE(ParseCommandLine({"run", "content/demo", "--hud"}).run.hud);
}

TEST(RunnerOptions, HelpAndErrors) {
    EXPECT_EQ(ParseCommandLine({}).kind, Kind::Help);
    EXPECT_EQ(ParseCommandLine({"--help"}).kind, Kind::Help);
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // Each fragment is the part of the message that names the cause. The zero and "nan" rows show
    // that a step which parses as a number can still be refused, and the bare "--frames" row
    // covers an option at the end without its value.
    const Case cases[] = {
        {{"fly"}, "unknown command"},
        {{"run"}, "needs a content folder"},
        {{"run", "a", "--frames", "-1"}, "--frames"},
        {{"run", "a", "--dt", "0"}, "--dt"},
        {{"run", "a", "--dt", "nan"}, "--dt"},
        {{"run", "a", "--seed", "x"}, "--seed"},
        {{"run", "a", "--frames"}, "incomplete"},
        {{"run", "a", "b"}, "more than one"},
    };
    for (const Case& test : cases) {
        ParsedCommand c = ParseCommandLine(test.args);
        EXPECT_EQ(c.kind, Kind::Error);
        EXPECT_NE(c.error.find(test.fragment), std::string::npos) << c.error;
    }
}

}  // namespace
}  // namespace Quorvel::App
