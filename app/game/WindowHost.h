#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game/FramePacer.h"
#include "app/game/FrameTimeOverlay.h"
#include "engine/platform/PingFacility.h"
#include "engine/platform/Window.h"

namespace engine {
class GlRenderer;
class World;
}  // namespace engine

namespace cubeshot {

class AutoPlayer;

struct WindowOptions {
    std::uint32_t seed = 1;
    std::string dataDir;
    std::string contentDir;
    int width = 540;
    int height = 960;
    /// The scene to load instead of the start scene.
    std::string scene;
    /// Displayed frames after which the run ends; 0: until the window is closed.
    int frames = 0;
    /// A PNG of frame `screenshotAt` (counted from 1) is written here, and the run ends.
    std::string screenshot;
    int screenshotAt = 1;
    /// One step per displayed frame (dropping catch-up steps), so that frame N always shows
    /// N / 60 s of game time: screenshot runs give the same picture on a slow machine.
    bool lockstep = false;
    /// Pixels hidden at the left, top, right and bottom (a simulated notch).
    std::array<float, 4> safeArea{0.0f, 0.0f, 0.0f, 0.0f};
    int samples = 4;
    /// Makes the developer menu available: F1 opens and closes it, typed text goes to its fields.
    bool debugMenu = false;
    /// Levels for the bot to play in the window (0: the player plays), and its reward choice.
    int autoplay = 0;
    bool botRewards = false;
    /// The platform reports itself as mobile (analytics events reach the simulated SDK).
    bool mobile = false;
    /// The ping facility's behaviour: simulated unless `Real` is asked for.
    engine::NetworkMode network = engine::NetworkMode::Online;
};

/// Runs the game in a window: the shared bootstrap, the OpenGL renderer, the scene, then the
/// loop until the window closes (or `frames` / the screenshot end it). Returns the exit code.
int RunWindowed(const WindowOptions& options);

/// The window's main loop, one displayed frame per `RunFrame`:
///   1. window events: pointer presses, moves and releases go to the UI's pointer input; focus
///      loss and minimising send the application pause (true) once, regaining focus sends false;
///      closing the window or Esc sends pause (unless paused already) and then quit; F3 toggles
///      the frame-time overlay (`FrameTimeOverlay`), F12 saves a screenshot into the data folder;
///      holding 1, 2 or 3 adds that many simulated fingers to the touch count (multi-finger
///      gestures on the desktop); F1, Backspace and typed text go to the debug menu (which
///      ignores them unless it is available); Enter (or Space) presses the screen's main
///      button and R restarts the level (`ScreenKeys`);
///   2. the bot's turn, when it plays (`AutoPlayer`);
///   3. the fixed steps of 1/60 s that are due (`FramePacer`); only the last one draws;
///   4. the screenshot of `screenshotAt`, then the swap.
/// When no step is due it sleeps instead, which caps the loop at 60 frames a second.
class WindowHost {
public:
    struct Clock {
        /// Seconds, any origin.
        std::function<double()> now;
        std::function<void(double seconds)> sleep;
        static Clock Real();
    };

    WindowHost(engine::World& world, engine::Window& window, engine::GlRenderer& renderer,
               const WindowOptions& options, Clock clock = Clock::Real());
    ~WindowHost();

    /// False once the run has ended (pause and quit sent).
    bool RunFrame();
    /// Runs frames until the end; the exit code (1 when a requested screenshot failed).
    int Run();

    int framesShown() const { return framesShown_; }
    bool paused() const { return paused_; }
    bool overlayShown() const { return overlay_.shown(); }

private:
    void Handle(const engine::WindowEvent& event);
    void SetPaused(bool paused);
    void SetFingerKey(engine::WindowEvent::Key key, bool held);
    void End();
    bool WriteScreenshot(const std::string& path);
    void SaveScreenshotToDataFolder();

    engine::World& world_;
    engine::Window& window_;
    engine::GlRenderer& renderer_;
    WindowOptions options_;
    Clock clock_;
    FramePacer pacer_;
    std::vector<engine::WindowEvent> events_;
    int framesShown_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool ended_ = false;
    bool failed_ = false;
    FrameTimeOverlay overlay_;
    bool screenshotRequested_ = false;
    int heldFingerKeys_ = 0;  ///< bit i: the key of i + 1 extra fingers is held
    double lastFrameStart_ = -1.0;
    std::unique_ptr<AutoPlayer> bot_;
};

}  // namespace cubeshot
