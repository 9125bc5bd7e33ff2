#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Math.h"

namespace cubeshot {

/// A cube's authored place, in world space.
struct TransformData {
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};

    void Fields(engine::FieldVisitor& v) {
        v.Field("position", position);
        v.Field("rotation", rotation);
    }
};

}  // namespace cubeshot
