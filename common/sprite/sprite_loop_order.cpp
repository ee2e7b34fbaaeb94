/*
 * Hands out sorting orders from one counter per key, advanced at each enable.
 */
#include "common/sprite/sprite_loop_order.h"

#include "platform/core/entity.h"

namespace Quorvel::Sprite {
namespace {

constexpr int kOrderLength = 1000;

}  // namespace

Common::Collections::Map<std::string, Common::Func::LoopCount> SpriteLoopOrder::order;

void SpriteLoopOrder::OnCreate() {
    // try_emplace leaves an existing counter alone, so a new object continues the key's sequence.
    order.try_emplace(key, kOrderLength);
    spRender = entity().GetComponent<Platform::SpriteRenderer>();
}

void SpriteLoopOrder::OnEnable() {
    auto entry = order.try_emplace(key, kOrderLength).first;
    // Advanced before it is read, so 998 is followed by 999 and then 0.
    ++entry->second;
    if (Platform::SpriteRenderer* renderer = spRender.get()) {
        renderer->sortingOrder = entry->second.count;
    }
}

}  // namespace Quorvel::Sprite
