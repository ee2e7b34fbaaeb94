#pragma once

#include <optional>
#include <type_traits>

#include "platform/assets/catalog.h"
#include "platform/assets/text_asset.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/graph/graph_asset.h"
#include "platform/render/sprite.h"

namespace Platform {

// The catalogue kind a load of T asks for: a settings asset for any other Object type (its
// dynamic type is checked once read), and any kind but a scene for Object itself.
template <class T>
constexpr std::optional<AssetKind> AssetKindOf() {
    if constexpr (std::is_same_v<T, Object>) {
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, TextAsset>) {
        return AssetKind::Text;
    } else if constexpr (std::is_same_v<T, AudioClip>) {
        return AssetKind::Audio;
    } else if constexpr (std::is_same_v<T, Sprite>) {
        return AssetKind::Sprite;
    } else if constexpr (std::is_same_v<T, Graph::GraphAsset>) {
        return AssetKind::Graph;
    } else if constexpr (std::is_same_v<T, Entity>) {
        return AssetKind::Template;
    } else {
        return AssetKind::Settings;
    }
}

}  // namespace Platform
