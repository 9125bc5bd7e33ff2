#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/ISingleComponent.h"
#include "game/flow/GameState.h"
#include "ui/BaseScreen.h"
#include "ui/ScreensConfig.h"

namespace cubeshot {

class GameEventSystem;

/// Shows exactly one screen, chosen by the game state: on every change of the state (also to the
/// state it already had) the old screen is destroyed and the new one is copied from its template
/// under the overlay and set up. Registers itself under ScreensController (mode None) when
/// created; `Setup` (start-up, once) starts listening to the bus.
///
/// The replaced screen is hidden at once and destroyed at the end of the frame; until then it is
/// marked closing (BaseScreen::IsClosing), so a search for the live screen skips it.
class ScreensController final : public engine::ComponentOf<ScreensController>, public ISingleComponent {
public:
    void Setup();

    void Awake() override;
    void OnDestroy() override;

    void Fields(engine::FieldVisitor& v) { v.Field("screensConfig", screensConfig); }

    std::shared_ptr<ScreensConfig> screensConfig;
    /// The screen now shown, or none.
    engine::Ref<BaseScreen> currentScreen;

private:
    void GameStateHandling(GameState state);
    void ShowMainMenuScreen();
    void ShowGameScreen();
    void ShowWinScreen();
    void ShowLoseScreen();
    template <class T>
    T* ShowScreen();
    void TryDestroyCurrentScreen();

    engine::Ref<GameEventSystem> subscribedBus_;
};

}  // namespace cubeshot
