/*
 * Drives WindowHost with an offscreen window, queued SDL events and a fake clock, and tests
 * FramePacer on its own with plain numbers. A host test pushes events, runs a frame so that the
 * host handles them, and then reads the effect from the world, the renderer, a saved picture or
 * the recorded application calls. The fixture opens the window before the renderer is initialised
 * and empties SDL's queue before a host exists. The pacer tests feed in clock readings and compare
 * the steps and waiting times that come back.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/game/FramePacer.h"
#include "app/game/WindowHost.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppEnvironment.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Screen.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerInput.h"

namespace {

using cubeshot::FramePacer;
using cubeshot::WindowHost;

// The recorder is created by the world without arguments, so it finds the running test's list
// through this pointer. It is set from SetUp to TearDown only, and a recorder must not be called
// outside that span.
std::vector<std::string>* gCalls = nullptr;

/// Writes down the application calls it gets, in order.
class AppCallRecorder final : public engine::ComponentOf<AppCallRecorder> {
public:
    void OnApplicationPause(bool paused) override { gCalls->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { gCalls->push_back("quit"); }
};

/// An offscreen 90×160 window driven frame by frame on a fake clock that moves 1/60 s a call.
class WindowHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the window opens, because SDL picks its video driver when video
        // starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        gCalls = &calls;
        auto opened = engine::Window::Open({90, 160, "test", false});
        ASSERT_TRUE(opened) << opened.Error();
        window = std::move(opened.Value());
        // The world owns the renderer; the fixture and the host only borrow it. Init follows the
        // opening of the window because it needs a GL context.
        renderer = &world.AddSystem<engine::GlRenderer>(world, engine::GlRenderer::Options{});
        ASSERT_TRUE(renderer->Init());
        world.CreateObject("Recorder")->AddComponent<AppCallRecorder>();
        // Pumping first moves the driver's pending events into the queue, so the flush catches
        // them too. A leftover focus event could otherwise add a pause to the recorded calls.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever the driver sent on opening
    }
    // The list is about to be destroyed with the fixture, so the global must not keep pointing at
    // it.
    void TearDown() override { gCalls = nullptr; }

    // Builds a host on the fixture's window, world and renderer, which have to outlive it. Reading
    // the clock advances it by one step and waiting does nothing, so a run takes no real waiting
    // time. The lambda shares ownership of the counter, which therefore lives on after this method
    // returns.
    std::unique_ptr<WindowHost> MakeHost(cubeshot::WindowOptions options = {}) {
        auto now = std::make_shared<double>(0.0);
        WindowHost::Clock clock{[now] { return *now += FramePacer::kStep; }, [](double) {}};
        return std::make_unique<WindowHost>(world, *window, *renderer, options, clock);
    }

    void PushWindowEvent(SDL_WindowEventID id) {
        // Zeroed first, so the fields a test does not set have a known value; the other helpers do
        // the same.
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window->id();
        event.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&event);
    }
    // A press by default; pass SDL_KEYUP to let the key go again.
    void PushKey(SDL_Keycode key, Uint32 type = SDL_KEYDOWN) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = window->id();
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
    // Takes positions as fractions of the window, as SDL reports touches: (0.5, 0.25) in the
    // 90×160 window is the point (45, 40). The touch id is the one SDL gives to touches made from
    // the mouse.
    void PushFinger(Uint32 type, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = SDL_MOUSE_TOUCHID;
        event.tfinger.fingerId = 0;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }
    void PushQuit() {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }

    engine::LogCapture log;
    // Declared before the world, so the list is still there while the world is torn down.
    std::vector<std::string> calls;
    std::unique_ptr<engine::Window> window;  // outlives the world, whose renderer needs the context
    engine::World world;
    engine::GlRenderer* renderer = nullptr;
};

TEST_F(WindowHostTest, FocusAndMinimiseSendPauseOnceAndCloseSendsPauseThenQuit) {
    auto host = MakeHost();
    ASSERT_TRUE(host->RunFrame());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // already paused: nothing more
    ASSERT_TRUE(host->RunFrame());
    EXPECT_EQ(calls, (std::vector<std::string>{"pause"}));
    // Two events again but a single resume, just as the two before them gave a single pause.
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(host->RunFrame());
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume"}));

    // The application is active again here, so closing has to pause it before it quits.
    PushQuit();
    EXPECT_FALSE(host->RunFrame());
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "pause", "quit"}));
    EXPECT_FALSE(host->RunFrame());  // ended: nothing is sent twice
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(WindowHostTest, EscapeWhilePausedSendsOnlyTheQuit) {
    auto host = MakeHost();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(host->RunFrame());
    // Escape ends the run like a close request. The pause was already sent for the lost focus and
    // is not repeated.
    PushKey(SDLK_ESCAPE);
    EXPECT_FALSE(host->RunFrame());
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "quit"}));
}

TEST_F(WindowHostTest, FramesEndTheRunWithPauseAndQuit) {
    cubeshot::WindowOptions options;
    options.frames = 4;
    auto host = MakeHost(options);
    EXPECT_EQ(host->Run(), 0);
    // The three counters agree because the fake clock makes one step due per frame; a frame with
    // two steps would push the world's count past 4.
    EXPECT_EQ(host->framesShown(), 4);
    EXPECT_EQ(renderer->frameCount(), 4);
    EXPECT_EQ(world.GetTime().frameCount(), 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "quit"}));
}

TEST_F(WindowHostTest, TheScreenshotIsAPngOfTheWindowsSizeAndEndsTheRun) {
    testing_support::TempFolder folder;
    cubeshot::WindowOptions options;
    options.screenshot = (folder / "shot.png").string();
    // No frame limit is set, so the count of 3 below shows that taking the picture is what ends
    // the run.
    options.screenshotAt = 3;
    auto host = MakeHost(options);
    EXPECT_EQ(host->Run(), 0);
    EXPECT_EQ(host->framesShown(), 3);
    auto picture = engine::LoadPictureFile(options.screenshot, engine::kContentPictureLimits);
    ASSERT_TRUE(picture) << picture.Error();
    EXPECT_EQ(picture.Value()->width(), 90);
    EXPECT_EQ(picture.Value()->height(), 160);
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "quit"}));
}

TEST_F(WindowHostTest, LockstepShowsOneStepPerFrameWhateverTheClock) {
    cubeshot::WindowOptions options;
    options.frames = 5;
    options.lockstep = true;
    // MakeHost's clock moves exactly one step a reading, which would not tell lockstep from normal
    // pacing, so this test brings its own.
    auto now = std::make_shared<double>(0.0);
    // A slow display: 1/20 s a frame, three steps due each time.
    WindowHost host(world, *window, *renderer, options, {[now] { return *now += 0.05; }, [](double) {}});
    EXPECT_EQ(host.Run(), 0);
    EXPECT_EQ(world.GetTime().frameCount(), 5);
    // Five steps of 1/60 s make about 0.083 s of world time, however far the clock has moved. The
    // tolerance absorbs the rounding of summed floats.
    EXPECT_NEAR(world.GetTime().time(), 5.0f / 60.0f, 1e-4f);
}

TEST_F(WindowHostTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    cubeshot::WindowOptions options;
    options.screenshot = "/nonexistent-folder/shot.png";
    auto host = MakeHost(options);
    // The failure shows in the exit code as well as in the log, where it appears exactly once.
    EXPECT_EQ(host->Run(), 1);
    ASSERT_EQ(log.Messages(engine::LogLevel::Error).size(), 1u);
}

TEST_F(WindowHostTest, TheMouseAsATouchReachesThePointerInput) {
    auto host = MakeHost();
    auto& input = engine::PointerInput::Of(world);
    PushFinger(SDL_FINGERDOWN, 0.5f, 0.25f);
    ASSERT_TRUE(host->RunFrame());
    EXPECT_TRUE(input.IsPressed(0));
    EXPECT_EQ(input.touchCount(), 1);
    // Both events are handled in the same frame, so the touch moves and ends before the input is
    // read again.
    PushFinger(SDL_FINGERMOTION, 0.6f, 0.3f);
    PushFinger(SDL_FINGERUP, 0.6f, 0.3f);
    ASSERT_TRUE(host->RunFrame());
    EXPECT_FALSE(input.IsPressed(0));
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(WindowHostTest, HeldDigitKeysAddSimulatedFingers) {
    auto host = MakeHost();
    auto& input = engine::PointerInput::Of(world);
    PushFinger(SDL_FINGERDOWN, 0.5f, 0.5f);
    // A held digit adds that many fingers: one from the mouse and three from the key make four.
    PushKey(SDLK_3);
    ASSERT_TRUE(host->RunFrame());
    EXPECT_EQ(input.touchCount(), 4);  // the four-finger gesture from a mouse and a key
    // The 1 goes down before the 3 comes up, within one frame. Releasing the 3 must not cancel the
    // newer key, which leaves the mouse and one finger.
    PushKey(SDLK_1);
    PushKey(SDLK_3, SDL_KEYUP);
    ASSERT_TRUE(host->RunFrame());
    EXPECT_EQ(input.touchCount(), 2);
    PushKey(SDLK_1, SDL_KEYUP);
    ASSERT_TRUE(host->RunFrame());
    EXPECT_EQ(input.touchCount(), 1);
}

TEST_F(WindowHostTest, F12SavesAScreenshotIntoTheDataFolder) {
    testing_support::TempFolder folder;
    // The options name no folder, so the host can only find it through this system of the world.
    world.AddSystem<engine::AppEnvironment>(engine::DataFolder(folder.Path()));
    auto host = MakeHost();
    PushKey(SDLK_F12);
    ASSERT_TRUE(host->RunFrame());
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 tests for the prefix. Other files in the data folder are passed
        // over and do not count as pictures.
        if (name.rfind("screenshot-", 0) != 0 || entry.path().extension() != ".png") continue;
        ++pictures;
        auto picture = engine::LoadPictureFile(entry.path().string(), engine::kContentPictureLimits);
        ASSERT_TRUE(picture) << picture.Error();
        EXPECT_EQ(picture.Value()->width(), 90);
    }
    EXPECT_EQ(pictures, 1);
}

TEST_F(WindowHostTest, F3ShowsTheFrameTimesAndHidesThemAgain) {
    auto host = MakeHost();
    PushKey(SDLK_F3);
    // The key is pushed once, so the overlay also has to stay on through the frames after the one
    // that showed it.
    for (int i = 0; i < 31; ++i) ASSERT_TRUE(host->RunFrame());
    EXPECT_TRUE(host->overlayShown());
    // The fixture's world holds only the recorder, so a label found here comes from the host.
    const auto* label = world.FindObjectOfType<engine::Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->text().find("frame "), std::string::npos) << label->text();
    EXPECT_NE(label->text().find("draw calls "), std::string::npos) << label->text();
    PushKey(SDLK_F3);
    ASSERT_TRUE(host->RunFrame());
    EXPECT_FALSE(host->overlayShown());
    // Clearing the flag is not enough: the label itself must no longer be found in the world.
    EXPECT_EQ(world.FindObjectOfType<engine::Label>(), nullptr);
}

TEST_F(WindowHostTest, AResizedWindowResizesTheScreenAndTheScreenshot) {
    testing_support::TempFolder folder;
    cubeshot::WindowOptions options;
    options.screenshot = (folder / "resized.png").string();
    options.screenshotAt = 2;
    // The first and third insets come off the width, the second and fourth off the height, and the
    // fourth is also the y offset. At 60×100 that gives x 4, y 20, width 60 - 4 - 6 = 50 and
    // height 100 - 10 - 20 = 70.
    options.safeArea = {4, 10, 6, 20};
    auto host = MakeHost(options);
    ASSERT_TRUE(host->RunFrame());
    // Resized between two frames, so the first runs at 90×160 and the second, which takes the
    // picture, has to notice the new size itself.
    SDL_SetWindowSize(SDL_GetWindowFromID(window->id()), 60, 100);
    EXPECT_FALSE(host->RunFrame());  // the screenshot frame
    EXPECT_EQ(engine::Screen::Of(world).width(), 60);
    EXPECT_EQ(engine::Screen::Of(world).height(), 100);
    EXPECT_EQ(engine::Screen::Of(world).safeArea(), engine::Vector4(4, 20, 50, 70));
    auto picture = engine::LoadPictureFile(options.screenshot, engine::kContentPictureLimits);
    ASSERT_TRUE(picture) << picture.Error();
    EXPECT_EQ(picture.Value()->width(), 60);
    EXPECT_EQ(picture.Value()->height(), 100);
}

TEST(FramePacerTest, StepsFollowRealTimeAndNeverRunAhead) {
    struct Case {
        const char* name;
        std::vector<double> frameSeconds;  // real time between calls
        std::vector<int> steps;            // steps due at each call after the first
    };
    const double s = FramePacer::kStep;
    // Half steps add up, so 120 Hz gives 0, 1, 0, 1. Waking 1 ms early still steps because it lies
    // within the 2 ms tolerance. After the stall, the next call gives 1 and not the backlog. After
    // the clock jumps back, one normal frame is enough to step again, so the pacer goes on from
    // the earlier reading instead of waiting for the old one to return.
    const Case cases[] = {
        {"a 60 Hz display", {s, s, s, s}, {1, 1, 1, 1}},
        {"a slightly early wake-up still steps", {s - 0.001, s + 0.001, s}, {1, 1, 1}},
        {"a 120 Hz display steps every other frame", {s / 2, s / 2, s / 2, s / 2}, {0, 1, 0, 1}},
        {"a 30 Hz display steps twice a frame", {2 * s, 2 * s}, {2, 2}},
        {"a long stall is capped and the rest dropped", {1.0, s}, {FramePacer::kMaxStepsPerFrame, 1}},
        {"time going backwards steps nothing", {-1.0, s}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer;
        // An arbitrary start: the first call gives one step whatever the clock reads.
        double now = 100.0;
        EXPECT_EQ(pacer.StepsDue(now), 1);
        std::vector<int> steps;
        // Counts the first step, which no elapsed time has paid for; the bound below takes it off
        // again.
        int total = 1;
        double elapsed = 0.0;
        for (double dt : c.frameSeconds) {
            now += dt;
            // A backward jump adds nothing, so it cannot shrink the time the steps are measured
            // against.
            elapsed += std::max(dt, 0.0);
            steps.push_back(pacer.StepsDue(now));
            total += steps.back();
            // Never ahead of real time (by more than the first step and the wake-up tolerance).
            EXPECT_LE((total - 1) * s, elapsed + 0.0021);
        }
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(FramePacerTest, WaitTimeIsTheTimeUntilTheNextStep) {
    FramePacer pacer;
    EXPECT_EQ(pacer.StepsDue(0.0), 1);
    // The next step is due one kStep after the first, and the wait ends 2 ms early: about 0.0167 -
    // 0.002 = 0.0147 s. At 0.01 s on the clock, about 0.0047 s of that remains.
    EXPECT_NEAR(pacer.WaitTime(0.0), FramePacer::kStep - 0.002, 1e-9);
    EXPECT_NEAR(pacer.WaitTime(0.01), FramePacer::kStep - 0.012, 1e-9);
    // Long past the due time the wait is zero, not negative.
    EXPECT_EQ(pacer.WaitTime(0.5), 0.0);
}

}  // namespace
