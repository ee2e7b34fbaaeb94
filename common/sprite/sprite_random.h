#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace Quorvel::Sprite {

// Gives `spRender` a sprite picked uniformly at random from `randomList` each time it is
// enabled; without a renderer or sprites it changes nothing.
class SpriteRandom : public Platform::Component {
  public:
    Platform::Ref<Platform::SpriteRenderer> spRender;
    std::vector<Platform::Ref<Platform::Sprite>> randomList;

    void OnEnable() override;
};

}  // namespace Quorvel::Sprite
