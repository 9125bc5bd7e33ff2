/*
 * Loads an authored scene from the source tree's content folder and operates it as a user would,
 * tapping the centre of its button and its toggle. Component types are registered before the scene
 * is loaded, and frames are stepped before any rectangle is read. The draw list and the error log
 * are checked last, after the taps.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/render/RenderContent.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiContent.h"
#include "tests/support/WorldFixture.h"

namespace {

using UiContentTest = testing_support::WorldFixture;

engine::Vector2 CentreOf(const engine::Component& widget) {
    const engine::Vector4 r = widget.GetSceneObject().GetComponent<engine::RectTransform>()->screenRect();
    return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
}

TEST_F(UiContentTest, TheAuthoredShowcaseIsAWorkingUi) {
    auto& content =
        world->AddSystem<engine::ContentLibrary>(std::filesystem::path(CUBESHOT_SOURCE_DIR) / "content");
    engine::RegisterRenderContent(content.Types());
    engine::RegisterUiContent(content.Types());
    auto& scenes = world->AddSystem<engine::SceneManager>(*world, content);
    const auto loaded = scenes.LoadScene("UiShowcase");
    ASSERT_TRUE(loaded) << loaded.Error();
    StepFrames(2);

    auto buttons = world->FindObjectsOfType<engine::Button>();
    auto toggles = world->FindObjectsOfType<engine::Toggle>();
    ASSERT_EQ(buttons.size(), 1u);
    ASSERT_EQ(toggles.size(), 1u);
    int clicks = 0;
    buttons[0]->onClick.Subscribe([&] { ++clicks; });
    auto& input = engine::PointerInput::Of(*world);
    input.Press(0, CentreOf(*buttons[0]));
    input.Release(0, CentreOf(*buttons[0]));
    EXPECT_EQ(clicks, 1);
    // The toggle has to start on, so that one tap turns it off and its graphic is disabled with
    // it.
    ASSERT_TRUE(toggles[0]->isOn());
    input.Press(0, CentreOf(*toggles[0]));
    input.Release(0, CentreOf(*toggles[0]));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_FALSE(toggles[0]->graphic->Enabled());

    const auto& list = engine::UiDrawQueue::Of(*world).Build();
    EXPECT_GE(list.batches().size(), 3u);  // sprites and text alternate
    for (auto* label : world->FindObjectsOfType<engine::Label>()) EXPECT_FALSE(label->Glyphs().empty());
    // A font that cannot be found is logged as an error, so an empty log also covers the fonts the
    // scene's labels name.
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
}

}  // namespace
