#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/texture2d.h"

namespace Platform {

// Decodes a PNG or JPEG image into an RGBA8 texture named `name`. Returns nullptr and sets
// `error` (when given) to the decoder's reason when the bytes are not a picture it reads.
std::unique_ptr<Texture2D> DecodeImage(std::string name, std::string_view bytes,
                                       std::string* error = nullptr);

}  // namespace Platform
