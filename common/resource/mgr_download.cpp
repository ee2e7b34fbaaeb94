/*
 * Downloads a picture and decodes it in one coroutine: request, wait, status check, decode. Both
 * kinds of failure end in nullptr, but only a decoding failure is logged here.
 */
#include "common/net/http.h"
#include "common/resource/mgr.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/http_client.h"
#include "platform/render/image_decode.h"

namespace Common::Resource {

Platform::Task<std::shared_ptr<Platform::Texture2D>> Mgr::DownloadPic(std::string url) {
    // Looked up before the wait, so the request goes out on the world that is current when the
    // body starts.
    Platform::World* world = &Platform::World::RequireCurrent("DownloadPic");
    // A separate statement: an argument of the awaited call would live across the wait.
    auto completion = Net::Http::GetAwaiter(
        world->GetSystem<Platform::HttpClient>().Begin(Platform::HttpRequest::Get(url)));
    std::shared_ptr<Platform::HttpOperation> done = co_await completion;
    // A reference into the operation: done must stay alive until DecodeImage has read the body.
    const Platform::HttpResponse& response = done->response();
    if (!response.succeeded()) {
        co_return nullptr;
    }
    std::string reason;
    std::shared_ptr<Platform::Texture2D> texture =
        Platform::DecodeImage(url, response.body, &reason);
    if (!texture) {
        Platform::Log::WarningF("DownloadPic: {} is not a picture ({})", url, reason);
    }
    co_return texture;
}

}  // namespace Common::Resource
