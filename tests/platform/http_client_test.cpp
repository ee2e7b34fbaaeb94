/*
 * Sends real requests to a server on the loopback interface and checks what the client hands to
 * its callback. Ticking the world moves a request along, so each test ticks until the answer
 * arrives or enough frames have passed. Error statuses, failed connections and refused schemes all
 * arrive as responses that did not succeed, while an aborted request reports nothing.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/world.h"
#include "support/loopback_http_server.h"
#include "support/network_ticks.h"

namespace Platform {
namespace {

using TestSupport::LoopbackHttpServer;

// Ticks until `done` holds a value or a generous bound of frames passes.
std::optional<HttpResponse> Await(World& world, HttpClient& client, const HttpRequest& request) {
    // Stays empty if no answer comes within the bound, so callers assert it before reading the
    // response.
    std::optional<HttpResponse> result;
    client.Send(request, [&](const HttpResponse& r) { result = r; });
    TestSupport::TickUntil(world, [&] { return result.has_value(); });
    return result;
}

TEST(HttpClientTest, StatusBodyAndConnectionFailures) {
    World world;
    HttpClient& client = world.GetSystem<HttpClient>();
    LoopbackHttpServer server;
    server.Route("/empty", {200, "", "text/plain"});
    server.Route("/boom", {500, "server says no", "text/plain"});

    // Status 0 means that no HTTP answer came at all. `succeeded` is false for 500 and 404 as
    // well, although those carry a body.
    struct Case {
        std::string url;
        long status;
        std::string body;
        bool succeeded;
    };
    const Case cases[] = {
        {server.Url("/empty"), 200, "", true},
        {server.Url("/boom"), 500, "server says no", false},
        {server.Url("/missing"), 404, "not found", false},
        {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/", 0, "",
         false},
    };
    for (const Case& test : cases) {
        auto response = Await(world, client, HttpRequest::Get(test.url));
        ASSERT_TRUE(response) << test.url;
        EXPECT_EQ(response->status, test.status) << test.url;
        EXPECT_EQ(response->succeeded(), test.succeeded) << test.url;
        // Without an HTTP answer there is no server body to compare.
        if (test.status != 0) {
            EXPECT_EQ(response->body, test.body);
        }
    }
    // Failed requests must leave the in-flight count just as completed ones do.
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST(HttpClientTest, PostsAnEncodedFormWithHeaders) {
    World world;
    HttpClient& client = world.GetSystem<HttpClient>();
    LoopbackHttpServer server;
    server.Route("/form", {200, "ok", "text/plain"});
    HttpForm form;
    form.AddField("name", "a b&c");
    form.AddField("n", "1");
    HttpRequest request = HttpRequest::Post(server.Url("/form"), form);
    request.SetRequestHeader("X-Token", "abc");
    auto response = Await(world, client, request);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->body, "ok");
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    // A space turns into "+" and the "&" inside the value into "%26", so it cannot be taken for
    // the separator between fields. Fields keep the order in which they were added.
    EXPECT_EQ(seen[0].body, "name=a+b%26c&n=1");
    EXPECT_NE(seen[0].headers.find("X-Token: abc"), std::string::npos);
}

TEST(HttpClientTest, RefusesNonWebSchemesAndAbortedRequestsNeverComplete) {
    World world;
    HttpClient& client = world.GetSystem<HttpClient>();
    auto fileResponse = Await(world, client, HttpRequest::Get("file:///etc/hostname"));
    // A refused scheme still calls back, so a caller waiting for an answer does not hang.
    ASSERT_TRUE(fileResponse);
    EXPECT_FALSE(fileResponse->succeeded());
    EXPECT_TRUE(fileResponse->body.empty());

    LoopbackHttpServer server;
    server.Route("/x", {200, "x", "text/plain"});
    bool called = false;
    auto id = client.Send(HttpRequest::Get(server.Url("/x")),
                          [&](const HttpResponse&) { called = true; });
    // Aborted before the first tick, so the callback has had no frame to run in. The 20 ticks then
    // give a late answer time to show up.
    client.Abort(id);
    for (int i = 0; i < 20; ++i) {
        world.Tick(0.016f);
    }
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace Platform
