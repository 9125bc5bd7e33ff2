#pragma once

#include <array>
#include <cstdint>

namespace engine {

/// Physics layers are 0 to 31; a layer mask has bit n set for layer n.
inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// Which layers collide with which: 32 rows of 32 bits, all set at first.
///
/// Kept symmetric by its setter; `Collides` still checks both rows, so a pair collides only
/// when each layer accepts the other.
class LayerCollisionMatrix {
public:
    LayerCollisionMatrix() { rows_.fill(kAllLayers); }

    /// Out-of-range layers are ignored.
    void SetCollides(int a, int b, bool collide) {
        if (!Valid(a) || !Valid(b)) return;
        Set(a, b, collide);
        Set(b, a, collide);
    }
    bool Collides(int a, int b) const {
        if (!Valid(a) || !Valid(b)) return false;
        return ((rows_[Index(a)] >> b) & 1u) != 0 && ((rows_[Index(b)] >> a) & 1u) != 0;
    }
    /// The layers that `layer` collides with.
    std::uint32_t Row(int layer) const { return Valid(layer) ? rows_[Index(layer)] : 0u; }

private:
    static bool Valid(int layer) { return layer >= 0 && layer < kLayerCount; }
    static std::size_t Index(int layer) { return static_cast<std::size_t>(layer); }
    void Set(int row, int column, bool on) {
        const std::uint32_t bit = 1u << column;
        rows_[Index(row)] = on ? (rows_[Index(row)] | bit) : (rows_[Index(row)] & ~bit);
    }

    std::array<std::uint32_t, kLayerCount> rows_{};
};

}  // namespace engine
