#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/GameEventSystem.h"
#include "game/flow/GameState.h"

namespace cubeshot {

/// A developer button: each click of the button on its own object sets the game state to
/// `gameState` through the event bus, whatever the level flow is doing.
class TestButton : public engine::ComponentOf<TestButton> {
public:
    void Awake() override;

    void Fields(engine::FieldVisitor& v) { v.Field("gameState", gameState); }

    GameState gameState = GameState::Initialization;

private:
    void OnClick();

    engine::Ref<GameEventSystem> gameEventSystem;
};

}  // namespace cubeshot
