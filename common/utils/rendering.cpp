#include "common/utils/rendering.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Common::Utils {
namespace {

using Platform::Ref;
using Platform::Sprite;
using Platform::Task;

Common::Collections::Map<int64_t, SpriteRequest>& Requests() {
    static Common::Collections::Map<int64_t, SpriteRequest> requests;
    return requests;
}

uint64_t NextRequest() {
    static uint64_t last = 0;
    return ++last;
}

// Entries whose renderer is gone can never be answered; dropping them keeps the map to live
// renderers.
void ForgetDestroyedRenderers() {
    std::erase_if(Requests(), [](const auto& entry) { return !entry.second.renderer; });
}

// Waits for `task`, then shows its sprite on `renderer` if this is still the renderer's
// latest request. R is a renderer kind with a `sprite` Ref and a `color`.
template <class R>
Task<void> ShowWhenLoaded(Ref<R> renderer, int64_t id, uint64_t request, std::string name,
                          Task<Ref<Sprite>> task) {
    Ref<Sprite> sprite;
    try {
        sprite = co_await task;
    } catch (...) {
        Platform::Log::ErrorF("SetSprite: the sprite for '{}' did not load: {}", name,
                              Platform::World::Describe(std::current_exception()));
        co_return;
    }
    auto& requests = Requests();
    R* alive = renderer.get();
    if (!alive) {
        requests.erase(id);
        co_return;
    }
    auto it = requests.find(id);
    if (it == requests.end() || it->second.request != request) {
        co_return;  // a newer request shows its own sprite
    }
    alive->sprite = sprite;
    alive->color.a = 1;
    requests.erase(it);
}

template <class R>
void RequestSprite(R* renderer, Task<Ref<Sprite>> taskSprite) {
    if (!renderer) {
        return;
    }
    ForgetDestroyedRenderers();
    const int64_t id = renderer->instanceId();
    const uint64_t request = NextRequest();
    renderer->color.a = 0;
    Requests()[id] = SpriteRequest{Ref<Platform::Object>(renderer), request, taskSprite};
    ShowWhenLoaded(Ref<R>(renderer), id, request, renderer->entity().name(), std::move(taskSprite));
}

}  // namespace

void SetImageAlpha(Platform::SpriteRenderer* renderer, float alpha) {
    if (renderer) {
        renderer->color.a = alpha;
    }
}

void SetImageAlpha(Platform::UI::Image* image, float alpha) {
    if (image) {
        image->color.a = alpha;
    }
}

const Common::Collections::Map<int64_t, SpriteRequest>& spriteTasks() {
    return Requests();
}

void SetSprite(Platform::SpriteRenderer* renderer, Task<Ref<Sprite>> taskSprite) {
    RequestSprite(renderer, std::move(taskSprite));
}

void SetSprite(Platform::UI::Image* image, Task<Ref<Sprite>> taskSprite) {
    RequestSprite(image, std::move(taskSprite));
}

}  // namespace Common::Utils
