#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "ui/ConfettiAnimation.h"
#include "ui/ResultScreen.h"

namespace cubeshot {

/// The result of a won level: "LVL {0} complete" with the level just won (counted from 1) and
/// a confetti burst.
class WinScreen final : public engine::ComponentOf<WinScreen, ResultScreen> {
public:
    void Setup() override;

    void Fields(engine::FieldVisitor& v) {
        ResultScreen::Fields(v);
        v.Field("levelText", levelText);
        v.Field("confettiAnimation", confettiAnimation);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    engine::Ref<engine::Label> levelText;
    engine::Ref<ConfettiAnimation> confettiAnimation;
};

}  // namespace cubeshot
