/*
 * Sends forms over HTTP to a loopback server started by the test and checks what comes back and
 * what was received. Http::Send returns a task, and RunToEnd ticks the world until that task ends,
 * then turns its result or its HttpError into an Outcome to compare. The last test skips that step
 * and destroys the world while a request is still pending.
 */
#include "common/net/http.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/world.h"
#include "platform/net/http_client.h"
#include "support/loopback_http_server.h"
#include "support/network_ticks.h"

namespace Common::Net {
namespace {

using TestSupport::LoopbackHttpServer;

// A finished request sets just one of the two. Both stay empty if the task did not end within the
// frame bound, which keeps a timeout apart from a successful empty body.
struct Outcome {
    std::optional<std::string> body;
    std::optional<std::string> error;
};

// Ticks until the task ends, with a generous bound on frames.
Outcome RunToEnd(Platform::World& world, Platform::Task<std::string> task) {
    TestSupport::TickUntil(world, [&] { return task.IsCompleted(); });
    Outcome outcome;
    if (task.IsCompleted()) {
        // A failed task also counts as completed, and its error is thrown from result(). Only
        // HttpError is turned into an outcome; another exception would fail the test.
        try {
            outcome.body = task.result();
        } catch (const HttpError& e) {
            outcome.error = e.what();
        }
    }
    return outcome;
}

TEST(HttpTest, SendCompletesWithTheBodyOrFailsWithTheCodeAlone) {
    Platform::World world;
    LoopbackHttpServer server;
    server.Route("/empty", {200, "", "text/plain"});
    server.Route("/hello", {200, "hello", "text/plain"});
    // The response text must not reach the caller: the expected error below is just "500".
    server.Route("/boom", {500, "details nobody should see", "text/plain"});
    struct Case {
        std::string url;
        std::optional<std::string> body;
        std::optional<std::string> error;
    };
    // An empty 200 response is a success with the body "". A path without a route gives 404, and a
    // closed port, where no HTTP status is ever received, gives "0".
    const Case cases[] = {
        {server.Url("/empty"), "", std::nullopt},
        {server.Url("/hello"), "hello", std::nullopt},
        {server.Url("/boom"), std::nullopt, "500"},
        {server.Url("/missing"), std::nullopt, "404"},
        {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/", std::nullopt,
         "0"},
    };
    Platform::HttpForm form;
    form.AddField("k", "v");
    for (const Case& test : cases) {
        // A null pre-process step is accepted, and one form serves every request in the loop.
        Outcome outcome = RunToEnd(world, Http::Send(test.url, nullptr, form));
        EXPECT_EQ(outcome.body, test.body) << test.url;
        EXPECT_EQ(outcome.error, test.error) << test.url;
    }
}

TEST(HttpTest, PreProcessChangesTheRequestBeforeItIsSent) {
    Platform::World world;
    LoopbackHttpServer server;
    server.Route("/signed", {200, "ok", "text/plain"});
    Platform::HttpForm form;
    form.AddField("unit", "a1");
    // The hook receives the request by reference, so the header it sets goes out with the form.
    Http::PreProcess addHeader = [](Platform::HttpRequest& request) {
        request.SetRequestHeader("X-Sign", "abc123");
    };
    Outcome outcome = RunToEnd(world, Http::Send(server.Url("/signed"), addHeader, form));
    EXPECT_EQ(outcome.body, "ok");
    auto seen = server.requests();
    // Exactly one request may arrive: a single Send must not post twice.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    // The form field travels in the body as name=value.
    EXPECT_EQ(seen[0].body, "unit=a1");
    EXPECT_NE(seen[0].headers.find("X-Sign: abc123"), std::string::npos);
}

TEST(HttpTest, ARequestInFlightWhenTheWorldEndsLeaksNothing) {
    LoopbackHttpServer server;  // never answers the path in time: the world goes first
    // Declared outside the block so that the task, like the server, outlives the world and can
    // still be queried afterwards.
    Platform::Task<std::string> task;
    {
        Platform::World world;
        task = Http::Send(server.Url("/slow"), nullptr, Platform::HttpForm());
        // A single frame gets the request under way without giving it time to finish.
        world.Tick(0.016f);
    }
    // Ending the world leaves the task pending; it is neither completed nor failed.
    EXPECT_FALSE(task.IsCompleted());
}

}  // namespace
}  // namespace Common::Net
