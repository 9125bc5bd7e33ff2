#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/bootstrap/GameBootstrap.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Screen.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "tests/support/TempFolder.h"
#include "tools/debug/DM.h"

namespace {

// Drawn for real (an offscreen window, Mesa's software GL, small): the start scene's debug
// menu is a corner button while closed and covers the screen while open.
TEST(DebugMenuPixelTest, TheOpenMenuCoversTheScreenAndClosingRestoresTheFrame) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = engine::Window::Open({108, 192, "debug menu", false});
    ASSERT_TRUE(window) << window.Error();
    testing_support::TempFolder folder;
    engine::LogCapture log;
    cubeshot::GameBootstrap game({1, folder.Path().string(), "", true});
    engine::World& world = game.World();
    engine::Screen::Of(world).SetSize(window.Value()->width(), window.Value()->height());
    auto& renderer = world.AddSystem<engine::GlRenderer>(world, engine::GlRenderer::Options{1});
    const auto ready = renderer.Init();
    ASSERT_TRUE(ready) << ready.Error();
    ASSERT_TRUE(game.LoadScene(cubeshot::GameBootstrap::kStartScene));
    auto* menu = cubeshot::DM::Instance(world);
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 3; ++i) menu->RegisterDebugMenu("Add coins", [] {});

    auto frame = [&] {
        world.Step(1.0f / 60.0f);
        int width = 0;
        int height = 0;
        return renderer.ReadPixels(width, height);
    };
    auto differing = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        std::size_t count = 0;
        for (std::size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
            if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24)
                ++count;
        return count;
    };
    // The start-up loads the first level at the end of the first frame; let it settle.
    for (int i = 0; i < 10; ++i) frame();
    // The menu's "tap to play" pulses; the play screen stands still without input.
    cubeshot::GameEventSystem* bus = nullptr;
    ASSERT_TRUE(cubeshot::MC::Instance().GetSingleComponent(nullptr, bus, false));
    bus->HandleChangeGameState(cubeshot::GameState::Game);
    frame();
    const auto closed = frame();
    ASSERT_EQ(closed.size(), 108u * 192u * 3u);

    cubeshot::DM::ToggleMenu(world);
    const auto open = frame();
    // The panel's tint darkens everything; the entries, the title and the close button draw over it.
    EXPECT_GT(differing(closed, open), closed.size() / 3 / 2);

    cubeshot::DM::ToggleMenu(world);
    EXPECT_EQ(differing(closed, frame()), 0u);
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
}

}  // namespace
