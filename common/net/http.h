#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/delegate.h"
#include "platform/net/http_operation.h"
#include "platform/net/http_request.h"
#include "platform/tasks/task.h"

namespace Common::Net {

// The failure of an HTTP request: the message is the response code alone ("404"; "0" when
// no reply arrived), never the body or the client's error text.
class HttpError : public std::runtime_error {
  public:
    explicit HttpError(long code) : std::runtime_error(std::to_string(code)), code_(code) {}
    long code() const { return code_; }

  private:
    long code_;
};

// The game's HTTP requests, on the current world's HTTP client.
class Http {
  public:
    using PreProcess = Platform::Function<void(Platform::HttpRequest&)>;

    // POSTs `form` to `url` (url-encoded). `preProcess`, when given, may change the request
    // (headers, time-out) before it is sent. Completes with the reply body as text; fails
    // with HttpError on a connection error, an HTTP error status or a reply-reading error.
    static Platform::Task<std::string> Send(std::string url, PreProcess preProcess,
                                            const Platform::HttpForm& form);
    // Completes with `operation` once the client reports it done (at once when it already is).
    static Platform::Task<std::shared_ptr<Platform::HttpOperation>> GetAwaiter(
        std::shared_ptr<Platform::HttpOperation> operation);
};

}  // namespace Common::Net
