#include "platform/assets/asset_decoders.h"

#include <fmt/format.h>

#include <cstddef>
#include <span>
#include <stdexcept>

#include "platform/assets/text_asset.h"
#include "platform/audio/audio_clip.h"

namespace Platform {

bool IsBinaryKind(AssetKind kind) {
    return kind == AssetKind::Text || kind == AssetKind::Audio || kind == AssetKind::Sprite;
}

std::unique_ptr<Object> DecodeAsset(AssetKind kind, std::string name, std::string_view bytes,
                                    std::string_view sourceName) {
    switch (kind) {
        case AssetKind::Text:
            return std::make_unique<TextAsset>(std::move(name), std::string(bytes));
        case AssetKind::Audio: {
            auto data = std::as_bytes(std::span<const char>(bytes.data(), bytes.size()));
            return AudioClip::LoadFromMemory(std::move(name), data);
        }
        default:
            throw std::logic_error(fmt::format("{}: a {} asset is not decoded from bytes",
                                               sourceName, AssetKindName(kind)));
    }
}

}  // namespace Platform
