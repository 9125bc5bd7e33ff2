/*
 * Steps a world in a window, one displayed frame at a time. `RunWindowed` opens the window, builds
 * the game, adds the renderer and loads the scene, then hands the world to a `WindowHost`. There
 * `Handle` turns window events into calls on the world or into flags, and `RunFrame` acts on those
 * flags at fixed points: a quit before any step, a screenshot after the steps and before the swap.
 * The loop ends only through `End`, which sends pause and quit once.
 */
#include "app/game/WindowHost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include <fmt/format.h>

#include "app/bootstrap/AutoPlayer.h"
#include "app/bootstrap/GameBootstrap.h"
#include "app/bootstrap/ScreenKeys.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppEnvironment.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/Screen.h"
#include "engine/ui/PointerInput.h"
#include "persistence/LocalDb.h"
#include "tools/debug/DM.h"

namespace cubeshot {
namespace {

using SteadyClock = std::chrono::steady_clock;

/// Notes when the last fixed step of a frame ended. Added after the physics system, so its
/// `FixedStep` runs last: from the frame's start to here is the fixed-step (physics) time.
class FixedStepTimer final : public engine::WorldSystem {
public:
    void FixedStep(float) override { lastFixedEnd = SteadyClock::now(); }
    SteadyClock::time_point lastFixedEnd{};
};

double Milliseconds(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The text always fits the buffer: with a four-digit year it is 11 + 8 + 1 + 6 + 4 = 30 characters
// plus the terminator.
std::string TimestampedName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "screenshot-%Y%m%d-%H%M%S.png", &local);
    return text;
}

}  // namespace

// Seconds are counted from this call on a clock that never goes backwards, so they start near zero
// and stay non-negative. That keeps them apart from the negative "no frame yet" mark in
// `lastFrameStart_`.
WindowHost::Clock WindowHost::Clock::Real() {
    const auto origin = std::chrono::steady_clock::now();
    return {
        [origin] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count(); },
        [](double seconds) {
            if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }};
}

// Keeps references to the world, window and renderer, so all three must outlive the host, while
// the options are copied. The timer system is added only if the world has none, and the physics
// system must already be there for the timer to run after it. The screen takes the window's actual
// size, which may differ from the one in the options.
WindowHost::WindowHost(engine::World& world, engine::Window& window, engine::GlRenderer& renderer,
                       const WindowOptions& options, Clock clock)
    : world_(world),
      window_(window),
      renderer_(renderer),
      options_(options),
      clock_(std::move(clock)),
      overlay_(world) {
    engine::Screen& screen = engine::Screen::Of(world_);
    screen.SetSize(window_.width(), window_.height());
    const auto& inset = options_.safeArea;
    screen.SetSafeAreaInsets(inset[0], inset[1], inset[2], inset[3]);
    if (world_.GetSystem<FixedStepTimer>() == nullptr) world_.AddSystem<FixedStepTimer>();
    if (options_.autoplay > 0)
        bot_ = std::make_unique<AutoPlayer>(
            world_, AutoPlayer::Options{options_.autoplay, options_.botRewards}, stdout);
}

// Sends only changes, so a focus loss followed by a minimise pauses the world once.
void WindowHost::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    world_.SendApplicationPause(paused);
}

// Keeps one bit per held key, which needs the three finger keys to be consecutive in the enum.
// With 1 and 3 held the bits are 101 and three fingers are added; letting go of 3 leaves 001 and
// one finger. Other keys are ignored, so the caller can pass each key event on unfiltered.
void WindowHost::SetFingerKey(engine::WindowEvent::Key key, bool held) {
    using Key = engine::WindowEvent::Key;
    if (key != Key::ExtraFinger1 && key != Key::ExtraFinger2 && key != Key::ExtraFinger3) return;
    const int bit = 1 << (static_cast<int>(key) - static_cast<int>(Key::ExtraFinger1));
    heldFingerKeys_ = held ? (heldFingerKeys_ | bit) : (heldFingerKeys_ & ~bit);
    // The largest key held counts: holding 3 is three extra fingers.
    int extra = 0;
    for (int i = 0; i < 3; ++i)
        if ((heldFingerKeys_ & (1 << i)) != 0) extra = i + 1;
    engine::PointerInput::Of(world_).SetSimulatedTouches(extra);
}

