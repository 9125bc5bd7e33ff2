#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

/// The one pointer stream of the UI: window hosts (mouse and touch), headless hosts, tests and
/// the bot all report pointers through `Press`, `Move` and `Release`, in screen pixels with the
/// origin at the bottom-left; the mouse is pointer 0.
///
/// A press goes to the topmost element under it that accepts the pointer (see `RaycastUi`):
/// from that element up through its parents, the first object with an enabled pointer-down
/// handler gets `OnPointerDown`; the first with a drag handler gets `OnBeginDrag` and then,
/// for every `Move` that changes the position, `OnDrag` with the movement since the previous
/// drag event in pixels, even when the pointer has left it. There is no drag threshold: the
/// crosshair follows the first pixel of movement, and the sum of the deltas is the pointer's
/// whole movement. A release sends `OnPointerUp` to
/// the press's object, `OnPointerClick` when the release lies over the element whose click
/// handler took the press, then `OnEndDrag`. An element under a button never sees a pointer
/// the button took. Events are delivered at once, on the calling (main) thread.
///
/// A press of a pointer that is already down, and moves or releases of one that is not, are
/// ignored. Handlers may destroy or deactivate objects: each call re-takes its target.
///
/// Reach it with `PointerInput::Of(world)`; it is created on first use.
class PointerInput final : public WorldSystem {
public:
    explicit PointerInput(World& world) : world_(world) {}

    static PointerInput& Of(World& world);

    void Press(int pointerId, Vector2 screenPixels);
    void Move(int pointerId, Vector2 screenPixels);
    void Release(int pointerId, Vector2 screenPixels);
    /// Lifts every pressed pointer where it last was, with pointer-up and drag-end but no
    /// click: for hosts that lose the pointer (focus loss, pause), so that nothing stays held.
    void CancelAll();

    /// Pointers now down, plus the simulated ones.
    int touchCount() const;
    /// Extra fingers that hosts simulate with keys (for multi-finger gestures on the desktop);
    /// negative counts as 0.
    void SetSimulatedTouches(int count);
    /// True while `pointerId` is down.
    bool IsPressed(int pointerId) const;

private:
    struct Pointer {
        PointerEventData data;
        Vector2 lastDragPosition{0.0f};
        Ref<SceneObject> pressTarget;  ///< took pointer-down (or the click handler's object)
        Ref<SceneObject> clickTarget;
        Ref<SceneObject> dragTarget;
    };

    void Lift(Pointer pointer, bool mayClick);
    Pointer* Find(int pointerId);
    const Pointer* Find(int pointerId) const;

    World& world_;
    std::vector<Pointer> pointers_;
    int simulatedTouches_ = 0;
};

}  // namespace engine
