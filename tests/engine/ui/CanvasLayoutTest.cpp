/*
 * Checks the arithmetic that turns anchors, pivots, sizes and scale modes into screen rectangles,
 * and back. The canvas size is the screen divided by its scale factor; rectangles are placed in
 * their parent in those units, and screenRect reports pixels, with y upwards. Tests set up a
 * canvas of known size, edit rectangles or their transforms, and compare with values worked out by
 * hand. A position can be set from both sides, through the rectangle and through the transform,
 * and the two have to agree.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Vector2;
using engine::Vector4;

// match weighs the two ratios of screen to reference: 0 takes the width's, 1 the height's.
struct ScaleCase {
    Vector2 screen;
    Vector2 reference;
    float match;
    float expected;
};

TEST(CanvasScaleTest, WidthAndHeightRatiosBlendInLogSpace) {
    // The blend averages logarithms, so opposite ratios cancel: 2 and 0.5 give 1, where a plain
    // mean gives 1.25. Ratios 2 and 1 give the square root of 2, not 1.5. A zero screen or
    // reference has no usable ratio and falls back to 1.
    const ScaleCase cases[] = {
        {{540, 960}, {540, 960}, 0.5f, 1.0f},
        {{1080, 1920}, {540, 960}, 0.0f, 2.0f},
        {{1080, 1920}, {540, 960}, 1.0f, 2.0f},
        {{1080, 960}, {540, 960}, 0.0f, 2.0f},  // width only
        {{1080, 960}, {540, 960}, 1.0f, 1.0f},  // height only
        {{1080, 960}, {540, 960}, 0.5f, std::sqrt(2.0f)},
        {{1080, 480}, {540, 960}, 0.5f, 1.0f},  // twice as wide, half as high
        {{270, 960}, {540, 960}, 0.0f, 0.5f},
        {{1080, 960}, {540, 960}, 2.0f, 1.0f},   // match clamped to 1
        {{1080, 960}, {540, 960}, -1.0f, 2.0f},  // and to 0
        {{0, 960}, {540, 960}, 0.5f, 1.0f},      // no screen yet
        {{540, 960}, {0, 0}, 0.5f, 1.0f},        // no reference
    };
    for (const ScaleCase& c : cases)
        EXPECT_NEAR(engine::ScaleWithScreenSize(c.screen, c.reference, c.match), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

class CanvasLayoutTest : public ui_test::UiFixture {};

TEST_F(CanvasLayoutTest, CanvasIsTheScreenInItsUnits) {
    engine::SceneObject* object = MakeCanvas({1080.0f, 1920.0f});
    auto* canvas = object->GetComponent<engine::Canvas>();
    canvas->referenceResolution = {540.0f, 960.0f};
    // Width and height both give a ratio of 2 here, so the result does not depend on the match
    // weight.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    EXPECT_EQ(canvas->size(), Vector2(540.0f, 960.0f));
    canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 1.5f;
    // 1080 / 1.5 = 720 and 1920 / 1.5 = 1280; the reference resolution plays no part in this mode.
    EXPECT_EQ(canvas->size(), Vector2(720.0f, 1280.0f));
    canvas->constantScaleFactor = 0.0f;  // nonsense reads as 1
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

// screenRect is the expected upright box in pixels: left, bottom, width, height.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 anchoredPosition;
    Vector2 sizeDelta;
    float rotationZ;
    float scale;
    Vector4 screenRect;
};

TEST_F(CanvasLayoutTest, AnchorsAndPivotsPlaceRectanglesInTheirParent) {
    // The parent is 400 x 200, centred on a 540 x 960 screen: x 70 to 470, y 380 to 580.
    engine::SceneObject* canvas = MakeCanvas();
    engine::SceneObject* parent = world->CreateObject("Parent", &canvas->GetTransform());
    parent->AddComponent<engine::RectTransform>()->SetSizeDelta({400.0f, 200.0f});
    // Size is the anchor span times the parent's size plus sizeDelta, and the pivot sits at the
    // anchor point plus anchoredPosition. Top-right: the pivot is at 470 - 10, 580 - 20, so the
    // low corner is 460 - 100, 560 - 50 = 360, 510. With margins: 400 - 20 by 200 - 40 is 380 x
    // 160. A quarter turn of 100 x 50 about 270, 480 covers 50 x 100 from 245, 430.
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 0, 1, {220, 455, 100, 50}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, 0, 1, {80, 400, 100, 50}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, 0, 1, {360, 510, 100, 50}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         0,
         1,
         {80, 400, 380, 160}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 30}, 0, 1, {70, 540, 400, 30}},
        {"stretched, pivot moved", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {0, 0}, 0, 1, {75, 385, 400, 200}},
        {"scaled about a corner pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 50},
         0,
         2,
         {270, 480, 200, 100}},
        {"turned a quarter",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         90,
         1,
         {245, 430, 50, 100}},
    };
    for (const LayoutCase& c : cases) {
        engine::SceneObject* object = world->CreateObject(c.name, &parent->GetTransform());
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchoredPosition);
        // Rotation and scale are set on the transform and act about the pivot: in the row scaled
        // by 2, the corner at 270, 480 stays put and the box grows up and right.
        object->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, c.rotationZ});
        object->GetTransform().SetLocalScale({c.scale, c.scale, 1.0f});
        const Vector4 got = rect->screenRect();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.screenRect[i], 1e-3f) << c.name << " component " << i;
        // On an overlay canvas the world position is the screen position of the pivot.
        const engine::Vector3 placed = object->GetTransform().position();
        EXPECT_NEAR(placed.x, rect->screenPosition().x, 1e-3f) << c.name;
        EXPECT_NEAR(placed.y, rect->screenPosition().y, 1e-3f) << c.name;
    }
}

TEST_F(CanvasLayoutTest, CanvasUnitsScaleToPixels) {
    engine::SceneObject* canvas = MakeCanvas({1080.0f, 1920.0f});
    canvas->GetComponent<engine::Canvas>()->referenceResolution = {540.0f, 960.0f};
    auto* rect = MakeRect("Box", canvas, {10, 10, 100, 100})->GetComponent<engine::RectTransform>();
    // At two pixels a unit the position doubles as well as the size, while size() stays in canvas
    // units.
    EXPECT_EQ(rect->screenRect(), Vector4(20, 20, 200, 200));
    EXPECT_EQ(rect->size(), Vector2(100, 100));
}

TEST_F(CanvasLayoutTest, AnElementCanBePlacedAtAScreenPoint) {
    engine::SceneObject* canvas = MakeCanvas({1080.0f, 1920.0f});
    canvas->GetComponent<engine::Canvas>()->referenceResolution = {540.0f, 960.0f};  // 2 pixels a unit
    engine::SceneObject* parent = MakeRect("Parent", canvas, {100, 100, 200, 200});
    parent->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    auto* rect = MakeRect("Popup", parent, {0, 0, 40, 20})->GetComponent<engine::RectTransform>();
    // The pivot is the point of the element that lands on the screen point, here its centre.
    rect->SetPivot({0.5f, 0.5f});
    rect->SetScreenPosition({700.0f, 900.0f});
    EXPECT_NEAR(rect->screenPosition().x, 700.0f, 1e-3f);
    EXPECT_NEAR(rect->screenPosition().y, 900.0f, 1e-3f);
    // Two pixels a canvas unit, halved by the parent: one pixel is one unit of the parent's space.
    const Vector2 before = rect->anchoredPosition();
    // The small move tells the two scales apart: 4 pixels are 4 units with both applied, but would
    // be 2 if the parent's half scale were left out.
    rect->SetScreenPosition({704.0f, 900.0f});
    EXPECT_NEAR(rect->screenPosition().x, 704.0f, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition().x - before.x, 4.0f, 1e-3f);
}

TEST_F(CanvasLayoutTest, AnchoredElementsFollowAScreenResize) {
    engine::SceneObject* canvas = MakeCanvas();
    engine::SceneObject* object = world->CreateObject("Corner", &canvas->GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetPivot({1, 1});
    rect->SetSizeDelta({50, 50});
    rect->SetAnchoredPosition({-10, -10});
    // The pivot is 10 in from the corner, at 530, 950, so the low corner is 480, 900.
    EXPECT_EQ(rect->screenRect(), Vector4(480, 900, 50, 50));
    engine::Screen::Of(*world).SetSize(600, 1000);
    // The reference changes with the screen, so the scale stays 1 and the shift of 60 and 40 comes
    // from the anchor alone.
    canvas->GetComponent<engine::Canvas>()->referenceResolution = {600.0f, 1000.0f};
    engine::UiSystem::Of(*world).Layout();
    EXPECT_EQ(rect->screenRect(), Vector4(540, 940, 50, 50));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(-10, -10));
}

TEST_F(CanvasLayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    engine::SceneObject* canvas = MakeCanvas();
    auto* rect = MakeRect("Piece", canvas, {100, 200, 10, 10})->GetComponent<engine::RectTransform>();
    // The canvas is centred on its pivot, so local positions are measured from the screen centre.
    engine::Transform& transform = rect->GetTransform();
    EXPECT_EQ(transform.localPosition(), engine::Vector3(100 - 270, 200 - 480, 0));
    // Moves x by 30 without going through the rectangle, whose anchored position has to follow
    // from the transform: -140 + 270 = 130.
    transform.SetLocalPosition({-170.0f + 30.0f, -280.0f, 0.0f});
    EXPECT_EQ(rect->anchoredPosition(), Vector2(130, 200));
    rect->SetSizeDelta({20, 20});  // other edits keep the adopted move
    EXPECT_EQ(rect->anchoredPosition(), Vector2(130, 200));
    EXPECT_EQ(rect->screenRect(), Vector4(130, 200, 20, 20));

    // A local jump (confetti) ends where it was sent, in rectangle terms too.
    auto& tweens = engine::TweenSystem::Of(*world);
    tweens.JumpLocal(transform, {-270.0f + 300.0f, -480.0f + 50.0f, 0.0f}, 100.0f, 1, 0.5f);
    // The jump lasts 0.5 s, so after 0.6 it has landed and the arc's height is gone from y.
    StepSeconds(0.6f);
    EXPECT_NEAR(rect->anchoredPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition().y, 50.0f, 1e-3f);
}

TEST_F(CanvasLayoutTest, ASafeAreaRectangleKeepsOutOfANotch) {
    engine::SceneObject* canvas = MakeCanvas();
    auto& screen = engine::Screen::Of(*world);
    screen.SetSafeAreaInsets(0.0f, 54.0f, 0.0f, 30.0f);  // a notch above, a home bar below
    engine::SceneObject* object = world->CreateObject("Safe", &canvas->GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    engine::FitToSafeArea(*rect, screen);
    EXPECT_EQ(rect->anchorMin(), Vector2(0.0f, 30.0f / 960.0f));
    EXPECT_EQ(rect->anchorMax(), Vector2(1.0f, (960.0f - 54.0f) / 960.0f));
    // In this vector z is the width and w the height: 960 - 54 - 30 = 876 high, at the full width
    // of 540.
    const Vector4 r = rect->screenRect();
    EXPECT_NEAR(r.y, 30.0f, 1e-3f);
    EXPECT_NEAR(r.w, 960.0f - 84.0f, 1e-3f);
    EXPECT_NEAR(r.z, 540.0f, 1e-3f);
}

}  // namespace
