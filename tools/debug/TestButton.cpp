/*
 * Passes clicks on to the event bus. Awake finds the bus and subscribes OnClick to the button
 * beside it; without either of them, clicks change nothing.
 */
#include "tools/debug/TestButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "framework/MC.h"

namespace cubeshot {

void TestButton::Awake() {
    MC::Instance().GetSingleComponent(this, gameEventSystem, true);
    if (auto* button = GetSceneObject().GetComponent<engine::Button>())
        button->onClick.Subscribe(this, &TestButton::OnClick);
}

void TestButton::OnClick() {
    if (auto* bus = gameEventSystem.Get()) bus->HandleChangeGameState(gameState);
}

}  // namespace cubeshot
