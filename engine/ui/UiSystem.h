#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/RenderList.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

class Canvas;
class Graphic;
class WorldLabel;

/// Walks the enabled root canvases: lays out their rectangles, builds the frame's draw list
/// for the renderer (it installs itself as the `UiDrawQueue` builder) and finds the element
/// under a pointer. Draw order and hit order are one order: root canvases by sorting order
/// (equal orders as they were enabled), then depth first, each object before its children,
/// siblings in order. Inactive objects, disabled graphics and elements outside any canvas draw
/// nothing and take no pointer. The world labels draw first, under every canvas, farthest
/// from the main camera first; they take no pointer.
///
/// Reach it with `UiSystem::Of(world)`; a canvas adds it when first enabled. Main thread only.
class UiSystem final : public WorldSystem {
public:
    explicit UiSystem(World& world);
    static UiSystem& Of(World& world);

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddWorldLabel(WorldLabel& label);
    void RemoveWorldLabel(WorldLabel& label);

    /// Places every rectangle of the enabled canvases (screen-size changes, parents' sizes).
    void Layout();
    /// Lays out at the end of every frame, so that the next frame reads placed transforms
    /// whether or not a renderer builds the draw list.
    void EndOfFrame() override { Layout(); }
    /// Lays out, then adds the quads of every visible element to `list`.
    void Build(UiDrawList& list);
    /// Lays out, then returns the topmost element under `screenPixels` that accepts the
    /// pointer, or null.
    SceneObject* Raycast(const Vector2& screenPixels);

private:
    struct VisitState {
        Matrix4 worldToScreen;
        GroupState group;
        /// The object's rectangle in its own space (its parent's, while visiting the parent).
        Vector4 rect{0.0f};
        /// False for objects without a RectTransform: they group, but draw nothing.
        bool hasRect = false;
    };
    /// The enabled root canvases in drawing order.
    const std::vector<Canvas*>& RootCanvases();
    template <class Fn>
    void Visit(SceneObject& object, const VisitState& state, Fn& fn);
    template <class Fn>
    void ForEachElement(Fn fn);
    void BuildWorldLabels(UiDrawList& list);

    World& world_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> ordered_;  ///< scratch, reused every call
    RenderList::Roster<WorldLabel> worldLabels_;
    struct PlacedLabel {
        WorldLabel* label = nullptr;
        Vector3 screen{0.0f};
    };
    std::vector<PlacedLabel> placedLabels_;  ///< scratch, reused every build
};

}  // namespace engine
