/*
 * Checks how a text script of key events is parsed and how it is played into a world's input
 * source. The parsing test calls Parse directly and reads the captured warnings. The playing tests
 * build a world on a temporary content folder, where the script is found under the catalog entry
 * "ScriptedInput", and call Feed before each Tick.
 */
#include "app/scripted_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/asset_loader.h"
#include "platform/assets/content_folder.h"
#include "platform/core/log.h"
#include "platform/input/input_source.h"
#include "platform/reflect/process_registry.h"
#include "reflect/platform/register.h"
#include "support/temp_content.h"

namespace Quorvel::App {
namespace {

using Platform::KeyCode;

class ScriptedInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Key names are the registered enumerators of Platform::KeyCode.
        Platform::Reflect::Generated::platform::RegisterGeneratedTypes(
            Platform::Reflect::ProcessRegistry());
    }
    Platform::LogCapture log;
};

TEST_F(ScriptedInputTest, ReadsFramesActionsAndKeysInFrameOrderSkippingWhatItCannotRead) {
    std::vector<ScriptedInput::KeyEvent> events = ScriptedInput::Parse(
        "# a walk\n"
        "20 release D   # let go\n"
        "\n"
        "10 press D\n"
        "10 press LeftArrow\n"
        "15 hold W\n"
        "16 press Nothing\n"
        "press W\n"
        "17 press W extra\n");
    ASSERT_EQ(events.size(), 3u);
    // The result is sorted by frame although 20 was written first, and the two events of frame 10
    // keep their written order.
    EXPECT_EQ(events[0].frame, 10);
    EXPECT_EQ(events[0].key, KeyCode::D);
    EXPECT_TRUE(events[0].press);
    EXPECT_EQ(events[1].key, KeyCode::LeftArrow);
    EXPECT_EQ(events[2].frame, 20);
    EXPECT_FALSE(events[2].press);
    std::vector<std::string> warnings = log.Texts(Platform::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[0].find("line 6"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[2].find("line 8"), std::string::npos) << warnings[2];
}

TEST_F(ScriptedInputTest, PlaysTheCataloguesScriptIntoTheInputSourceAtItsFrames) {
    TestSupport::TempContent content;
    content.Write("input/walk.txt", "3 press W\n6 release W\n");
    content.WriteCatalog({{"ScriptedInput", "text", "input/walk.txt"}});
    Platform::World world;
    auto& loader = world.GetSystem<Platform::AssetLoader>();
    loader.Initialize(Platform::ContentFolder(content.content()));
    world.Tick(0.02f);
    ScriptedInput input(world);
    auto& keys = world.GetSystem<Platform::InputSource>();
    std::vector<int64_t> held;
    for (int i = 0; i < 8; ++i) {
        // Feed comes before the tick so that an event takes effect within its own frame: the press
        // at 3 is seen in frame 3, and the release at 6 leaves 5 as the last held frame.
        input.Feed();
        world.Tick(0.02f);
        if (keys.GetKey(KeyCode::W)) {
            held.push_back(world.time().frameCount());
        }
    }
    EXPECT_EQ(held, (std::vector<int64_t>{3, 4, 5}));
}

// The script is optional: a catalog without it gives no key events and no warning.
TEST_F(ScriptedInputTest, WithoutAScriptNothingIsPlayed) {
    TestSupport::TempContent content;
    content.WriteCatalog({});
    Platform::World world;
    world.GetSystem<Platform::AssetLoader>().Initialize(Platform::ContentFolder(content.content()));
    world.Tick(0.02f);
    ScriptedInput input(world);
    input.Feed();
    world.Tick(0.02f);
    EXPECT_FALSE(world.GetSystem<Platform::InputSource>().anyKeyEvent());
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Warning).empty());
}

}  // namespace
}  // namespace Quorvel::App
