/*
 * Turns the bytes of a file into an asset, for the kinds that need no other documents. DecodeAsset
 * picks the decoder by kind and returns the asset with whatever its owner must keep alongside it;
 * failures leave as exceptions. IsBinaryKind has to list the same kinds as the switch, since the
 * cache relies on it to decide whether to call DecodeAsset.
 */
#include "platform/assets/asset_decoders.h"

#include <fmt/format.h>

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/assets/text_asset.h"
#include "platform/audio/audio_clip.h"
#include "platform/graph/graph_asset.h"
#include "platform/reflect/process_registry.h"
#include "platform/render/image_decode.h"
#include "platform/render/sprite.h"

namespace Platform {

bool IsBinaryKind(AssetKind kind) {
    return kind == AssetKind::Text || kind == AssetKind::Audio || kind == AssetKind::Sprite ||
           kind == AssetKind::Graph;
}

DecodedAsset DecodeAsset(AssetKind kind, std::string name, std::string_view bytes,
                         std::string_view sourceName) {
    switch (kind) {
        case AssetKind::Text:
            return {std::make_unique<TextAsset>(std::move(name), std::string(bytes)), nullptr};
        case AssetKind::Audio: {
            auto data = std::as_bytes(std::span<const char>(bytes.data(), bytes.size()));
            return {AudioClip::LoadFromMemory(std::move(name), data), nullptr};
        }
        case AssetKind::Sprite: {
            std::string error;
            // `name` is passed without a move here because the sprite takes it afterwards.
            std::unique_ptr<Texture2D> texture = DecodeImage(name, bytes, &error);
            if (!texture) {
                throw std::runtime_error(
                    fmt::format("{}: not a PNG or JPEG picture: {}", sourceName, error));
            }
            // A picture of 64 by 32 pixels gives the rectangle 0, 0, 64, 32.
            Rect whole{0, 0, static_cast<float>(texture->width()),
                       static_cast<float>(texture->height())};
            auto sprite =
                std::make_unique<Sprite>(std::move(name), Ref<Texture2D>(texture.get()), whole);
            // The sprite holds only a Ref to the texture, so the texture is returned as backing;
            // moving its owner does not change its address.
            return {std::move(sprite), std::move(texture)};
        }
        case AssetKind::Graph:
            try {
                return {Graph::GraphAsset::Read(std::move(name), bytes, sourceName,
                                                Reflect::ProcessRegistry()),
                        nullptr};
            } catch (const std::runtime_error& error) {
                // The reader's message starts with the source, which the loader puts before
                // every decoding failure.
                std::string_view text = error.what();
                std::string prefix = std::string(sourceName) + ": ";
                // With the source "'a' (a.graph)", the message "'a' (a.graph): bad node" becomes
                // "bad node"; a message without the prefix passes unchanged.
                if (text.starts_with(prefix)) {
                    text.remove_prefix(prefix.size());
                }
                throw std::runtime_error(std::string(text));
            }
        default:
            // A logic_error, because reaching this means the caller passed a kind that
            // IsBinaryKind refuses, not that the file is bad.
            throw std::logic_error(fmt::format("{}: a {} asset is not decoded from bytes",
                                               sourceName, AssetKindName(kind)));
    }
}

}  // namespace Platform
