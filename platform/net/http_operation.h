#pragma once

#include <memory>

#include "platform/core/delegate.h"
#include "platform/net/http_request.h"

namespace Platform {

// A request in flight on an HttpClient, shared by whoever waits for it. `completed` runs
// once, on the main thread, when the reply (or the failure) is in.
class HttpOperation {
  public:
    explicit HttpOperation(HttpRequest request) : request_(std::move(request)) {}

    const HttpRequest& request() const { return request_; }
    bool isDone() const { return done_; }
    // Valid once isDone().
    const HttpResponse& response() const { return response_; }

    Delegate<void()> completed;

    // Called by the client when the transfer ends. The listeners are dropped once called, so
    // none can keep the operation alive through what it captured.
    void Finish(HttpResponse response) {
        response_ = std::move(response);
        done_ = true;
        Delegate<void()> listeners = std::move(completed);
        completed.Clear();
        listeners.Invoke();
    }

  private:
    HttpRequest request_;
    HttpResponse response_;
    bool done_ = false;
};

}  // namespace Platform
