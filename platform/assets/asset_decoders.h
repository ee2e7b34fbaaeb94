#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/catalog.h"
#include "platform/core/object.h"

namespace Platform {

// True for the kinds decoded straight from their bytes (text, audio, sprite, graph); the others are
// documents read by the DocumentReader.
bool IsBinaryKind(AssetKind kind);

// A decoded asset and what it refers to that its owner must keep as long (a sprite's texture).
struct DecodedAsset {
    std::unique_ptr<Object> asset;
    std::unique_ptr<Object> backing;
};

// Decodes a file of a binary kind into its asset, named `name`: a TextAsset, an AudioClip, or
// a Sprite covering a whole PNG or JPEG picture with its pivot at the centre, or a
// Graph::GraphAsset read against the process registry. Throws
// std::exception with a message naming `sourceName` when the bytes are not a valid asset of
// that kind.
DecodedAsset DecodeAsset(AssetKind kind, std::string name, std::string_view bytes,
                         std::string_view sourceName);

}  // namespace Platform
