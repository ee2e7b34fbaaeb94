#pragma once

#include <cstdint>

#include "common/collections/map.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tasks/task.h"

// Sprites and colours of renderers. Each operation has one overload per kind of renderer.
namespace Common::Utils {

QUORVEL_STATIC_CLASS;

// Sets the alpha of the renderer's colour (0 to 1), keeping red, green and blue. Nothing
// happens without a renderer.
QUORVEL_EXTENSION void SetImageAlpha(Platform::SpriteRenderer* renderer, float alpha);

// The latest sprite request of one renderer.
struct SpriteRequest {
    Platform::Ref<Platform::Object> renderer;
    uint64_t request = 0;  // grows with every request, for every renderer
    Platform::Task<Platform::Ref<Platform::Sprite>> task;
};
// The pending requests by the renderer's instance id: one at most per renderer, removed when
// it completes or its renderer is found destroyed; a failed request stays until the next.
const Common::Collections::Map<int64_t, SpriteRequest>& spriteTasks();

// Hides the renderer (alpha 0) and shows the sprite of `taskSprite` with alpha 1 once it has
// loaded, unless a newer request for the same renderer came first: the latest request wins.
// A renderer destroyed meanwhile is left alone. A failed or canceled task is logged as an
// error and leaves the renderer hidden. Without a renderer nothing happens. The task is
// awaited here: while it is pending, nothing else may await it.
QUORVEL_EXTENSION void SetSprite(Platform::SpriteRenderer* renderer,
                                 Platform::Task<Platform::Ref<Platform::Sprite>> taskSprite);

}  // namespace Common::Utils
