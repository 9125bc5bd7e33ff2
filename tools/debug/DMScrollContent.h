#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace cubeshot {

/// Makes the debug menu's list scroll: a vertical drag anywhere on an entry moves the list
/// (the object it sits on, whose children are the entries) up and down, from its authored place
/// to where its lowest entry's bottom meets its own bottom edge. Needs a RectTransform.
class DMScrollContent : public engine::ComponentOf<DMScrollContent>, public engine::IDragHandler {
public:
    void OnDrag(const engine::PointerEventData& eventData) override;
    void Awake() override;

    /// How far the list is scrolled, in canvas units (0: at the top).
    float scroll() const { return scroll_; }
    /// Scrolls by `units` (positive moves the list up), kept within the list's extent.
    void ScrollBy(float units);

    void Fields(engine::FieldVisitor&) {}

private:
    /// How far the entries reach below the top edge, in canvas units.
    float Extent() const;

    float scroll_ = 0.0f;
    float authoredY_ = 0.0f;
};

}  // namespace cubeshot
