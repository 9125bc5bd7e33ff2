/*
 * Ties the classes of the screens and their widgets to the names under which content refers to
 * them. ScreensConfig is registered as an asset because it derives from Asset and belongs to no
 * scene object; the others are components.
 */
#include "ui/ScreensContent.h"

#include "engine/content/ContentTypes.h"
#include "ui/ClipView.h"
#include "ui/ConfettiAnimation.h"
#include "ui/CurrencyArea.h"
#include "ui/GameScreen.h"
#include "ui/LevelNumberText.h"
#include "ui/LoseScreen.h"
#include "ui/MainMenuScreen.h"
#include "ui/MultiplierCurrencyArea.h"
#include "ui/OverlayController.h"
#include "ui/PulseAnimation.h"
#include "ui/SafeArea.h"
#include "ui/ScreensConfig.h"
#include "ui/ScreensController.h"
#include "ui/VibrationsButton.h"
#include "ui/VibrationsController.h"
#include "ui/WinScreen.h"

namespace cubeshot {

// The strings are the content names, separate from the C++ names: renaming a class must leave its
// string alone, or content written with the old name no longer matches.
void RegisterScreensContent(engine::ContentTypes& types) {
    types.RegisterAsset<ScreensConfig>("ScreensConfig");
    types.RegisterComponent<ScreensController>("ScreensController");
    types.RegisterComponent<MainMenuScreen>("MainMenuScreen");
    types.RegisterComponent<GameScreen>("GameScreen");
    // The shared base ResultScreen has no entry here; its two concrete classes are registered
    // instead.
    types.RegisterComponent<WinScreen>("WinScreen");
    types.RegisterComponent<LoseScreen>("LoseScreen");
    types.RegisterComponent<CurrencyArea>("CurrencyArea");
    // A derived component needs its own entry beside its base, since each name stands for one
    // concrete class.
    types.RegisterComponent<MultiplierCurrencyArea>("MultiplierCurrencyArea");
    types.RegisterComponent<ClipView>("ClipView");
    types.RegisterComponent<ConfettiAnimation>("ConfettiAnimation");
    types.RegisterComponent<VibrationsButton>("VibrationsButton");
    types.RegisterComponent<VibrationsController>("VibrationsController");
    types.RegisterComponent<SafeArea>("SafeArea");
    types.RegisterComponent<OverlayController>("OverlayController");
    types.RegisterComponent<LevelNumberText>("LevelNumberText");
    types.RegisterComponent<PulseAnimation>("PulseAnimation");
}

}  // namespace cubeshot
