#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Material.h"

namespace cubeshot {

/// Two colour channels are the same colour when they differ by less than this.
inline constexpr float kColorTolerance = 0.00001f;

inline bool SimilarFloat(float a, float b) {
    return (a > b ? a - b : b - a) < kColorTolerance;
}

/// Finds, for a pixel's 8-bit colour, the first material (in the order they were added) whose
/// red, green and blue match it within `kColorTolerance`, in constant time.
///
/// The tolerance is far below the 1/255 step between 8-bit channel values, so a material channel
/// matches at most one 8-bit value: a material is filed under that (red, green, blue) key, or
/// not at all when some channel lies between steps (then no pixel can match it). A lookup thus
/// gives exactly what a scan of every material in order would give.
class ColorMaterialIndex {
public:
    void Clear() { byKey_.clear(); }
    /// Files `material` unless an earlier one has its colour; null is ignored.
    void Add(const std::shared_ptr<engine::Material>& material);
    /// The material for the pixel colour (channels 0 to 255), or null.
    std::shared_ptr<engine::Material> Find(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
    std::size_t Size() const { return byKey_.size(); }

private:
    std::unordered_map<std::uint32_t, std::shared_ptr<engine::Material>> byKey_;
};

}  // namespace cubeshot
