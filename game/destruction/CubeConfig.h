#pragma once

#include "engine/core/Asset.h"
#include "game/destruction/EngineLayer.h"

namespace cubeshot {

/// Settings shared by every cube of a sculpture: the layers of intact and doomed cubes and the
/// range of the wobble shown when a cube survives a hit.
class CubeConfig : public engine::Asset {
public:
    EngineLayer activeLayer;
    EngineLayer fallLayer;
    /// Degrees about the view axis.
    float damagedZOffsetMin = 0.0f;
    float damagedZOffsetMax = 0.0f;

    int ActiveLayerIndex() const { return activeLayer.LayerIndex(); }
    int FallLayerIndex() const { return fallLayer.LayerIndex(); }
    float DamagedZOffsetMin() const { return damagedZOffsetMin; }
    float DamagedZOffsetMax() const { return damagedZOffsetMax; }

    void Fields(engine::FieldVisitor& v) {
        v.Field("activeLayer", activeLayer);
        v.Field("fallLayer", fallLayer);
        v.Field("damagedZOffsetMin", damagedZOffsetMin);
        v.Field("damagedZOffsetMax", damagedZOffsetMax);
    }
};

}  // namespace cubeshot
