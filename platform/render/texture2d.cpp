/*
 * Takes over the pixel buffer once the size and byte count agree.
 */
#include "platform/render/texture2d.h"

#include <stdexcept>
#include <utility>

namespace Platform {

Texture2D::Texture2D(std::string name, int width, int height, std::vector<uint8_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("Texture2D '" + name + "': the size must be positive");
    }
    // Widened to size_t before multiplying, so the product is not computed in int; 2 x 3 pixels
    // need 24 bytes.
    if (pixels_.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        throw std::invalid_argument("Texture2D '" + name +
                                    "': the pixels must be width x height x 4 bytes");
    }
    setName(std::move(name));
}

}  // namespace Platform
