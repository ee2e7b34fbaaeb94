#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The writer is compiled static into each test file that includes this header.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace TestSupport {

// A PNG picture of `width` x `height` pixels, every channel 200.
inline std::string PngOf(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 200);
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
        },
        &png, width, height, 4, pixels.data(), width * 4);
    return png;
}

}  // namespace TestSupport
