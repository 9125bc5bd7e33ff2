/*
 * Encodes RGB pixels as a PNG in memory: stb passes the encoded bytes to a callback that appends
 * them to the result string.
 */
#include "engine/render/PngEncoder.h"

#include <stb_image_write.h>

namespace engine {
namespace {

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

}  // namespace

std::string EncodeRgbPng(const std::vector<std::uint8_t>& rgb, int width, int height) {
    std::string out;
    // Rows are tightly packed, so 2 x 2 pixels need exactly 12 bytes.
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        return out;
    if (stbi_write_png_to_func(Append, &out, width, height, 3, rgb.data(), width * 3) == 0) out.clear();
    return out;
}

}  // namespace engine
