#pragma once

#include <cstdint>

#include "common/collections/serialized_map.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace GamePlay::Func {

// The named anchor points of a character (head, body, feet, sprite...), set in its settings.
// Enemies, buff targets and buff visuals place effects and read positions through it.
class AvatarPos : public Platform::Component {
  public:
    enum class ENUM_POS : int32_t { Head = 0, Body = 1, Ground = 2, Sprite = 3, BodyNR = 4 };

    // The anchors by key; filled in the settings (lookups follow the map's last rebuild).
    Common::Collections::SerializedMap<ENUM_POS, Platform::Ref<Platform::Entity>> pos;

    // The transform stored for `key`, or nullptr when it is not set or its object is gone.
    // For the current call only.
    Platform::Transform* Get(ENUM_POS key) const;
    Platform::Transform* operator[](ENUM_POS key) const { return Get(key); }
};

}  // namespace GamePlay::Func
