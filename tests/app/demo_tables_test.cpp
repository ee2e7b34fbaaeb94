/*
 * Checks that config tables load by way of a scene's settings lookup: an empty world yields
 * nothing, and on the demo the tables are there before the resident objects are announced.
 * Config::tables is static, so the demo test clears it both before and after its run.
 */
#include "app/demo_tables.h"

#include <gtest/gtest.h>

#include "app/game_start.h"
#include "common/event/global_event.h"
#include "config/loader/config.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/reflect/process_registry.h"
#include "platform/serialize/registry_document_reader.h"

namespace Quorvel::App {
namespace {

TEST(DemoTables, WithoutASettingsLookupNothingLoads) {
    Platform::World world;
    // A missing lookup has to come back as an empty result, not as an exception.
    EXPECT_FALSE(LoadSceneTables().has_value());
}

// The demo's start scene holds the settings lookup whose "config" names the 35 table files as
// catalogue entries: the tables load once that scene is up, before the script bundle runs.
TEST(DemoTables, TheDemoLoadsItsTablesThroughTheCatalogueWhenTheStartSceneIsUp) {
    RegisterLayers();
    // Has to come before StartGame, because the start scene whose loading sets off the table load
    // comes up during the run.
    LoadTablesOnSceneLoads();
    // Tables left over from an earlier test would let the checks below pass without any load.
    GamePlay::Setting::Config::tables = nullptr;
    Platform::World world;
    Platform::LogCapture log;
    bool tablesBeforeResidents = false;
    Platform::Function<void()> residents = [&] {
        // Sampled at the moment of the event, since a look after the run could not tell which came
        // first.
        tablesBeforeResidents = GamePlay::Setting::Config::tables != nullptr;
    };
    Common::Event::GlobalEvent::ResidentTemplateLoaded->AddListener(residents);
    int64_t frames = StartGame(world, QUORVEL_SOURCE_DIR "/content/demo",
                               std::make_unique<Platform::Serialize::RegistryDocumentReader>(
                                   Platform::Reflect::ProcessRegistry()),
                               0.02f, 600);
    // Continues from the frame count StartGame returned, so the loop stops at 600 even if the line
    // never appears.
    for (; frames < 600 && !log.Contains("常驻预制体加载完毕"); ++frames) {
        world.Tick(0.02f);
    }
    // Removed ahead of the ASSERT below, which leaves the test on failure and would otherwise keep
    // a listener that refers to dead locals.
    Common::Event::GlobalEvent::ResidentTemplateLoaded->RemoveListener(residents);

    // An ASSERT, because the lines below dereference the pointer.
    ASSERT_NE(GamePlay::Setting::Config::tables, nullptr);
    EXPECT_TRUE(tablesBeforeResidents);
    EXPECT_EQ(GamePlay::Setting::Config::cfg_item()->Get(101).Id(), 101);
    EXPECT_TRUE(log.Contains(TablesSummary(*GamePlay::Setting::Config::tables)));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that leaves the rest of the summary open.
    EXPECT_EQ(TablesSummary(*GamePlay::Setting::Config::tables).rfind("quorvel: 35 tables, ", 0),
              0u);
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty())
        << log.Texts(Platform::LogLevel::Error)[0];
    GamePlay::Setting::Config::tables = nullptr;
}

}  // namespace
}  // namespace Quorvel::App
