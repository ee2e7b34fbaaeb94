#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/catalog.h"
#include "platform/core/object.h"

namespace Platform {

// True for the kinds decoded straight from their bytes (text, audio, sprite); the others are
// documents read by the DocumentReader.
bool IsBinaryKind(AssetKind kind);

// Decodes a file of a binary kind into its asset, named `name`. Throws std::exception with a
// message naming `sourceName` when the bytes are not a valid asset of that kind.
std::unique_ptr<Object> DecodeAsset(AssetKind kind, std::string name, std::string_view bytes,
                                    std::string_view sourceName);

}  // namespace Platform
