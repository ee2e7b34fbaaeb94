#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace Platform {

// A picture held in memory: width x height pixels of RGBA8, row by row from the top. Immutable.
// Whoever loads a texture owns it; sprites refer to it through Ref<Texture2D>.
class Texture2D : public Object {
  public:
    // Throws std::invalid_argument when a size is not positive or `pixels` does not hold
    // exactly width x height x 4 bytes.
    Texture2D(std::string name, int width, int height, std::vector<uint8_t> pixels);
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int width() const { return width_; }    // pixels
    int height() const { return height_; }  // pixels
    // Four bytes (R, G, B, A) a pixel; lives as long as the texture.
    const std::vector<uint8_t>& pixels() const { return pixels_; }

  private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

}  // namespace Platform
