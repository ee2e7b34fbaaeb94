#pragma once

#include <string>

#include "common/collections/map.h"
#include "common/func/loop_count.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/render/sprite_renderer.h"

namespace Quorvel::Sprite {

// Gives its sprite a sorting order that grows each time it is enabled, shared by every
// object with the same key: 1, 2, ..., 999, then 0, so the newest draws on top.
class SpriteLoopOrder : public Platform::Component {
  public:
    // One counter of length 1000 per key, shared by the process.
    QUORVEL_HIDDEN static Common::Collections::Map<std::string, Common::Func::LoopCount> order;
    std::string key;
    // The sprite renderer on the same object, taken when created.
    Platform::Ref<Platform::SpriteRenderer> spRender;

    // Adds the key's counter when missing and takes the renderer.
    void OnCreate() override;
    // Advances the key's counter and gives its count to the renderer.
    void OnEnable() override;
};

}  // namespace Quorvel::Sprite
