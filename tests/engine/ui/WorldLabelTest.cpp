#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldLabel.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

class WorldLabelTest : public ui_test::UiFixture {
protected:
    WorldLabelTest() {
        engine::Screen::Of(*world).SetSize(540, 960);
        engine::SceneObject* object = world->CreateObject("Camera");
        object->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = object->AddComponent<engine::Camera>();
        camera->SetMain(true);
    }

    engine::WorldLabel* MakeLabel(const Vector3& position, const std::string& text = "+25") {
        engine::SceneObject* object = world->CreateObject("Popup");
        object->GetTransform().SetPosition(position);
        auto* label = object->AddComponent<engine::WorldLabel>();
        label->SetText(text);
        label->font = "Display";
        label->fontSize = 40.0f;
        return label;
    }

    const engine::UiDrawList& Build() { return engine::UiDrawQueue::Of(*world).Build(); }

    /// The box (x, y, width, height) around every vertex of the list; zero when it is empty.
    static Vector4 Bounds(const engine::UiDrawList& list) {
        if (list.vertices().empty()) return Vector4{0.0f};
        Vector2 low(std::numeric_limits<float>::max());
        Vector2 high(std::numeric_limits<float>::lowest());
        for (const auto& vertex : list.vertices()) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }

    engine::Camera* camera = nullptr;
};

TEST_F(WorldLabelTest, TextIsCentredOnTheProjectedPointOnlyInFrontOfTheCamera) {
    struct Case {
        const char* name;
        Vector3 position;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead, on the forward", {0, 0, 5}, true},
        {"ahead, up and to the right", {3, 4, 0}, true},
        {"ahead, beyond the screen's edge", {40, 0, 0}, true},  // the GPU clips it
        {"behind", {0, 0, -20}, false},
        {"behind and aside", {5, 3, -15}, false},
        {"in the camera's plane", {2, 0, -10}, false},
        {"nearer than the near plane", {0, 0, -9.9f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::WorldLabel* label = MakeLabel(c.position);
        const auto& list = Build();
        if (!c.drawn) {
            EXPECT_TRUE(list.empty());
        } else {
            ASSERT_EQ(list.vertices().size(), 3u * 4u);  // one quad per glyph
            const Vector3 expected = camera->WorldToScreenPoint(c.position);
            const Vector4 box = Bounds(list);
            // Glyph ink is not symmetric about its advance box: a tenth of the size is close.
            EXPECT_NEAR(box.x + box.z * 0.5f, expected.x, 4.0f);
            EXPECT_NEAR(box.y + box.w * 0.5f, expected.y, 4.0f);
            EXPECT_GT(box.w, 30.0f);  // digits' ink and the distance field's padding at size 40
            EXPECT_LT(box.w, 50.0f);
        }
        world->DestroyImmediate(&label->GetSceneObject());
    }
}

TEST_F(WorldLabelTest, SizeFollowsTheScreenAndTheObjectsScale) {
    engine::WorldLabel* label = MakeLabel({0, 0, 0});
    const float reference = Bounds(Build()).w;
    struct Case {
        int width, height;
        float scale;
        float factor;
    };
    const Case cases[] = {
        {1080, 1920, 1.0f, 2.0f},
        {270, 480, 1.0f, 0.5f},
        {540, 960, 1.5f, 1.5f},
        {540, 960, 0.0f, 0.0f},  // nothing to draw
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " scale " << c.scale);
        engine::Screen::Of(*world).SetSize(c.width, c.height);
        label->GetTransform().SetLocalScale(Vector3(c.scale));
        const auto& list = Build();
        EXPECT_NEAR(Bounds(list).w, reference * c.factor, 0.5f);
        if (c.factor == 0.0f) {
            EXPECT_TRUE(list.empty());
        } else {
            // Still centred on the projected point.
            const Vector4 box = Bounds(list);
            EXPECT_NEAR(box.y + box.w * 0.5f, static_cast<float>(c.height) * 0.5f, 4.0f * c.factor);
        }
    }
}

TEST_F(WorldLabelTest, NothingIsDrawnWhileHiddenOrWithoutACamera) {
    engine::WorldLabel* label = MakeLabel({0, 0, 0});
    ASSERT_FALSE(Build().empty());
    label->SetEnabled(false);
    EXPECT_TRUE(Build().empty());
    label->SetEnabled(true);
    label->GetSceneObject().SetActive(false);
    EXPECT_TRUE(Build().empty());
    label->GetSceneObject().SetActive(true);
    label->font = "NoSuchFont";
    EXPECT_TRUE(Build().empty());
    label->font = "Display";
    camera->SetEnabled(false);
    EXPECT_TRUE(Build().empty());
    camera->SetEnabled(true);
    EXPECT_FALSE(Build().empty());
}

// Each label draws its shadow, outline and text before the next label, farthest first, under
// the canvases, and any number of labels of one font costs one batch.
TEST_F(WorldLabelTest, LabelsDrawFarthestFirstInOneBatchUnderTheCanvases) {
    engine::SceneObject* canvas = MakeCanvas();
    MakeRect("Panel", canvas, {0, 0, 100, 100})->AddComponent<engine::Image>();
    engine::WorldLabel* near = MakeLabel({-2, 0, 0}, "1");
    engine::WorldLabel* far = MakeLabel({2, 0, 30}, "2");
    for (engine::WorldLabel* label : {near, far}) {
        label->outline = true;
        label->outlineWidth = 3.0f;
        label->shadow = true;
        label->color = {1.0f, 1.0f, 1.0f, 0.5f};
    }
    const auto& list = Build();
    const auto& batches = list.batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].shading, engine::UiShading::DistanceText);
    EXPECT_EQ(batches[0].indexCount, 6u * 6u);
    EXPECT_EQ(batches[1].shading, engine::UiShading::Sprite);  // the panel, last
    struct Quad {
        bool far;
        float alpha;
        float outline;
    };
    // 3 units at size 40 is 0.6 of the field's reach outside the edge, which spans 0.5 of its
    // range; the shadow of outlined text is outlined too. Both fade with the text.
    const Quad quads[] = {
        {true, 0.35f * 0.5f, 0.3f},  {true, 0.8f * 0.5f, 0.3f},  {true, 0.5f, 0.0f},
        {false, 0.35f * 0.5f, 0.3f}, {false, 0.8f * 0.5f, 0.3f}, {false, 0.5f, 0.0f},
    };
    for (std::size_t i = 0; i < std::size(quads); ++i) {
        SCOPED_TRACE(i);
        const engine::UiVertex& corner = list.vertices()[i * 4];
        EXPECT_EQ(corner.position.x > 270.0f, quads[i].far);  // the far label lies right of centre
        EXPECT_FLOAT_EQ(corner.color.a, quads[i].alpha);
        EXPECT_NEAR(corner.outline, quads[i].outline, 1e-4f);
    }
}

TEST_F(WorldLabelTest, ALabelsOutlineDrawsUnderItsText) {
    engine::SceneObject* canvas = MakeCanvas();
    auto* label = MakeRect("Label", canvas, {0, 0, 200, 60})->AddComponent<engine::Label>();
    label->SetText("ok");
    label->font = "Display";
    label->fontSize = 40.0f;
    label->outline = true;
    label->outlineWidth = 100.0f;  // beyond what the field holds: a tenth of the size
    const auto& list = Build();
    ASSERT_EQ(list.vertices().size(), 4u * 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(list.vertices()[i * 4].outline, i < 2 ? 0.4f : 0.0f, 1e-4f);
}

}  // namespace
