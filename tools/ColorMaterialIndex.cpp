/*
 * Packs a material's colour into an integer key and looks pixels up by the same key. Alpha takes
 * no part.
 */
#include "tools/ColorMaterialIndex.h"

#include <cmath>
#include <optional>

namespace cubeshot {
namespace {

// The 8-bit value whose float form (value / 255) `channel` matches, if any.
std::optional<std::uint32_t> ChannelKey(float channel) {
    if (!std::isfinite(channel)) return std::nullopt;
    const float scaled = std::round(channel * 255.0f);
    // Checked before the cast, because converting an out-of-range float to an unsigned integer is
    // undefined.
    if (scaled < 0.0f || scaled > 255.0f) return std::nullopt;
    const auto value = static_cast<std::uint32_t>(scaled);
    // A channel of 0.5 scales to 128, but 128/255 is about 0.502, so it gets no key.
    if (!SimilarFloat(channel, static_cast<float>(value) / 255.0f)) return std::nullopt;
    return value;
}

// Colour (1, 2, 3) gives 65536 + 512 + 3 = 66051.
std::uint32_t Key(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (r << 16) | (g << 8) | b;
}

}  // namespace

void ColorMaterialIndex::Add(const std::shared_ptr<engine::Material>& material) {
    if (!material) return;
    const engine::Color& c = material->color();
    const auto r = ChannelKey(c.r);
    const auto g = ChannelKey(c.g);
    const auto b = ChannelKey(c.b);
    if (!r || !g || !b) return;
    byKey_.try_emplace(Key(*r, *g, *b), material);
}

std::shared_ptr<engine::Material> ColorMaterialIndex::Find(std::uint8_t r, std::uint8_t g,
                                                           std::uint8_t b) const {
    const auto it = byKey_.find(Key(r, g, b));
    return it == byKey_.end() ? nullptr : it->second;
}

}  // namespace cubeshot
