#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

/// The common part of buttons and toggles: whether they react, and the tint they give their
/// target graphic (their own graphic when none is set) for the normal, pressed and disabled
/// states. A selectable reacts while it is `interactable`, active and enabled and every canvas
/// group above it is interactable. It still takes the pointer when it does not react, so that
/// nothing under a disabled button is pressed instead.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
public:
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// True when a press would act now.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

    void OnEnable() override { RefreshTint(); }
    void OnDisable() override;
    /// Follows canvas groups that change under it.
    void LateUpdate() override { RefreshTint(); }

protected:
    Selectable() = default;
    Selectable(const Selectable& other);

    void SelectableFields(FieldVisitor& v) {
        v.Field("interactable", interactable_);
        v.Field("targetGraphic", targetGraphic);
        v.Field("normalColor", normalColor);
        v.Field("pressedColor", pressedColor);
        v.Field("disabledColor", disabledColor);
    }
    void RefreshTint();

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
