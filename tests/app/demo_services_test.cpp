/*
 * Plays the demo content from start-up and judges its ad, reward and login flow by the log alone.
 * The capture is opened before StartGame so that it also holds the start-up lines. The world then
 * ticks on for a while to let the flow finish before the expected lines are looked for and the
 * secrets are checked to be absent.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/game_start.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/reflect/process_registry.h"
#include "platform/serialize/registry_document_reader.h"

namespace {

// The demo bundle's service flow runs against the SDK stand-ins the runner connects.
TEST(DemoServicesTest, TheDemoWatchesARewardedVideoAndKeepsItsSecretsOutOfTheLog) {
    Quorvel::App::RegisterLayers();
    Platform::World world;
    Platform::LogCapture log;
    int64_t frames =
        Quorvel::App::StartGame(world, QUORVEL_SOURCE_DIR "/content/demo",
                                std::make_unique<Platform::Serialize::RegistryDocumentReader>(
                                    Platform::Reflect::ProcessRegistry()),
                                0.02f, 600);
    // Sixty ticks of 0.02 s give the flow another 1.2 s of game time after StartGame returns.
    for (int64_t end = frames + 60; frames < end; ++frames) {
        world.Tick(0.02f);
    }
    EXPECT_TRUE(log.Contains("ads: video cached by frame"));
    EXPECT_TRUE(log.Contains("ads: watched to the end (0)"));
    EXPECT_TRUE(log.Contains("bundle: rewarded video rewarded"));
    // The text in brackets is what Helper::GetAccessToken throws off Android and iOS when no token
    // is stored, so a missing account is the expected outcome here.
    EXPECT_TRUE(log.Contains("bundle: no account (loginsdk_accesstoken is null)"));
    // The message part is evaluated only when the check fails, so [0] is never taken from an empty
    // list.
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty())
        << log.Texts(Platform::LogLevel::Error)[0];
    // The demo's signing salt and the stand-in device identifier.
    EXPECT_FALSE(log.Contains("demo-salt-16char"));
    EXPECT_FALSE(log.Contains("stand-in-device-id"));
}

}  // namespace
