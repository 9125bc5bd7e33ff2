#pragma once

#include "engine/content/Fields.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

/// An on/off switch: a click flips `isOn` while the toggle is interactable. `graphic` (a
/// check mark) is shown only while it is on. `onValueChanged` is raised with the new value on
/// every change made by a click or by `SetIsOn`, after the graphic follows.
class Toggle final : public ComponentOf<Toggle, Selectable> {
public:
    Ref<Graphic> graphic;
    WidgetEvent<Toggle, bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    /// Changes the value and the graphic without raising `onValueChanged`.
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& eventData) override;
    void Awake() override { ShowGraphic(); }

    void Fields(FieldVisitor& v) {
        SelectableFields(v);
        v.Field("isOn", isOn_);
        v.Field("graphic", graphic);
    }
    void RemapReferences(const CloneMap& map) override { RemapFieldReferences(*this, map); }

private:
    void ShowGraphic();

    bool isOn_ = true;
};

}  // namespace engine
