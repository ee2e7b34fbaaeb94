/*
 * Runs HTTP requests as curl easy handles on one multi handle. Send sets up a Transfer and stores
 * it under its id; Update drives the sockets, collects finished transfers and then calls their
 * completions. Begin wraps the same path in a shared operation, and Abort takes a transfer out
 * early. Transfers advance in Update alone, so a runner without a frame loop has to alternate it
 * with WaitForActivity.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <exception>
#include <vector>

#include "platform/core/world.h"

namespace Platform {
namespace {

// curl_global_init once per process, before the first handle.
void EnsureCurlInitialised() {
    static const bool initialised = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)initialised;
}

}  // namespace

// Held by unique_ptr so that its address stays fixed: curl keeps pointers to the Transfer, its
// error buffer and its body while ownership moves from Send to the map and on to Update's list.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;  // kept alive for the transfer: curl reads it in place
    HttpResponse response;
    Completion done;
    BodySink sink;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    static size_t TakeBody(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        std::string_view piece(data, size * count);
        // Nothing may unwind through libcurl: a failing sink ends the transfer instead.
        try {
            if (!transfer.sink) {
                transfer.response.body.append(piece);
            } else if (!transfer.sink(piece)) {
                return CURL_WRITEFUNC_ERROR;
            }
        } catch (...) {
            World::ReportFailure("HTTP body", std::current_exception());
            return CURL_WRITEFUNC_ERROR;
        }
        // curl takes a count other than size * count as a write error, so success returns the full
        // length.
        return piece.size();
    }

    ~Transfer() {
        if (headers) {
            curl_slist_free_all(headers);
        }
        if (easy) {
            curl_easy_cleanup(easy);
        }
    }
};

HttpClient::HttpClient(World&) {
    EnsureCurlInitialised();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Handles leave the multi handle before their Transfers free them, and the multi handle goes
    // last. Completions of requests still in flight are not called.
    for (auto& [id, transfer] : transfers_) {
        curl_multi_remove_handle(multi_, transfer->easy);
    }
    transfers_.clear();
    curl_multi_cleanup(multi_);
}

HttpClient::RequestId HttpClient::Send(const HttpRequest& request, Completion done, BodySink sink) {
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    transfer->done = std::move(done);
    transfer->sink = std::move(sink);
    transfer->body = request.body;
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::TakeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Only web protocols: a URL from a script must not reach local files or other schemes.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Another method leaves curl's default, a GET, and the body is not sent.
    if (request.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
        // The explicit size lets the body contain zero bytes, which would otherwise end it.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer->body.size()));
    }
    if (!request.contentType.empty()) {
        transfer->headers =
            curl_slist_append(transfer->headers, ("Content-Type: " + request.contentType).c_str());
    }
    for (const auto& [name, value] : request.headers) {
        std::string line = name;
        line.append(": ").append(value);
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    if (transfer->headers) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    }
    if (request.timeoutSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(request.timeoutSeconds));
    }
    if (request.connectTimeoutSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT,
                         static_cast<long>(request.connectTimeoutSeconds));
    }
    // The stall check needs both values: with 100 and 30, a transfer that stays below 100 bytes a
    // second for 30 seconds fails.
    if (request.lowSpeedBytesPerSecond > 0 && request.lowSpeedSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT,
                         static_cast<long>(request.lowSpeedBytesPerSecond));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.lowSpeedSeconds));
    }
    RequestId id = nextId_++;
    // The id travels with the easy handle so that Update can get from curl's message back to the
    // map entry.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(id));
    curl_multi_add_handle(multi_, easy);
    transfers_[id] = std::move(transfer);
    return id;
}

std::shared_ptr<HttpOperation> HttpClient::Begin(HttpRequest request) {
    // The completion holds a reference, so the operation lives until the transfer ends even if the
    // caller drops it. The id from Send is not passed on, so the caller has nothing to give to
    // Abort.
    auto operation = std::make_shared<HttpOperation>(std::move(request));
    Send(operation->request(),
         [operation](const HttpResponse& response) { operation->Finish(response); });
    return operation;
}

void HttpClient::Abort(RequestId id) {
    auto it = transfers_.find(id);
    if (it != transfers_.end()) {
        curl_multi_remove_handle(multi_, it->second->easy);
        transfers_.erase(it);
    }
}

void HttpClient::Update() {
    if (transfers_.empty()) {
        return;
    }
    int running = 0;
    // Does what can be done without waiting; body sinks are called from inside this call.
    curl_multi_perform(multi_, &running);
    std::vector<std::unique_ptr<Transfer>> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        void* privateData = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        auto id = reinterpret_cast<RequestId>(privateData);
        auto it = transfers_.find(id);
        if (it == transfers_.end()) {
            continue;
        }
        Transfer& transfer = *it->second;
        // Read whatever the result: a 404 is CURLE_OK with status 404 and no error text, while a
        // connection broken midway can leave status 200 together with an error.
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &transfer.response.status);
        if (message->data.result != CURLE_OK) {
            transfer.response.error = transfer.errorBuffer[0]
                                          ? transfer.errorBuffer
                                          : curl_easy_strerror(message->data.result);
        }
        // Removing the handle invalidates `message`, so its result has to be read before this.
        curl_multi_remove_handle(multi_, transfer.easy);
        finished.push_back(std::move(it->second));
        transfers_.erase(it);
    }
    // Deliver after the bookkeeping: a completion may start or abort other requests.
    for (auto& transfer : finished) {
        if (transfer->done) {
            try {
                transfer->done(transfer->response);
            } catch (...) {
                World::ReportFailure("HTTP completion", std::current_exception());
            }
        }
    }
}

void HttpClient::WaitForActivity(int milliseconds) {
    if (!transfers_.empty()) {
        curl_multi_poll(multi_, nullptr, 0, milliseconds, nullptr);
    }
}

}  // namespace Platform
