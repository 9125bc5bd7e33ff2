#pragma once

#include <cstdint>

#include "engine/content/Fields.h"

namespace cubeshot {

/// One physics layer, 0 to 31, as configured on the cube settings.
struct EngineLayer {
    std::int32_t layerIndex = 0;

    int LayerIndex() const { return layerIndex; }
    /// The mask with only this layer's bit set; the index is taken modulo 32 so that a value
    /// outside 0..31 that came in with content still yields one bit.
    std::uint32_t Mask() const { return 1u << (static_cast<std::uint32_t>(layerIndex) & 31u); }

    /// Accepts 1 to 31 only: layer 0 is possible as the initial value, never as a choice.
    void Set(int index) {
        if (index >= 1 && index < 32) layerIndex = index;
    }

    void Fields(engine::FieldVisitor& v) { v.Field("layerIndex", layerIndex); }
};

}  // namespace cubeshot
