/*
 * Checks the input size, decodes with stb_image and copies the pixels into a new texture. The
 * stb_image implementation is compiled here, so no other source file should define its
 * implementation macro.
 */
#include "platform/render/image_decode.h"

#include <climits>
#include <cstring>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace Platform {

std::unique_ptr<Texture2D> DecodeImage(std::string name, std::string_view bytes,
                                       std::string* error) {
    // The decoder takes its length as an int.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        if (error) {
            *error = bytes.empty() ? "no data" : "image too large";
        }
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 forces RGBA output whatever the file stores; channels receives the file's own
    // count.
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        if (error) {
            *error = stbi_failure_reason() ? stbi_failure_reason() : "unknown image format";
        }
        return nullptr;
    }
    // Widening width first keeps the product out of int: 2 by 3 pixels give 24 bytes.
    std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return std::make_unique<Texture2D>(std::move(name), width, height, std::move(rgba));
}

}  // namespace Platform
