#pragma once

#include "engine/core/Component.h"

namespace cubeshot {

/// The common base of the full screens; one is shown at a time (ScreensController). A screen
/// lives from the game-state change that shows it to the next one.
class BaseScreen : public engine::Component {
public:
    /// True once the controller has replaced the screen: it is hidden and destroyed at the end
    /// of the frame, and searches for the live screen skip it.
    bool IsClosing() const { return closing_ || IsDestroyed(); }
    void MarkClosing() { closing_ = true; }

protected:
    BaseScreen() = default;
    BaseScreen(const BaseScreen& other) : engine::Component(other) {}

private:
    bool closing_ = false;
};

}  // namespace cubeshot
