#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "framework/ISingleComponent.h"

namespace cubeshot {

/// The parent of everything that lies above the level: the screens, booster buttons and windows.
/// Registers itself under OverlayController (mode Force) when created, so the newest wins.
class OverlayController final : public engine::ComponentOf<OverlayController>, public ISingleComponent {
public:
    void Awake() override;

    void Fields(engine::FieldVisitor&) {}
};

}  // namespace cubeshot
