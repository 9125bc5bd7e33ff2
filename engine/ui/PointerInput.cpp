/*
 * Turns pointer reports into handler calls on scene objects. `Press` raycasts and stores the
 * objects it found as Refs in `pointers_`; `Move` and `Release` look the pointer up by id and
 * deliver to those stored objects, wherever the pointer is now. `Release` raycasts again only to
 * decide on a click. The list is changed before handlers run, since they may call back into this
 * class.
 */
#include "engine/ui/PointerInput.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRaycast.h"

namespace engine {
namespace {

bool Handles(const Component& component) {
    return component.IsActiveAndEnabled();
}

/// The first object from `start` up through its parents with an enabled component that
/// implements H.
template <class H>
SceneObject* FindHandler(SceneObject* start) {
    // A null `start` skips the loop. An object whose matching component is disabled is passed
    // over, so a parent can take the event.
    for (Transform* t = start != nullptr ? &start->GetTransform() : nullptr; t != nullptr; t = t->parent()) {
        SceneObject& object = t->GetSceneObject();
        for (const auto& component : object.Components())
            if (!component->IsDestroyed() && Handles(*component) &&
                dynamic_cast<H*>(component.get()) != nullptr)
                return &object;
    }
    return nullptr;
}

/// Calls `call` on every enabled H of the object, each re-taken before its call, since an
/// earlier handler may have destroyed or disabled the next.
template <class H, class Call>
void Send(const Ref<SceneObject>& target, Call call) {
    SceneObject* object = target.Get();
    if (object == nullptr) return;
    // Handlers are collected as Refs first, because a call may add or remove components and so
    // disturb a loop over `Components()`.
    std::vector<Ref<Component>> handlers;
    for (const auto& component : object->Components())
        if (!component->IsDestroyed() && dynamic_cast<H*>(component.get()) != nullptr)
            handlers.emplace_back(component.get());
    for (const Ref<Component>& handler : handlers) {
        Component* component = handler.Get();
        if (component == nullptr || !Handles(*component)) continue;
        call(*dynamic_cast<H*>(component));
    }
}

}  // namespace

PointerInput& PointerInput::Of(World& world) {
    if (auto* input = world.GetSystem<PointerInput>()) return *input;
    return world.AddSystem<PointerInput>(world);
}

PointerInput::Pointer* PointerInput::Find(int pointerId) {
    for (Pointer& pointer : pointers_)
        if (pointer.data.pointerId == pointerId) return &pointer;
    return nullptr;
}

const PointerInput::Pointer* PointerInput::Find(int pointerId) const {
    return const_cast<PointerInput*>(this)->Find(pointerId);
}

void PointerInput::Press(int pointerId, Vector2 screenPixels) {
    if (Find(pointerId) != nullptr) return;
    Pointer pointer;
    pointer.data.pointerId = pointerId;
    pointer.data.position = screenPixels;
    pointer.data.pressPosition = screenPixels;
    pointer.lastDragPosition = screenPixels;

    SceneObject* hit = RaycastUi(world_, screenPixels);
    SceneObject* down = FindHandler<IPointerDownHandler>(hit);
    SceneObject* click = FindHandler<IPointerClickHandler>(hit);
    // The press belongs to the down handler; a click handler alone takes it when there is none.
    pointer.pressTarget = Ref<SceneObject>(down != nullptr ? down : click);
    // Kept apart from the press target: with a down handler on a child and a click handler on its
    // parent, the child gets the press and the parent the click.
    pointer.clickTarget = Ref<SceneObject>(click);
    pointer.dragTarget = Ref<SceneObject>(FindHandler<IDragHandler>(hit));
    // Stored before the calls below, so a handler already sees this pointer in `IsPressed` and
    // `touchCount`.
    pointers_.push_back(pointer);

    const PointerEventData data = pointer.data;
    Send<IPointerDownHandler>(pointer.pressTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    Send<IBeginDragHandler>(pointer.dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
}

void PointerInput::Move(int pointerId, Vector2 screenPixels) {
    Pointer* pointer = Find(pointerId);
    if (pointer == nullptr) return;
    pointer->data.position = screenPixels;
    if (screenPixels == pointer->lastDragPosition) return;
    PointerEventData data = pointer->data;
    // A press at (100, 50) followed by moves to (103, 50) and (103, 54) gives deltas (3, 0) and
    // (0, 4).
    data.delta = screenPixels - pointer->lastDragPosition;
    pointer->lastDragPosition = screenPixels;
    const Ref<SceneObject> target = pointer->dragTarget;
    // `pointer` may dangle once a handler presses or releases another pointer.
    Send<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(data); });
}

void PointerInput::Release(int pointerId, Vector2 screenPixels) {
    const auto it = std::find_if(pointers_.begin(), pointers_.end(),
                                 [&](const Pointer& p) { return p.data.pointerId == pointerId; });
    if (it == pointers_.end()) return;
    // The copy outlives the erase, and erasing first lets a handler press the same id again.
    Pointer pointer = *it;
    pointers_.erase(it);
    pointer.data.position = screenPixels;
    Lift(pointer, true);
}

void PointerInput::CancelAll() {
    std::vector<Pointer> lifted;
    // Swapping empties the list at once, so presses made by handlers land in a fresh list and stay
    // down.
    lifted.swap(pointers_);
    for (const Pointer& pointer : lifted) Lift(pointer, false);
}

void PointerInput::Lift(Pointer pointer, bool mayClick) {
    const PointerEventData data = pointer.data;
    // Decided before `OnPointerUp`, whose handler may hide or move what the raycast would hit. The
    // `IsAlive` test also keeps a missing click target from matching a release over nothing, where
    // both sides would be null.
    bool overClickTarget = false;
    if (mayClick && pointer.clickTarget.IsAlive())
        overClickTarget =
            FindHandler<IPointerClickHandler>(RaycastUi(world_, data.position)) == pointer.clickTarget.Get();
    Send<IPointerUpHandler>(pointer.pressTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (overClickTarget)
        Send<IPointerClickHandler>(pointer.clickTarget,
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    Send<IEndDragHandler>(pointer.dragTarget, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

int PointerInput::touchCount() const {
    return static_cast<int>(pointers_.size()) + simulatedTouches_;
}

void PointerInput::SetSimulatedTouches(int count) {
    // These raise `touchCount` alone; they send no events, and `IsPressed` does not know them.
    simulatedTouches_ = std::max(count, 0);
}

bool PointerInput::IsPressed(int pointerId) const {
    return Find(pointerId) != nullptr;
}

}  // namespace engine
