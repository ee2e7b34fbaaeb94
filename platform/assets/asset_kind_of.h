#pragma once

#include <optional>

#include "platform/assets/catalog.h"
#include "platform/assets/text_asset.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"

namespace Platform {

// The catalogue kind a load of T asks for: a settings asset for any other Object type (its
// dynamic type is checked once read), and any kind but a scene for Object itself.
template <class T>
struct AssetKindOf {
    static constexpr std::optional<AssetKind> kind = AssetKind::Settings;
};
template <>
struct AssetKindOf<Object> {
    static constexpr std::optional<AssetKind> kind = std::nullopt;
};
template <>
struct AssetKindOf<TextAsset> {
    static constexpr std::optional<AssetKind> kind = AssetKind::Text;
};
template <>
struct AssetKindOf<AudioClip> {
    static constexpr std::optional<AssetKind> kind = AssetKind::Audio;
};
template <>
struct AssetKindOf<Sprite> {
    static constexpr std::optional<AssetKind> kind = AssetKind::Sprite;
};
template <>
struct AssetKindOf<Entity> {
    static constexpr std::optional<AssetKind> kind = AssetKind::Template;
};

}  // namespace Platform
