#include "common/net/http.h"

#include "platform/core/world.h"
#include "platform/net/http_client.h"
#include "platform/tasks/completion_source.h"

namespace Common::Net {
namespace {

Platform::HttpClient& CurrentClient() {
    return Platform::World::RequireCurrent("an HTTP request").GetSystem<Platform::HttpClient>();
}

}  // namespace

Platform::Task<std::shared_ptr<Platform::HttpOperation>> Http::GetAwaiter(
    std::shared_ptr<Platform::HttpOperation> operation) {
    Platform::CompletionSource<std::shared_ptr<Platform::HttpOperation>> source;
    if (!operation || operation->isDone()) {
        source.TrySetResult(operation);
        return source.task();
    }
    // The operation holds the source until it completes; if the client goes away first the
    // operation and the source are dropped and the waiting code is abandoned with them.
    std::weak_ptr<Platform::HttpOperation> weak = operation;
    operation->completed.Add([source, weak]() mutable {
        if (auto done = weak.lock()) {
            source.TrySetResult(done);
        }
    });
    return source.task();
}

Platform::Task<std::string> Http::Send(std::string url, PreProcess preProcess,
                                       const Platform::HttpForm& form) {
    Platform::HttpRequest request = Platform::HttpRequest::Post(std::move(url), form);
    if (preProcess) {
        preProcess(request);
    }
    // The frame must not own the operation while it waits: the client owns it until the reply,
    // so a client that goes away first frees the operation and, through it, this frame.
    // (A separate statement: an argument of the awaited call would live across the wait.)
    auto completion = GetAwaiter(CurrentClient().Begin(std::move(request)));
    std::shared_ptr<Platform::HttpOperation> done = co_await completion;
    const Platform::HttpResponse& response = done->response();
    if (!response.succeeded()) {
        throw HttpError(response.status);
    }
    co_return response.body;
}

}  // namespace Common::Net
