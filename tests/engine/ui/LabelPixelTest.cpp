/*
 * Renders UI text with the real GL renderer into a small window, reads the frame back and decides
 * where text landed by how far each pixel's colour is from a background pixel. Both tests keep the
 * same order: open the window, size the world's Screen from it, initialise the renderer, build the
 * objects, step the world, then read the pixels. The first checks that a canvas label stays within
 * its rectangle. The second checks that a world label follows the camera's projection of its
 * point, and vanishes when the camera turns away.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldLabel.h"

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
    // Matching the window's 90 x 160 makes one canvas unit one pixel, so the rectangle's numbers
    // below can be compared with pixel coordinates directly.
    canvas->AddComponent<engine::Canvas>()->referenceResolution = {90.0f, 160.0f};
    engine::SceneObject* object = world.CreateObject("Label", &canvas->GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    // With anchors and pivot all at the bottom-left, the anchored position is the rectangle's
    // lower-left corner and the size delta is its full size.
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
    // Three bytes per pixel and no padding between rows, 43200 bytes in all; the index arithmetic
    // below depends on this.
    ASSERT_EQ(pixels.size(), 90u * 160u * 3u);
    // Rows come from the top; the rectangle is x 15 to 75, y 60 to 100 from the bottom.
    auto at = [&](int x, int y) {
        // Flips y so callers count from the bottom: at(0, 0) reads row 159, which starts at byte
        // 159 * 90 * 3 = 42930.
        return &pixels[(static_cast<std::size_t>(height - 1 - y) * width + x) * 3];
    };
    // The bottom-left corner lies outside the label's rectangle, so it stands for the background
    // everywhere; this works only while the background is one flat colour.
    const std::uint8_t* background = at(0, 0);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = at(x, y);
            // The threshold is on the sum of the three channel differences: 8 in each channel
            // gives 24 and still counts as background.
            const bool drawn = std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) +
                                   std::abs(p[2] - background[2]) >
                               24;
            // Half-open ranges cover exactly 60 x 40 = 2400 pixels; column 75 and row 100 already
            // count as outside.
            const bool inRect = x >= 15 && x < 75 && y >= 60 && y < 100;
            (inRect ? inside : outside) += drawn ? 1 : 0;
        }
    EXPECT_GT(inside, 150);  // two digits' worth of yellow
    EXPECT_EQ(outside, 0);
}

// A label hung at a world point draws around that point's pixel, and nothing once the point is
// behind the camera.
TEST(LabelPixelTest, AWorldLabelDrawsAroundItsProjectedPoint) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = engine::Window::Open({90, 160, "world label", false});
    ASSERT_TRUE(window) << window.Error();
    engine::World world;
    engine::Screen::Of(world).SetSize(window.Value()->width(), window.Value()->height());
    auto& renderer = world.AddSystem<engine::GlRenderer>(world, engine::GlRenderer::Options{1});
    const auto ready = renderer.Init();
    ASSERT_TRUE(ready) << ready.Error();

    engine::SceneObject* eye = world.CreateObject("Camera");
    eye->GetTransform().SetPosition({0.0f, 0.0f, -5.0f});
    auto* camera = eye->AddComponent<engine::Camera>();
    const engine::Color sky{0.2f, 0.3f, 0.5f, 1.0f};
    // Both colours are the same, because the count below compares the whole frame with a single
    // background pixel.
    camera->SetBackground(sky, sky);
    const engine::Vector3 point{1.5f, 3.0f, 5.0f};
    engine::SceneObject* popup = world.CreateObject("Popup");
    popup->GetTransform().SetPosition(point);
    auto* label = popup->AddComponent<engine::WorldLabel>();
    label->SetText("+2");
    label->font = "Display";
    label->fontSize = 30.0f;
    label->referenceResolution = {90.0f, 160.0f};  // units are pixels
    label->outline = true;
    // Taken while the camera still faces the point, and reused unchanged after the camera turns.
    const engine::Vector3 expected = camera->WorldToScreenPoint(point);
    ASSERT_GT(expected.x, 50.0f);  // off the centre, so a label left there would be caught
    ASSERT_GT(expected.y, 120.0f);

    struct Count {
        int near = 0;
        int elsewhere = 0;
    };
    // Steps a frame before reading, so a change made between two calls shows in the second count.
    const auto count = [&] {
        world.Step(1.0f / 60.0f);
        int width = 0;
        int height = 0;
        const auto pixels = renderer.ReadPixels(width, height);
        Count out;
        // This is the top-left pixel, since rows come from the top; the text must stay clear of
        // it.
        const std::uint8_t* background = &pixels[0];
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(height - 1 - y) * width + x) * 3];
                const bool drawn = std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) +
                                       std::abs(p[2] - background[2]) >
                                   24;
                // The box reaches 20 pixels up and down. With expected.y above 120 it starts above
                // y 100, so a label left at the centre, y 80, would land in elsewhere.
                const bool close = std::abs(static_cast<float>(x) - expected.x) < 24.0f &&
                                   std::abs(static_cast<float>(y) - expected.y) < 20.0f;
                (close ? out.near : out.elsewhere) += drawn ? 1 : 0;
            }
        return out;
    };
    // Also the control for the second count: without it, a label that never draws would pass the
    // zero checks below.
    const Count ahead = count();
    EXPECT_GT(ahead.near, 300);  // "+2" in white with its outline
    EXPECT_EQ(ahead.elsewhere, 0);

    eye->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});  // now looking away
    const Count behind = count();
    EXPECT_EQ(behind.near, 0);
    EXPECT_EQ(behind.elsewhere, 0);
}

}  // namespace
