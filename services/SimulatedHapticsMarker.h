#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Image.h"

namespace cubeshot {

/// The simulated haptics' face in the window: a small dot in the top-left corner that lights up
/// with each impact and fades within `kFadeSeconds`. Builds its widgets before its first frame;
/// without simulated haptics in the world it never lights.
class SimulatedHapticsMarker : public engine::ComponentOf<SimulatedHapticsMarker> {
public:
    static constexpr float kFadeSeconds = 0.15f;
    /// Above the screens, below the ad panel.
    static constexpr int kSortingOrder = 9000;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

    void Fields(engine::FieldVisitor&) {}

    /// The dot it built.
    engine::Ref<engine::Image> dot;

private:
    void OnImpact(engine::Haptics::Impact impact);
};

}  // namespace cubeshot
