#pragma once

#include "engine/core/Ref.h"

namespace engine {
class Label;
class SceneObject;
class World;
}  // namespace engine

namespace cubeshot {

/// The developer's frame-time readout in the window's top-left corner: frame, physics (the
/// fixed steps with their components) and draw calls, averaged over half a second so that it
/// can be read. Drawn by the UI layer on a canvas above every other; it survives scene changes.
class FrameTimeOverlay {
public:
    explicit FrameTimeOverlay(engine::World& world) : world_(world) {}

    bool shown() const { return shown_; }
    void Toggle();
    /// One displayed frame's figures.
    void AddFrame(double frameMs, double physicsMs, int drawCalls);

private:
    void Build();

    engine::World& world_;
    engine::Ref<engine::SceneObject> root_;
    engine::Ref<engine::Label> label_;
    bool shown_ = false;
    double frameMs_ = 0.0, physicsMs_ = 0.0;
    int samples_ = 0;
};

}  // namespace cubeshot