// Can be called again without effect: the flag is set before anything is sent, and quit follows
// pause.
void WindowHost::End() {
    if (ended_) return;
    ended_ = true;
    // The pause is what writes the player's save; a window already paused has written it.
    SetPaused(true);
    world_.SendApplicationQuit();
}

// Quit and screenshot are only noted here. The remaining events of the same poll are therefore
// still delivered before the run ends.
void WindowHost::Handle(const engine::WindowEvent& event) {
    using Kind = engine::WindowEvent::Kind;
    using Key = engine::WindowEvent::Key;
    switch (event.kind) {
        case Kind::Quit:
            quitRequested_ = true;
            break;
        case Kind::FocusLost:
        case Kind::Minimized:
            SetPaused(true);
            break;
        case Kind::FocusGained:
            SetPaused(false);
            break;
        case Kind::Restored:
            break;  // focus comes back with its own event
        case Kind::Resized:
            engine::Screen::Of(world_).SetSize(event.width, event.height);
            break;
        case Kind::KeyDown:
            if (event.key == Key::Escape) quitRequested_ = true;
            if (event.key == Key::F3) overlay_.Toggle();
            if (event.key == Key::F12) screenshotRequested_ = true;
            if (event.key == Key::F1) DM::ToggleMenu(world_);
            if (event.key == Key::Backspace) DM::EraseText(world_);
            if (event.key == Key::Enter) ScreenKeys::PressMainButton();
            if (event.key == Key::R) ScreenKeys::PressRestart();
            SetFingerKey(event.key, true);
            break;
        case Kind::KeyUp:
            SetFingerKey(event.key, false);
            break;
        case Kind::Text:
            DM::TypeText(world_, event.text);
            break;
        case Kind::Pointer: {
            auto& input = engine::PointerInput::Of(world_);
            const auto& p = event.pointer;
            switch (p.phase) {
                case engine::PointerEvent::Phase::Press:
                    input.Press(p.pointerId, p.position);
                    break;
                case engine::PointerEvent::Phase::Move:
                    input.Move(p.pointerId, p.position);
                    break;
                case engine::PointerEvent::Phase::Release:
                    input.Release(p.pointerId, p.position);
                    break;
            }
            break;
        }
    }
}

// Defined here because the header only declares `AutoPlayer`, and destroying the `unique_ptr`
// needs the complete type.
WindowHost::~WindowHost() = default;

// True means "call again", not that a frame was shown: when no step is due it sleeps and returns
// true without counting a frame. Events are polled before that check, so input is handled on these
// calls too.
bool WindowHost::RunFrame() {
    if (ended_) return false;
    window_.PollEvents(events_);
    for (const engine::WindowEvent& event : events_) Handle(event);
    if (quitRequested_) {
        End();
        return false;
    }

    const double now = clock_.now();
    const int due = pacer_.StepsDue(now);
    // With three steps due, a lockstep run takes one, while a normal run takes all three and draws
    // only the third.
    const int steps = options_.lockstep ? std::min(due, 1) : due;
    if (steps == 0) {
        clock_.sleep(pacer_.WaitTime(now));
        return true;
    }
    auto* timer = world_.GetSystem<FixedStepTimer>();
    double physicsMs = 0.0;
    for (int i = 0; i < steps; ++i) {
        renderer_.SetDrawing(i + 1 == steps);
        const auto started = SteadyClock::now();
        // Preset to the start, so a world step that runs no fixed step adds zero instead of a
        // difference from an older time.
        if (timer != nullptr) timer->lastFixedEnd = started;
        // The bot gets a turn for each step rather than each displayed frame, so its pace follows
        // game time even when a slow frame catches up.
        if (bot_) bot_->Update();
        world_.Step(static_cast<float>(FramePacer::kStep));
        if (timer != nullptr) physicsMs += Milliseconds(started, timer->lastFixedEnd);
    }
    renderer_.SetDrawing(true);
    ++framesShown_;
    // Measures from the start of one shown frame to the start of the next: starts at 2.000 s and
    // 2.020 s give 20 ms. The first frame has no predecessor and reports 0.
    const double frameMs = lastFrameStart_ < 0.0 ? 0.0 : (now - lastFrameStart_) * 1000.0;
    lastFrameStart_ = now;
    overlay_.AddFrame(frameMs, physicsMs, renderer_.stats().drawCalls);

    bool finished = false;
    // The pixels are read before the swap, because the back buffer's content is undefined after
    // it. A failed write still ends the run, and `failed_` turns it into exit code 1.
    if (!options_.screenshot.empty() && framesShown_ == options_.screenshotAt) {
        if (!WriteScreenshot(options_.screenshot)) failed_ = true;
        finished = true;
    }
    if (screenshotRequested_) {
        // Cleared before saving, so several F12 presses in one poll give one picture. A failure
        // here is logged but leaves the exit code alone.
        screenshotRequested_ = false;
        SaveScreenshotToDataFolder();
    }
    window_.SwapBuffers();
    if (options_.frames > 0 && framesShown_ >= options_.frames) finished = true;
    // A screenshot asked for a later frame holds a finished bot's run until then (the result
    // screen it stopped on).
    const bool screenshotPending = !options_.screenshot.empty() && framesShown_ < options_.screenshotAt;
    // For a bot that is done at frame 200 with `screenshotAt` 300, the loop goes on to frame 300,
    // where the screenshot itself ends the run.
    if (bot_ && bot_->Done() && !screenshotPending) finished = true;
    if (finished) {
        End();
        return false;
    }
    return true;
}

