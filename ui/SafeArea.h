#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace cubeshot {

/// Fits its own rectangle to the screen's safe area once, when it starts (later rotations or
/// size changes are not followed). On a screen of no size (headless hosts that never set one)
/// the fit is skipped and the rectangle stays as authored.
class SafeArea final : public engine::ComponentOf<SafeArea> {
public:
    void Start() override;

    void Fields(engine::FieldVisitor&) {}
};

}  // namespace cubeshot
