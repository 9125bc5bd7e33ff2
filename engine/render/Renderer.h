#pragma once

#include "engine/core/World.h"

namespace engine {

/// What the last drawn frame cost.
struct RenderStats {
    int drawCalls = 0;          ///< every draw call of the frame, UI included
    int uiBatches = 0;          ///< draw calls of the UI pass
    int instances = 0;          ///< mesh instances drawn (one per renderer and submesh)
    int uploadedInstances = 0;  ///< instances whose data went to the GPU this frame
    /// CPU time of the renderer's own work for the frame: choosing the camera and light, walking
    /// the render list, filling instance data, sorting, particles, building the UI list.
    double submitMilliseconds = 0.0;
    /// Time inside the GL calls of the frame, up to the hand-over of the picture. A software
    /// driver transforms vertices and waits for its previous frame there: the emulated GPU's work.
    double driverMilliseconds = 0.0;
};

/// Draws the world once per frame, in the world's render phase (after `LateUpdate`): the main
/// camera's view of the mesh renderers and particles, then the UI of `UiDrawQueue`. Exactly one
/// renderer is installed per world by the host: the `NullRenderer` headless, the OpenGL one
/// under a window. Reach it with `Renderer::Of(world)` (null when the host installed none).
class Renderer : public WorldSystem {
public:
    static Renderer* Of(World& world) { return world.GetSystem<Renderer>(); }

    const RenderStats& stats() const { return stats_; }
    /// Frames drawn so far.
    long long frameCount() const { return frames_; }

    /// False skips drawing in the render phase: a host that steps the simulation several times
    /// in one displayed frame draws only the last step.
    bool drawing() const { return drawing_; }
    void SetDrawing(bool drawing) { drawing_ = drawing; }

protected:
    RenderStats stats_;
    long long frames_ = 0;
    bool drawing_ = true;
};

/// Draws nothing: the headless default. It still counts frames, so hosts and tests can tell a
/// render phase ran.
class NullRenderer final : public Renderer {
public:
    void Render() override {
        if (!drawing()) return;
        stats_ = {};
        ++frames_;
    }
};

}  // namespace engine
