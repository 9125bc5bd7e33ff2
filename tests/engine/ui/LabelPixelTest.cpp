#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace {

// Drawn for real: an offscreen window (no display needed) with Mesa's software GL, small and
// for one frame.
TEST(LabelPixelTest, ALabelDrawsInsideItsRectangle) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = engine::Window::Open({90, 160, "label", false});
    ASSERT_TRUE(window) << window.Error();
    engine::World world;
    engine::Screen::Of(world).SetSize(window.Value()->width(), window.Value()->height());
    auto& renderer = world.AddSystem<engine::GlRenderer>(world, engine::GlRenderer::Options{1});
    const auto ready = renderer.Init();
    ASSERT_TRUE(ready) << ready.Error();

    engine::SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->referenceResolution = {90.0f, 160.0f};
    engine::SceneObject* object = world.CreateObject("Label", &canvas->GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({60, 40});
    rect->SetAnchoredPosition({15, 60});
    auto* label = object->AddComponent<engine::Label>();
    label->SetText("88");
    label->font = "Display";
    label->fontSize = 34.0f;
    label->color = {1.0f, 0.9f, 0.2f, 1.0f};
    world.Step(1.0f / 60.0f);

    int width = 0;
    int height = 0;
    const auto pixels = renderer.ReadPixels(width, height);
    ASSERT_EQ(width, 90);
    ASSERT_EQ(height, 160);
    ASSERT_EQ(pixels.size(), 90u * 160u * 3u);
    // Rows come from the top; the rectangle is x 15 to 75, y 60 to 100 from the bottom.
    auto at = [&](int x, int y) {
        return &pixels[(static_cast<std::size_t>(height - 1 - y) * width + x) * 3];
    };
    const std::uint8_t* background = at(0, 0);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = at(x, y);
            const bool drawn = std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) +
                                   std::abs(p[2] - background[2]) >
                               24;
            const bool inRect = x >= 15 && x < 75 && y >= 60 && y < 100;
            (inRect ? inside : outside) += drawn ? 1 : 0;
        }
    EXPECT_GT(inside, 150);  // two digits' worth of yellow
    EXPECT_EQ(outside, 0);
}

}  // namespace