int WindowHost::Run() {
    while (RunFrame()) {
    }
    return failed_ ? 1 : 0;
}

// An empty string from the encoder counts as failure, so no empty file is written. Both failures
// are logged here, and callers need only the result.
bool WindowHost::WriteScreenshot(const std::string& path) {
    int width = 0;
    int height = 0;
    const auto rgb = renderer_.ReadPixels(width, height);
    const std::string png = engine::EncodeRgbPng(rgb, width, height);
    if (png.empty()) {
        engine::Log::Error("Screenshot '" + path + "' could not be encoded.");
        return false;
    }
    if (auto written = engine::WriteFileAtomically(path, png); !written) {
        engine::Log::Error("Screenshot '" + path + "' could not be written: " + written.Error());
        return false;
    }
    engine::Log::Info(fmt::format("Screenshot {}x{} written to '{}'.", width, height, path));
    return true;
}

// Does nothing when the world has no `AppEnvironment`, since that is where the data folder comes
// from.
void WindowHost::SaveScreenshotToDataFolder() {
    auto* environment = world_.GetSystem<engine::AppEnvironment>();
    if (environment == nullptr) return;
    auto path = environment->GetDataFolder().PathOf(TimestampedName());
    if (!path) {
        engine::Log::Error("Screenshot not saved: " + path.Error());
        return;
    }
    (void)WriteScreenshot(path.Value().string());
}

int RunWindowed(const WindowOptions& options) {
    // The window is opened first and declared before `game`, so it is destroyed last: the host
    // goes, then the game, while the window still exists.
    auto window = engine::Window::Open({options.width, options.height, "cubeshot", true});
    if (!window) {
        engine::Log::Error(window.Error() +
                           " (without a display, set SDL_VIDEODRIVER=offscreen, or run with --headless)");
        return 1;
    }
    GameBootstrap game({options.seed, options.dataDir, options.contentDir, options.debugMenu, options.mobile,
                        options.network});
    // In the window an ad stays on screen until the player closes its panel.
    auto adSettings = game.Ads().Settings();
    adSettings.autoClose = false;
    game.Ads().SetSettings(adSettings);
    engine::World& world = game.World();
    auto& renderer = world.AddSystem<engine::GlRenderer>(world, engine::GlRenderer::Options{options.samples});
    if (auto ready = renderer.Init(); !ready) {
        engine::Log::Error("The renderer cannot start: " + ready.Error());
        return 1;
    }
    engine::Log::Info(window.Value()->contextDescription() + ": " + renderer.Description());

    // Set before the scene loads, so that anything reading the screen size during loading sees the
    // window's real size. The host's constructor sets it again.
    engine::Screen::Of(world).SetSize(window.Value()->width(), window.Value()->height());
    const std::string scene = options.scene.empty() ? GameBootstrap::kStartScene : options.scene;
    if (!game.LoadScene(scene)) return 1;

    WindowHost host(world, *window.Value(), renderer, options);
    return host.Run();
}

}  // namespace cubeshot
