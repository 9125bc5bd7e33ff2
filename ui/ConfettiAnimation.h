#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace cubeshot {

/// The win screen's confetti: after one second, `confettiPartAmount` pieces, one per frame,
/// each spinning while it jumps out from the confetti object and destroying itself when it
/// lands. Destroying the component kills (completing) every piece's sequences.
class ConfettiAnimation final : public engine::ComponentOf<ConfettiAnimation> {
public:
    static constexpr float kStartDelay = 1.0f;
    static constexpr int kTweenCapacity = 225;
    static constexpr float kFlightDistance = 750.0f;
    static constexpr float kJumpHeight = 100.0f;
    static constexpr float kMinFlightTime = 2.0f;
    static constexpr float kMaxFlightTime = 5.0f;
    static constexpr float kSpinStep = 0.25f;

    /// Starts one burst.
    void PlayAnimation();

    void OnDestroy() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("confettiPartAmount", confettiPartAmount);
        v.Field("minImageSize", minImageSize);
        v.Field("maxImageSize", maxImageSize);
        v.Field("partTemplates", partTemplates);
        v.Field("colors", colors);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    std::int32_t confettiPartAmount = 0;
    /// Bounds of a piece's width and height in UI units (the upper one excluded).
    std::int32_t minImageSize = 0;
    std::int32_t maxImageSize = 0;
    /// Image templates of a piece (at least one).
    std::vector<engine::Ref<engine::Image>> partTemplates;
    /// Colours of the pieces (at least one).
    std::vector<engine::Color> colors;
    std::vector<engine::Sequence> sequencesRotate;
    std::vector<engine::Sequence> sequencesConfetti;

private:
    static engine::Routine Burst(engine::Ref<ConfettiAnimation> self);
    void CreatePiece();
    engine::Sequence SpinSequence(engine::Transform& piece);
};

}  // namespace cubeshot
