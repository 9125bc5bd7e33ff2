/*
 * Feeds presses, moves and releases to PointerInput by hand and checks which objects hear about
 * them, and in what order. Recorders and click listeners write into one shared journal, so the
 * order across objects, and between a button's onClick and its pointer handlers, is compared as a
 * single list of strings. The fixture lays out overlapping elements whose creation order decides
 * which lies on top. Events arrive during the input call itself; no test steps the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerInput.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Vector2;
using Journal = std::vector<std::string>;

// The count is held pointers plus simulated fingers: pointers 0 and 3 make 2, three simulated make
// 5, releasing pointer 0 leaves 4. A negative simulated count is taken as zero, so only pointer 3
// remains at the end.
TEST(PointerInputCountTest, TouchCountHoldsPressedPointersAndSimulatedFingers) {
    engine::World world;
    auto& input = engine::PointerInput::Of(world);
    // Of returns the one instance that belongs to the world, so tests and engine code share the
    // same pointer state.
    EXPECT_EQ(&input, &engine::PointerInput::Of(world));
    input.Press(0, {10.0f, 10.0f});
    input.Press(3, {20.0f, 10.0f});
    input.Press(3, {30.0f, 10.0f});  // already down: ignored
    EXPECT_EQ(input.touchCount(), 2);
    input.SetSimulatedTouches(3);
    EXPECT_EQ(input.touchCount(), 5);
    input.Release(0, {10.0f, 10.0f});
    input.Release(7, {10.0f, 10.0f});  // never pressed: ignored
    input.Move(7, {10.0f, 10.0f});
    EXPECT_EQ(input.touchCount(), 4);
    EXPECT_FALSE(input.IsPressed(0));
    EXPECT_TRUE(input.IsPressed(3));
    input.SetSimulatedTouches(-2);
    EXPECT_EQ(input.touchCount(), 1);
}

/// A 540 x 960 screen in canvas units of pixels: a full-screen background that records the
/// pointer, and buttons, images and groups laid over it.
class PointerInputTest : public ui_test::UiFixture {
protected:
    // The base class has already built the world when `input` binds to it. The journal is also
    // constructed before the body runs, so its address can be handed to recorders.
    PointerInputTest() : input(engine::PointerInput::Of(*world)) {
        canvas = MakeCanvas();
        // Created first, so it lies beneath its later siblings and hears only what they let
        // through.
        background = MakeRect("Background", canvas, {0, 0, 540, 960});
        // Invisible, like a full-screen touch surface: it still takes the pointer.
        background->AddComponent<engine::Image>()->color.a = 0.0f;
        background->AddComponent<ui_test::PointerRecorder>(&journal);

        // Play covers x 100 to 300 and y 100 to 200. The badge starts at (250, 150), so the two
        // overlap in x 250 to 300, y 150 to 200; taps meant for Play must stay out of that area.
        MakeButton("Play", canvas, {100, 100, 200, 100});
        // A plain image over the right half of Play, without handlers of its own.
        MakeRect("Badge", canvas, {250, 150, 100, 100})->AddComponent<engine::Image>();
        MakeButton("Disabled", canvas, {100, 300, 200, 100})->SetInteractable(false);
        MakeButton("Under", canvas, {100, 500, 200, 100});
        // Glass covers exactly the same area as Under and lies above it, so only raycastTarget
        // decides whether Under can be pressed.
        MakeRect("Glass", canvas, {100, 500, 200, 100})->AddComponent<engine::Image>()->raycastTarget = false;
        // The group sits on the parent, and its setting has to reach the button inside, which
        // covers y 700 to 800 on the canvas (650 + 50 upwards).
        engine::SceneObject* ghost = MakeRect("Ghost", canvas, {0, 650, 540, 200});
        ghost->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
        MakeButton("GhostButton", ghost, {100, 50, 200, 100});
        engine::Button* shop = MakeButton("Shop", canvas, {350, 300, 150, 100});
        // The label covers the whole button and has no handlers of its own, so a press on it has
        // to pass up to its parent.
        MakeRect("ShopLabel", &shop->GetSceneObject(), {0, 0, 150, 100})->AddComponent<engine::Label>();
        // Hidden is inactive as an object, while Off below keeps its Button and loses only the
        // image: without an enabled graphic there is nothing to hit.
        MakeButton("Hidden", canvas, {350, 500, 150, 100})->GetSceneObject().SetActive(false);
        MakeButton("Off", canvas, {350, 100, 150, 100})
            ->GetSceneObject()
            .GetComponent<engine::Image>()
            ->SetEnabled(false);
    }

    // The image gives the button an area to hit, and the recorder goes on after the Button;
    // journals expect "onClick" before the recorder's "click". The listener copies `name`, because
    // the reference parameter is gone by the time a click arrives.
    engine::Button* MakeButton(const std::string& name, engine::SceneObject* parent,
                               const engine::Vector4& rect) {
        engine::SceneObject* object = MakeRect(name, parent, rect);
        object->AddComponent<engine::Image>();
        auto* button = object->AddComponent<engine::Button>();
        button->onClick.Subscribe([this, name] { journal.push_back(name + ":onClick"); });
        object->AddComponent<ui_test::PointerRecorder>(&journal);
        return button;
    }

    // Press and release at one point with no move between, so a tap writes no "drag". The release
    // also frees pointer 0 for the next press, which would otherwise be ignored.
    void Tap(Vector2 at) {
        input.Press(0, at);
        input.Release(0, at);
    }

    engine::PointerInput& input;
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* background = nullptr;
    Journal journal;
};

/// What a recorder (and a button's click listener) write for one tap.
Journal Tapped(const std::string& name, bool clickListener) {
    // "begin" comes with the press, before any movement, and "end" closes the sequence after the
    // click, so even a plain tap is framed by a drag.
    Journal out{name + ":down", name + ":begin", name + ":up"};
    if (clickListener) out.push_back(name + ":onClick");
    out.push_back(name + ":click");
    out.push_back(name + ":end");
    return out;
}

TEST_F(PointerInputTest, ATapGoesToTheTopmostElementThatAcceptsIt) {
    const Journal onBackground = Tapped("Background", false);
    struct Case {
        const char* what;
        Vector2 at;
        Journal expected;
    };
    // The badge's empty journal shows that the topmost element takes the press even with no one to
    // handle it: it goes to ancestors, not to the sibling beneath. The disabled button's recorder
    // still hears the whole tap, and only onClick is missing.
    const Case cases[] = {
        {"empty screen", {20, 20}, onBackground},
        {"a button", {150, 150}, Tapped("Play", true)},
        {"an image over the button, without handlers", {280, 160}, {}},
        {"a disabled button hides what is under it, and does not click",
         {150, 350},
         Tapped("Disabled", false)},
        {"through an image that does not accept the pointer", {150, 550}, Tapped("Under", true)},
        {"through a group that does not block", {150, 750}, onBackground},
        {"a label inside a button presses the button", {400, 350}, Tapped("Shop", true)},
        {"an inactive button", {400, 550}, onBackground},
        {"a button whose image is disabled", {400, 150}, onBackground},
    };
    for (const Case& c : cases) {
        journal.clear();
        Tap(c.at);
        EXPECT_EQ(journal, c.expected) << c.what;
    }
}

TEST_F(PointerInputTest, ADragFollowsThePointerWithTheMovementSinceTheLastDrag) {
    auto* recorder = background->GetComponent<ui_test::PointerRecorder>();
    input.Press(0, {20, 20});
    input.Move(0, {25, 20});
    input.Move(0, {25, 20});    // no movement, no drag
    input.Move(0, {150, 150});  // over Play: the drag stays with the background
    input.Move(0, {140.5f, 153});
    input.Release(0, {140.5f, 153});
    ASSERT_EQ(recorder->drags.size(), 3u);
    // Deltas run from the previous move, not from the press: (25, 20) to (150, 150) gives (125,
    // 130), then (140.5, 153) gives (-9.5, 3). These values are exact in floating point, so plain
    // equality works.
    EXPECT_EQ(recorder->drags[0], Vector2(5, 0));
    EXPECT_EQ(recorder->drags[1], Vector2(125, 130));
    EXPECT_EQ(recorder->drags[2], Vector2(-9.5f, 3));
    // Released over Play: Play hears nothing, the background no click.
    EXPECT_EQ(journal, (Journal{"Background:down", "Background:begin", "Background:drag", "Background:drag",
                                "Background:drag", "Background:up", "Background:end"}));
}

TEST_F(PointerInputTest, APressThatStartsOnAButtonClicksOnlyWhenReleasedOnIt) {
    input.Press(0, {150, 150});
    input.Move(0, {20, 20});
    input.Release(0, {20, 20});
    // Play keeps the pointer it was pressed with, so the drag and release over the background are
    // still Play's, without a click.
    EXPECT_EQ(journal, (Journal{"Play:down", "Play:begin", "Play:drag", "Play:up", "Play:end"}));
    EXPECT_TRUE(background->GetComponent<ui_test::PointerRecorder>()->drags.empty());

    journal.clear();
    input.Press(0, {150, 150});
    input.Move(0, {20, 20});
    // Only the place of release decides the click; having left the button in between does not
    // matter. This point is also clear of the badge, which starts at x 250.
    input.Move(0, {160, 140});  // back on the button
    input.Release(0, {160, 140});
    EXPECT_EQ(journal, (Journal{"Play:down", "Play:begin", "Play:drag", "Play:drag", "Play:up",
                                "Play:onClick", "Play:click", "Play:end"}));
}

TEST_F(PointerInputTest, CancellingLiftsEveryPointerWithoutClicking) {
    input.Press(0, {150, 150});
    input.Press(1, {20, 20});
    input.Move(1, {30, 20});
    // Pointers are lifted in turn, 0 before 1, and each target gets "up" and "end" so that it can
    // finish what it began.
    input.CancelAll();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(journal,
              (Journal{"Play:down", "Play:begin", "Background:down", "Background:begin", "Background:drag",
                       "Play:up", "Play:end", "Background:up", "Background:end"}));
    journal.clear();
    input.Release(0, {150, 150});  // the host's late release finds nothing held
    EXPECT_TRUE(journal.empty());
}

TEST_F(PointerInputTest, PointersAreIndependentAndAHandlerMayDestroyItsObject) {
    input.Press(1, {150, 150});
    input.Press(2, {20, 20});
    input.Release(2, {20, 20});
    input.Release(1, {150, 150});
    // Pointer 2's complete tap sits between pointer 1's press and release, and must not cost Play
    // its click.
    Journal expected{"Play:down", "Play:begin"};
    for (const std::string& line : Tapped("Background", false)) expected.push_back(line);
    for (const char* line : {"Play:up", "Play:onClick", "Play:click", "Play:end"}) expected.push_back(line);
    EXPECT_EQ(journal, expected);

    // Relies on Play, the first button the fixture makes, being the first one found.
    auto* play = world->FindObjectsOfType<engine::Button>().front();
    // Subscribed after the fixture's own listener, so "Play:onClick" is written before the object
    // is destroyed. PointerInput is then in the middle of a release and must not call the vanished
    // target again.
    play->onClick.Subscribe([this, play] { world->DestroyImmediate(&play->GetSceneObject()); });
    journal.clear();
    Tap({150, 150});
    // The destroyed button's recorder hears no click and no drag end.
    EXPECT_EQ(journal, (Journal{"Play:down", "Play:begin", "Play:up", "Play:onClick"}));
    journal.clear();
    Tap({150, 150});  // the button is gone: the background takes it
    EXPECT_EQ(journal.front(), "Background:down");
}

TEST_F(PointerInputTest, AHigherCanvasAndATurnedButtonAreHitWhereTheyAreDrawn) {
    // A second canvas enabled later but sorted below the first takes nothing the first covers.
    engine::SceneObject* under = MakeCanvas();
    under->GetComponent<engine::Canvas>()->sortingOrder = -1;
    MakeButton("Beneath", under, {0, 0, 540, 960});
    Tap({20, 20});
    EXPECT_EQ(journal, Tapped("Background", false));
    journal.clear();
    // The new order counts from the very next tap, with no frame stepped in between.
    under->GetComponent<engine::Canvas>()->sortingOrder = 1;
    Tap({20, 20});
    EXPECT_EQ(journal, Tapped("Beneath", true));
    // Beneath fills the screen from the higher canvas and would take the taps that follow.
    under->SetActive(false);

    // A square button turned 45 degrees about its centre is a diamond: its old corners miss.
    engine::Button* turned = MakeButton("Turned", canvas, {300, 700, 100, 100});
    auto* rect = turned->GetSceneObject().GetComponent<engine::RectTransform>();
    rect->SetPivot({0.5f, 0.5f});
    // Moving the pivot to the centre changes what the position means; (350, 750) puts the square
    // back over x 300 to 400, y 700 to 800.
    rect->SetAnchoredPosition({350, 750});
    // The diamond reaches 50 * sqrt(2), about 70.7, from its centre along each axis, and a point
    // is inside when |dx| + |dy| is at most that. (305, 705) gives 45 + 45 = 90 and misses; (350,
    // 815) gives 0 + 65 and hits.
    turned->GetTransform().SetLocalEulerAngles({0, 0, 45});
    journal.clear();
    Tap({305, 705});  // inside the unturned square, outside the diamond
    EXPECT_EQ(journal, Tapped("Background", false));
    journal.clear();
    Tap({350, 815});  // above the unturned square, inside the diamond's top point
    EXPECT_EQ(journal, Tapped("Turned", true));
}

}  // namespace
