/*
 * Uses one depth-first walk over the root canvases for layout, drawing and hit testing.
 * `ForEachElement` starts at each canvas from `RootCanvases`, and `Visit` descends, carrying down
 * the parent's rectangle, the group state and the world-to-screen matrix. An object is placed
 * before its visitor runs, and the visitor runs before the children are reached. Visitors must not
 * start another walk, because the ordered canvas list is a shared scratch vector that every walk
 * refills.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldLabel.h"

namespace engine {
namespace {

GroupState Combine(const GroupState& parent, const SceneObject& object) {
    GroupState state = parent;
    bool first = true;
    for (const auto& component : object.Components()) {
        auto* group = dynamic_cast<CanvasGroup*>(component.get());
        if (group == nullptr || group->IsDestroyed() || !group->Enabled()) continue;
        // Only the first enabled group may drop the inherited state; a reset by a later one would
        // also discard the groups before it on the same object.
        if (first && group->ignoreParentGroups) state = GroupState{};
        first = false;
        state.alpha *= group->alpha;
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    return state;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
    UiDrawQueue::Of(world).SetBuilder([this](UiDrawList& list) { Build(list); });
}

UiSystem& UiSystem::Of(World& world) {
    if (auto* system = world.GetSystem<UiSystem>()) return *system;
    return world.AddSystem<UiSystem>(world);
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // Removing first prevents duplicates and moves a canvas that is added again to the end, which
    // decides its place among equal sorting orders.
    RemoveCanvas(canvas);
    canvases_.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& ref) { return !ref.IsAlive() || ref.Get() == &canvas; });
}

const std::vector<Canvas*>& UiSystem::RootCanvases() {
    // Dead handles go first, so the loop below can use `Get` without a null check.
    std::erase_if(canvases_, [](const Ref<Canvas>& ref) { return !ref.IsAlive(); });
    ordered_.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* canvas = ref.Get();
        // The RectTransform is required here because `ForEachElement` dereferences it unchecked.
        if (canvas->IsActiveAndEnabled() && canvas->isRootCanvas() &&
            canvas->GetSceneObject().GetComponent<RectTransform>() != nullptr)
            ordered_.push_back(canvas);
    }
    // A stable insertion sort: a handful of canvases, and unlike std::stable_sort it takes no
    // buffer from the heap, so a frame with nothing new allocates nothing.
    for (std::size_t i = 1; i < ordered_.size(); ++i) {
        Canvas* canvas = ordered_[i];
        std::size_t j = i;
        // The strict comparison keeps equal orders as they were: A, B, C with orders 2, 0, 2
        // become B, A, C.
        for (; j > 0 && canvas->sortingOrder < ordered_[j - 1]->sortingOrder; --j)
            ordered_[j] = ordered_[j - 1];
        ordered_[j] = canvas;
    }
    return ordered_;
}

// One walk lays out and visits: each object's rectangle is placed from its parent's, which the
// walk carries down, so no element climbs its parents again.
template <class Fn>
void UiSystem::Visit(SceneObject& object, const VisitState& parent, Fn& fn) {
    // Leaves out the whole subtree, not just this object.
    if (!object.ActiveInHierarchy()) return;
    VisitState state{parent.worldToScreen, Combine(parent.group, object), Vector4{0.0f}, false};
    // Without a RectTransform the rectangle stays zero, and that is what the children are then
    // placed in.
    if (auto* rect = object.GetComponent<RectTransform>()) {
        state.rect = rect->ApplyInParent(parent.rect);
        state.hasRect = true;
    }
    fn(object, state);
    for (Transform* child : object.GetTransform().children()) Visit(child->GetSceneObject(), state, fn);
}

template <class Fn>
void UiSystem::ForEachElement(Fn fn) {
    // A nested canvas is not in this list; the walk of its root reaches it as an ordinary child.
    for (Canvas* canvas : RootCanvases()) {
        SceneObject& root = canvas->GetSceneObject();
        auto* rootRect = root.GetComponent<RectTransform>();
        VisitState state;
        state.rect = rootRect->ApplyAsRootCanvas(*canvas);
        state.hasRect = true;
        const float scale = canvas->scaleFactor();
        // Puts the root's local origin, its pivot, at the right pixel: a pivot of (0.5, 0.5), a
        // size of 800 by 600 and a scale of 2 give (800, 600), so local (-400, -300) lands on
        // pixel (0, 0).
        const Vector2 place = rootRect->pivot() * canvas->size() * scale;
        Matrix4 canvasToScreen = glm::translate(Matrix4{1.0f}, Vector3(place, 0.0f));
        canvasToScreen = glm::scale(canvasToScreen, Vector3(scale, scale, 1.0f));
        // Going through the root's local space cancels the root's own world placement.
        state.worldToScreen = canvasToScreen * root.GetTransform().worldToLocalMatrix();
        // Groups above the canvas count too; the walk then multiplies in the canvas's own.
        GroupState above;
        if (const Transform* parent = root.GetTransform().parent())
            above = GroupStateAt(parent->GetSceneObject());
        state.group = Combine(above, root);
        fn(root, state);
        for (Transform* child : root.GetTransform().children()) Visit(child->GetSceneObject(), state, fn);
    }
}

void UiSystem::Layout() {
    // The visitor is empty because the walk itself places the rectangles.
    ForEachElement([](SceneObject&, const VisitState&) {});
}

void UiSystem::AddWorldLabel(WorldLabel& label) {
    worldLabels_.Add(label);
}

void UiSystem::RemoveWorldLabel(WorldLabel& label) {
    worldLabels_.Remove(label);
}

void UiSystem::BuildWorldLabels(UiDrawList& list) {
    if (worldLabels_.items().empty()) return;
    const Camera* camera = RenderList::Of(world_).MainCamera();
    // Without a main camera the world labels are left out, but the canvases are still drawn.
    if (camera == nullptr) return;
    placedLabels_.clear();
    for (const Ref<WorldLabel>& ref : worldLabels_.items()) {
        WorldLabel* label = ref.Get();
        Vector3 screen{0.0f};
        if (label != nullptr && label->ScreenPoint(*camera, screen)) placedLabels_.push_back({label, screen});
    }
    // Stable: labels at one depth keep their order of entry instead of flickering between orders.
    std::stable_sort(placedLabels_.begin(), placedLabels_.end(),
                     [](const PlacedLabel& a, const PlacedLabel& b) { return a.screen.z > b.screen.z; });
    for (const PlacedLabel& placed : placedLabels_)
        placed.label->Populate(list, {placed.screen.x, placed.screen.y});
}

void UiSystem::Build(UiDrawList& list) {
    BuildWorldLabels(list);
    ForEachElement([&list](SceneObject& object, const VisitState& state) {
        // Only this object is skipped, not its children: a group below that ignores its parents
        // can be visible again.
        if (state.group.alpha <= 0.0f || !state.hasRect) return;
        Matrix4 toScreen{0.0f};
        bool placed = false;
        for (const auto& component : object.Components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (graphic == nullptr || graphic->IsDestroyed() || !graphic->Enabled()) continue;
            // Computed at the first enabled graphic and shared by the others, so objects that draw
            // nothing skip the matrix product.
            if (!placed) {
                toScreen = state.worldToScreen * object.GetTransform().localToWorldMatrix();
                placed = true;
            }
            const Color& tint = graphic->tint();
            UiMesh mesh(list, toScreen, Color(tint.r, tint.g, tint.b, tint.a * state.group.alpha),
                        state.rect);
            graphic->Populate(mesh);
        }
    });
}

SceneObject* UiSystem::Raycast(const Vector2& screenPixels) {
    SceneObject* top = nullptr;
    ForEachElement([&](SceneObject& object, const VisitState& state) {
        // Alpha is not looked at here, so a fully faded group still takes the pointer while it
        // blocks raycasts.
        if (!state.group.blocksRaycasts || !state.hasRect) return;
        for (const auto& component : object.Components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (graphic == nullptr || graphic->IsDestroyed() || !graphic->Enabled() ||
                !graphic->raycastTarget)
                continue;
            const Matrix4 toScreen = state.worldToScreen * object.GetTransform().localToWorldMatrix();
            // The pixel is brought into the object's local space, where the rectangle is
            // axis-aligned even if the object is rotated or scaled.
            const Vector4 local = glm::inverse(toScreen) * Vector4(screenPixels, 0.0f, 1.0f);
            if (graphic->ContainsLocalPoint({local.x, local.y}, state.rect)) {
                // Later objects are drawn over earlier ones, so each hit replaces the one before
                // and the walk has to run to its end.
                top = &object;
                break;
            }
        }
    });
    return top;
}

}  // namespace engine
