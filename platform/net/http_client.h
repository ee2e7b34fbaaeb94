#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/core/frame_system.h"
#include "platform/net/http_operation.h"
#include "platform/net/http_request.h"

namespace Platform {

class World;

// HTTP on libcurl's multi interface, polled by the frame loop (step 5): no threads of our own.
// Completion callbacks run on the main thread during World::Tick.
class HttpClient : public FrameSystem {
  public:
    using Completion = std::function<void(const HttpResponse&)>;
    // Takes each piece of a reply's body as it arrives; false ends the transfer as failed.
    using BodySink = std::function<bool(std::string_view piece)>;
    using RequestId = uint64_t;

    explicit HttpClient(World& world);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts `request`; `done` runs once, from a later Update, with the outcome. With a `sink`
    // the body goes to it piece by piece (during Update) and the response's body stays empty.
    RequestId Send(const HttpRequest& request, Completion done, BodySink sink = {});
    // Starts `request` as a shared operation that completes in a later Update.
    std::shared_ptr<HttpOperation> Begin(HttpRequest request);
    // Drops a request; its completion never runs.
    void Abort(RequestId id);
    size_t inFlight() const { return transfers_.size(); }

    // Advances transfers and delivers finished ones.
    void Update() override;
    // Waits up to `milliseconds` for network activity (for headless runners between frames).
    void WaitForActivity(int milliseconds);

  private:
    struct Transfer;

    void* multi_ = nullptr;
    RequestId nextId_ = 1;
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace Platform
