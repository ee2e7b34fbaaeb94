/*
 * Downloads pictures from a loopback server through a task that completes while the world ticks.
 * It checks that a picture arrives as a texture and that a failed download ends with null instead
 * of a task left waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/resource/mgr.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/http_client.h"
#include "support/loopback_http_server.h"
#include "support/network_ticks.h"
#include "support/png_bytes.h"

namespace Common::Resource {
namespace {

using TestSupport::LoopbackHttpServer;

// Null can mean that the download failed or that the wait gave up, so callers check `completed` as
// well. The result is read once the task has completed.
std::shared_ptr<Platform::Texture2D> Download(Platform::World& world, const std::string& url,
                                              bool& completed) {
    auto task = Mgr::DownloadPic(url);
    completed = TestSupport::TickUntil(world, [&] { return task.IsCompleted(); });
    return completed ? task.result() : nullptr;
}

TEST(DownloadPicTest, GivesATextureOrNothing) {
    Platform::World world;
    LoopbackHttpServer server;
    // The sides differ, so swapped width and height would be noticed.
    server.Route("/pic.png", {200, TestSupport::PngOf(7, 3), "image/png"});
    server.Route("/text", {200, "hello", "text/plain"});
    Platform::LogCapture log;

    bool completed = false;
    auto texture = Download(world, server.Url("/pic.png"), completed);
    ASSERT_TRUE(completed);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 7);
    EXPECT_EQ(texture->height(), 3);
    EXPECT_EQ(texture->pixels()[0], 200);

    EXPECT_EQ(Download(world, server.Url("/missing.png"), completed), nullptr);
    EXPECT_TRUE(completed);
    // The request itself succeeds here; it is the body that cannot be read as a picture, and this
    // is logged.
    EXPECT_EQ(Download(world, server.Url("/text"), completed), nullptr);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(log.Contains("is not a picture"));
}

}  // namespace
}  // namespace Common::Resource
