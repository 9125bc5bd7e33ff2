#pragma once

#include "engine/content/Fields.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

/// A press and release on the button (see `PointerInput`) raises `onClick` while the button
/// is interactable.
class Button final : public ComponentOf<Button, Selectable> {
public:
    WidgetEvent<Button> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;

    void Fields(FieldVisitor& v) { SelectableFields(v); }
    void RemapReferences(const CloneMap& map) override { RemapFieldReferences(*this, map); }
};

}  // namespace engine
