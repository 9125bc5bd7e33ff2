#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace cubeshot {

/// An endless gentle pulse of its object's scale (to `scale` and back, `seconds` each way),
/// from its first frame to its destruction: "tap to play", badges that ask for a look.
class PulseAnimation final : public engine::ComponentOf<PulseAnimation> {
public:
    void Start() override;
    void OnDestroy() override { pulse_.Kill(false); }

    void Fields(engine::FieldVisitor& v) {
        v.Field("scale", scale);
        v.Field("seconds", seconds);
    }

    float scale = 1.08f;
    float seconds = 0.6f;

private:
    engine::Sequence pulse_;
};

}  // namespace cubeshot
