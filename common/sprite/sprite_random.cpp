/*
 * Picks a new sprite on each enable, so a reused object can change its look.
 */
#include "common/sprite/sprite_random.h"

#include "platform/core/random.h"

namespace Quorvel::Sprite {

void SpriteRandom::OnEnable() {
    Platform::SpriteRenderer* renderer = spRender.get();
    if (!renderer || randomList.empty()) {
        return;
    }
    // The return above guarantees at least one sprite, so there is an index to draw.
    int index = Platform::Random::Instance().Range(0, static_cast<int>(randomList.size()));
    renderer->sprite = randomList[static_cast<size_t>(index)];
}

}  // namespace Quorvel::Sprite
