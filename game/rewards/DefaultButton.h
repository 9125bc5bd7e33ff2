#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "framework/OwnedEvent.h"

namespace cubeshot {

/// A result screen's button: its widget's click, raised as `ButtonClickedCallback`.
///
/// The widget is wired when the component starts (before its first frame), so a click can only
/// arrive from then on. Listeners of the event are not copied with the component.
class DefaultButton : public engine::ComponentOf<DefaultButton> {
public:
    OwnedEvent<DefaultButton> ButtonClickedCallback;

    void Start() override;
    void OnDestroy() override;

    void Fields(engine::FieldVisitor& v) { v.Field("button", button); }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    /// The clickable widget (configured).
    engine::Ref<engine::Button> button;

private:
    void OnClick();

    /// The widget subscription of this instance; a copy starts unwired.
    struct Wiring {
        engine::Ref<engine::Button> widget;
        engine::EventToken token{};
        Wiring() = default;
        Wiring(const Wiring&) {}
        Wiring& operator=(const Wiring&) { return *this; }
    };
    Wiring wiring_;
};

}  // namespace cubeshot
