/*
 * Plays pointer input and frame time into buttons, toggles and UI tweens, then checks the tints,
 * states and events that come out. Tests place rects on the fixture's canvas, add widgets to them
 * and press at points in the same coordinates as those rects. Clicks and direct setters are
 * checked straight after the call, while a group's effect on the tint and the progress of tweens
 * are checked after stepping frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Color;
using engine::Vector2;

class WidgetTest : public ui_test::UiFixture {
protected:
    // The base fixture is constructed first, so world is ready when the reference member is bound
    // here.
    WidgetTest() : input(engine::PointerInput::Of(*world)) { canvas = MakeCanvas(); }

    // Press and release share pointer 0 and one position, which makes a click. No frame passes in
    // between, so callers check the outcome at once.
    void Tap(Vector2 at) {
        input.Press(0, at);
        input.Release(0, at);
    }

    engine::PointerInput& input;
    engine::SceneObject* canvas = nullptr;
};

TEST_F(WidgetTest, ButtonsTintTheirGraphicForPressedAndDisabled) {
    engine::SceneObject* object = MakeRect("Button", canvas, {0, 0, 100, 100});
    auto* image = object->AddComponent<engine::Image>();
    auto* button = object->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    EXPECT_EQ(image->tint(), button->normalColor);

    input.Press(0, {50, 50});
    EXPECT_EQ(image->tint(), button->pressedColor);
    input.Release(0, {50, 50});
    EXPECT_EQ(image->tint(), button->normalColor);
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    EXPECT_EQ(image->tint(), button->disabledColor);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->tint(), button->disabledColor);

    // A group above that is not interactable disables the button from the next frame on.
    button->SetInteractable(true);
    auto* group = canvas->AddComponent<engine::CanvasGroup>();
    group->interactable = false;
    // No frame has run since the group was closed, yet the tap must already be refused; the tint
    // is given a frame to follow.
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    StepFrames(1);
    EXPECT_EQ(image->tint(), button->disabledColor);
    group->interactable = true;
    StepFrames(1);
    EXPECT_EQ(image->tint(), button->normalColor);
    Tap({50, 50});
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, TogglesFlipOnClickAndShowTheirCheckMark) {
    engine::SceneObject* object = MakeRect("Toggle", canvas, {0, 0, 100, 100});
    object->AddComponent<engine::Image>();
    auto* check = MakeRect("Check", object, {20, 20, 60, 60})->AddComponent<engine::Image>();
    // The mark spans 20 to 80 on both axes and so covers the tap at 50; as a non-target it leaves
    // the toggle's own image to take the pointer.
    check->raycastTarget = false;
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->graphic = check;
    std::vector<bool> values;
    toggle->onValueChanged.Subscribe([&](bool on) { values.push_back(on); });

    // A new toggle starts on, so the first tap turns it off.
    Tap({50, 50});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->Enabled());
    Tap({50, 50});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->Enabled());
    toggle->SetIsOn(true);  // no change, no event
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->Enabled());
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    toggle->SetInteractable(false);
    Tap({50, 50});
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(WidgetTest, ACopiedToggleWorksOnItsOwnCheckMark) {
    engine::SceneObject* object = MakeRect("Toggle", canvas, {0, 0, 100, 100});
    object->AddComponent<engine::Image>();
    auto* check = MakeRect("Check", object, {20, 20, 60, 60})->AddComponent<engine::Image>();
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->graphic = check;
    int originalChanges = 0;
    toggle->onValueChanged.Subscribe([&](bool) { ++originalChanges; });

    engine::SceneObject* copy = world->Instantiate(*object, &canvas->GetTransform());
    auto* copiedToggle = copy->GetComponent<engine::Toggle>();
    // Moves the copy to 200..300 on x, clear of the original at 0..100, so the tap at x = 250 can
    // reach just one of them.
    copy->GetComponent<engine::RectTransform>()->SetAnchoredPosition({200, 0});
    ASSERT_NE(copiedToggle->graphic.Get(), nullptr);
    EXPECT_NE(copiedToggle->graphic.Get(), check);
    EXPECT_EQ(copiedToggle->graphic->GetSceneObject().GetTransform().parent(), &copy->GetTransform());
    Tap({250, 50});
    EXPECT_FALSE(copiedToggle->isOn());
    EXPECT_FALSE(copiedToggle->graphic->Enabled());
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->Enabled());
    EXPECT_EQ(originalChanges, 0);  // listeners are not copied
}

TEST_F(WidgetTest, TweensMoveFadeAndColourUiTargets) {
    auto& tweens = engine::TweenSystem::Of(*world);
    engine::SceneObject* object = MakeRect("Panel", canvas, {0, 0, 100, 100});
    auto* rect = object->GetComponent<engine::RectTransform>();
    auto* image = object->AddComponent<engine::Image>();
    auto* label = MakeRect("Text", object, {0, 0, 100, 100})->AddComponent<engine::Label>();
    auto* group = object->AddComponent<engine::CanvasGroup>();

    // Linear easing makes the midpoint predictable: 0.25 s of 0.5 s towards x = 200 gives 100. At
    // 400 units a second, the tolerance of 4 allows 0.01 s of drift in the steps.
    engine::TweenAnchorPos(tweens, *rect, {200, 300}, 0.5f).SetEase(engine::Ease::Linear);
    engine::TweenSizeDelta(tweens, *rect, {50, 20}, 0.5f);
    engine::TweenColor(tweens, *image, Color(1, 0, 0, 0.5f), 0.5f);
    engine::TweenFade(tweens, *label, 0.0f, 0.5f);
    engine::TweenFade(tweens, *group, 0.25f, 0.5f);
    tweens.Scale(object->GetTransform(), 2.0f, 0.5f);
    StepSeconds(0.25f);
    EXPECT_NEAR(rect->anchoredPosition().x, 100.0f, 4.0f);  // half way, linear
    // Brings the total to 0.55 s, past the 0.5 s durations above, so the end values can be
    // compared exactly.
    StepSeconds(0.3f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(200, 300));
    EXPECT_EQ(rect->sizeDelta(), Vector2(50, 20));
    EXPECT_EQ(image->color, Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(label->color.a, 0.0f);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(rect->screenRect(), engine::Vector4(200, 300, 100, 40));  // scaled about its corner pivot

    // A tween whose target dies ends with it.
    auto fade = engine::TweenFade(tweens, *image, 1.0f, 1.0f);
    StepFrames(1);
    world->Destroy(object);
    StepFrames(2);
    // The fade asks for a full second and just three frames have run, so an inactive handle means
    // the destruction ended it, not completion.
    EXPECT_FALSE(fade.IsActive());
}

}  // namespace
