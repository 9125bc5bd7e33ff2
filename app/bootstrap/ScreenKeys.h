#pragma once

namespace cubeshot {

/// Keyboard stand-ins for the screens' buttons, sent as the buttons would send them: clicks on
/// the game event bus. Each does nothing in a state where its button is not shown, or before
/// the bus is registered.
namespace ScreenKeys {

/// The screen's main button: "start" in the main menu, "next" on a win (once the next level is
/// loaded), "menu" on a loss.
void PressMainButton();
/// Restart the level: while playing, or on a loss.
void PressRestart();

}  // namespace ScreenKeys
}  // namespace cubeshot
