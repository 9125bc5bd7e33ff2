#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/OwnedEvent.h"

namespace cubeshot {

/// The skin offer window: the skin's picture over turning rays, a take and a lose button.
/// Made from its template by SkinsController under the overlay, destroyed by it on either press.
class SkinWindow : public engine::ComponentOf<SkinWindow> {
public:
    static constexpr float kRaysHalfTurnSeconds = 7.0f;

    OwnedEvent<SkinWindow> TakeButtonClickedCallback;
    OwnedEvent<SkinWindow> LoseButtonClickedCallback;

    /// Shows `skinIcon`, wires the two buttons and starts the rays' endless turn (half a turn
    /// every 7 seconds, linear), which ends with the window.
    void Setup(const std::shared_ptr<engine::Texture2D>& skinIcon);

    void OnDestroy() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("icon", icon);
        v.Field("takeButton", takeButton);
        v.Field("loseButton", loseButton);
        v.Field("raysTransform", raysTransform);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Button> takeButton;
    engine::Ref<engine::Button> loseButton;
    engine::Ref<engine::Transform> raysTransform;

private:
    void GlowAnimation();
    void Unwire();

    /// The button subscriptions and the rays' turn of this instance; a copy starts with none.
    struct Wiring {
        engine::EventToken take{};
        engine::EventToken lose{};
        engine::Sequence glow;
        Wiring() = default;
        Wiring(const Wiring&) {}
        Wiring& operator=(const Wiring&) { return *this; }
    };
    Wiring wiring_;
};

}  // namespace cubeshot
