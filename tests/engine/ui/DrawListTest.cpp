/*
 * Checks which quads the interface draws, in which order, and with what alpha and texture
 * coordinates. Tests put images on a canvas, change their state, and have the draw queue turn the
 * world into a list of batches and vertices, four to a quad. QuadRect turns vertices back into
 * rectangles to compare. An edit shows in the next Build, so tests build again after a change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Vector2;
using engine::Vector4;

class DrawListTest : public ui_test::UiFixture {
protected:
    // gtest makes a new fixture object for each test, so each begins with its own empty canvas.
    // The base part is complete before this body runs.
    DrawListTest() { canvas = MakeCanvas(); }

    engine::Image* MakeImage(const std::string& name, engine::SceneObject* parent, const Vector4& rect) {
        return MakeRect(name, parent, rect)->AddComponent<engine::Image>();
    }
    // Hands back a reference, so the tests finish reading one result before they build the next.
    const engine::UiDrawList& Build() { return engine::UiDrawQueue::Of(*world).Build(); }

    /// The upright rectangle (x, y, width, height) of quad `quad` of the list.
    static Vector4 QuadRect(const engine::UiDrawList& list, std::size_t quad) {
        // Vertex 0 is the low corner and vertex 2 the one diagonally opposite. This describes a
        // quad only while its sides are parallel to the axes, and quad must be below the vertex
        // count over four.
        const Vector2 low = list.vertices()[quad * 4].position;
        const Vector2 high = list.vertices()[quad * 4 + 2].position;
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }

    engine::SceneObject* canvas = nullptr;
};

TEST_F(DrawListTest, ParentsDrawBeforeChildrenAndSiblingsInOrder) {
    engine::Image* panel = MakeImage("Panel", canvas, {0, 0, 300, 300});
    engine::Image* icon = MakeImage("Icon", &panel->GetSceneObject(), {10, 10, 20, 20});
    engine::Image* second = MakeImage("Second", canvas, {400, 0, 50, 50});
    icon->color = {1, 0, 0, 1};
    second->color = {0, 0, 1, 1};
    const auto& list = Build();
    // Twelve vertices are three quads. The icon comes before Second because a panel's children are
    // drawn before its next sibling.
    ASSERT_EQ(list.vertices().size(), 12u);
    EXPECT_EQ(QuadRect(list, 0), Vector4(0, 0, 300, 300));
    EXPECT_EQ(QuadRect(list, 1), Vector4(10, 10, 20, 20));
    EXPECT_EQ(QuadRect(list, 2), Vector4(400, 0, 50, 50));
    EXPECT_EQ(list.batches().size(), 1u);  // plain colours share one batch

    // A later sibling moved first draws first.
    second->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(QuadRect(Build(), 0), Vector4(400, 0, 50, 50));
}

TEST_F(DrawListTest, InactiveObjectsAndDisabledGraphicsDrawNothing) {
    engine::Image* hidden = MakeImage("Hidden", canvas, {0, 0, 10, 10});
    MakeImage("Child", &hidden->GetSceneObject(), {0, 0, 5, 5});
    engine::Image* off = MakeImage("Off", canvas, {0, 0, 10, 10});
    // The child is itself active, yet it has to vanish with its parent; Off stays active with just
    // its component disabled.
    hidden->GetSceneObject().SetActive(false);
    off->SetEnabled(false);
    EXPECT_TRUE(Build().empty());
    canvas->GetComponent<engine::Canvas>()->SetEnabled(false);
    // With Off enabled again, the disabled canvas is the one thing left that keeps it from
    // drawing.
    off->SetEnabled(true);
    EXPECT_TRUE(Build().empty());  // nothing outside an enabled canvas
}

TEST_F(DrawListTest, GroupAlphaMultipliesIntoEverythingBelow) {
    engine::SceneObject* screen = MakeRect("Screen", canvas, {0, 0, 540, 960});
    auto* group = screen->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.5f;
    engine::Image* image = MakeImage("Image", screen, {0, 0, 10, 10});
    image->color = {1, 1, 1, 0.5f};
    image->SetTint({1, 1, 1, 0.8f});
    ASSERT_EQ(Build().vertices().size(), 4u);
    // The alphas of group, colour and tint multiply: 0.2.
    EXPECT_FLOAT_EQ(Build().vertices()[0].color.a, 0.5f * 0.5f * 0.8f);
    group->alpha = 0.0f;  // a faded-out screen costs nothing
    EXPECT_TRUE(Build().empty());
    group->alpha = 1.0f;
    image->color.a = 0.0f;  // nor does an invisible touch surface
    EXPECT_TRUE(Build().empty());

    // A group that ignores its parents' starts afresh.
    image->color.a = 1.0f;
    image->SetTint(engine::Color::White());
    group->alpha = 0.5f;
    auto* own = image->GetSceneObject().AddComponent<engine::CanvasGroup>();
    own->alpha = 0.8f;
    // Nested groups multiply to 0.4; once the parents are ignored, the image's own 0.8 remains.
    EXPECT_FLOAT_EQ(Build().vertices()[0].color.a, 0.5f * 0.8f);
    own->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(Build().vertices()[0].color.a, 0.8f);
}

TEST_F(DrawListTest, SlicedImagesKeepTheirCorners) {
    auto sprite = std::make_shared<engine::Texture2D>(32, 32, std::vector<engine::Color32>(32 * 32));
    engine::Image* image = MakeImage("Panel", canvas, {100, 100, 200, 60});
    image->sprite = sprite;
    image->type = engine::ImageType::Sliced;
    image->border = {8, 8, 8, 8};
    const auto& list = Build();
    // Quads run row by row from the bottom, so 0, 4 and 8 are a corner, the centre and the
    // opposite corner. Borders keep 8 units while the centre takes 200 - 16 by 60 - 16. In the
    // texture a border covers 8 / 32, hence the cuts at 0.25 and 0.75.
    ASSERT_EQ(list.vertices().size(), 9u * 4u);
    EXPECT_EQ(QuadRect(list, 0), Vector4(100, 100, 8, 8));     // bottom-left corner
    EXPECT_EQ(QuadRect(list, 4), Vector4(108, 108, 184, 44));  // centre
    EXPECT_EQ(QuadRect(list, 8), Vector4(292, 152, 8, 8));     // top-right corner
    EXPECT_FLOAT_EQ(list.vertices()[0 * 4 + 2].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(list.vertices()[8 * 4].uv.x, 0.75f);
    EXPECT_EQ(list.batches().front().texture, sprite);

    // Smaller than its borders: the borders shrink together and the centre vanishes.
    image->GetSceneObject().GetComponent<engine::RectTransform>()->SetSizeDelta({8, 60});
    const auto& small = Build();
    // Two borders of 8 do not fit a width of 8, so they halve to 4; the height has room and keeps
    // 8. The middle column has no width left, and dropping it leaves 9 - 3 = 6 quads.
    ASSERT_EQ(small.vertices().size(), 6u * 4u);
    EXPECT_EQ(QuadRect(small, 0), Vector4(100, 100, 4, 8));
}

TEST_F(DrawListTest, AnImageMayKeepItsSpritesProportions) {
    engine::Image* image = MakeImage("Icon", canvas, {0, 0, 100, 100});
    image->sprite = std::make_shared<engine::Texture2D>(40, 20, std::vector<engine::Color32>(40 * 20));
    EXPECT_EQ(QuadRect(Build(), 0), Vector4(0, 0, 100, 100));
    image->preserveAspect = true;
    // The sprite is 2:1. In the square the width limits it to 100 x 50, centred with 25 below. In
    // 300 x 100 below, the height limits it to 200 x 100, with 50 at either side.
    EXPECT_EQ(QuadRect(Build(), 0), Vector4(0, 25, 100, 50));
    image->GetSceneObject().GetComponent<engine::RectTransform>()->SetSizeDelta({300, 100});
    EXPECT_EQ(QuadRect(Build(), 0), Vector4(50, 0, 200, 100));
}

TEST_F(DrawListTest, FilledImagesShowTheirShare) {
    engine::Image* image = MakeImage("Bar", canvas, {0, 0, 200, 40});
    image->type = engine::ImageType::Filled;
    struct Case {
        engine::FillMethod method;
        int origin;
        float amount;
        Vector4 rect;
        // Holds the low corner in x, y and the high corner in z, w, unlike rect, which holds a
        // size.
        Vector4 uv;
    };
    // Origin 0 fills from the left or bottom, 1 from the right or top. The texture is cut with the
    // shape, not squeezed into it: a quarter from the right shows u from 0.75 to 1.
    const Case cases[] = {
        {engine::FillMethod::Horizontal, 0, 0.25f, {0, 0, 50, 40}, {0, 0, 0.25f, 1}},
        {engine::FillMethod::Horizontal, 1, 0.25f, {150, 0, 50, 40}, {0.75f, 0, 1, 1}},
        {engine::FillMethod::Vertical, 0, 0.5f, {0, 0, 200, 20}, {0, 0, 1, 0.5f}},
        {engine::FillMethod::Vertical, 1, 0.5f, {0, 20, 200, 20}, {0, 0.5f, 1, 1}},
        {engine::FillMethod::Horizontal, 0, 7.0f, {0, 0, 200, 40}, {0, 0, 1, 1}},  // clamped
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        const auto& list = Build();
        ASSERT_EQ(list.vertices().size(), 4u);
        EXPECT_EQ(QuadRect(list, 0), c.rect) << c.amount;
        EXPECT_EQ(list.vertices()[0].uv, Vector2(c.uv.x, c.uv.y)) << c.amount;
        EXPECT_EQ(list.vertices()[2].uv, Vector2(c.uv.z, c.uv.w)) << c.amount;
    }
    image->fillAmount = 0.0f;
    EXPECT_TRUE(Build().empty());

    // Radial: a quarter of a turn clockwise covers one quadrant, by origin.
    image->fillMethod = engine::FillMethod::Radial360;
    image->fillAmount = 0.25f;
    struct Quadrant {
        int origin;
        bool clockwise;
        Vector2 low;
        Vector2 high;
    };
    // The bar's centre is 100, 20, so a quadrant is 100 x 20. Origins 0 to 3 are bottom, right,
    // top and left.
    const Quadrant quadrants[] = {
        {0, true, {0, 0}, {100, 20}},     // from the bottom, towards the left
        {1, true, {100, 0}, {200, 20}},   // from the right, down
        {2, true, {100, 20}, {200, 40}},  // from the top, towards the right
        {3, true, {0, 20}, {100, 40}},    // from the left, up
        {2, false, {0, 20}, {100, 40}},   // from the top, anticlockwise
    };
    for (const Quadrant& q : quadrants) {
        image->fillOrigin = q.origin;
        image->fillClockwise = q.clockwise;
        const auto& radial = Build();
        // A quarter is made of two quads. Their exact corners are left open: the loop asks that
        // the vertices stay inside the right quadrant, with a small tolerance for rounding.
        ASSERT_EQ(radial.vertices().size(), 2u * 4u);
        for (const auto& vertex : radial.vertices()) {
            EXPECT_GE(vertex.position.x, q.low.x - 1e-3f) << q.origin;
            EXPECT_GE(vertex.position.y, q.low.y - 1e-3f) << q.origin;
            EXPECT_LE(vertex.position.x, q.high.x + 1e-3f) << q.origin;
            EXPECT_LE(vertex.position.y, q.high.y + 1e-3f) << q.origin;
        }
    }
}

}  // namespace
