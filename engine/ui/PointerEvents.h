#pragma once

#include "engine/core/Math.h"

namespace engine {

/// One pointer event as the UI delivers it. Positions are screen pixels, origin bottom-left.
/// The mouse stands in for the first finger (pointer id 0).
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.0f};
    /// Movement since the previous drag event of this pointer (zero outside drags).
    Vector2 delta{0.0f};
    /// Where the pointer went down.
    Vector2 pressPosition{0.0f};
};

// Components implement these to receive the pointer when they (or an element below them in the
// hierarchy that does not take the event itself) are the topmost element that accepts it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

/// A press and release on the same element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

/// Every movement of a pressed pointer, delivered to the element it went down on.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

/// The press that a drag handler will follow: sent right after pointer-down, before any drag.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

/// The release of a pointer whose press began a drag, after pointer-up.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
