/*
 * Shows the won level's number and starts the confetti once the base screen is set up, skipping
 * absent pieces.
 */
#include "ui/WinScreen.h"

#include <fmt/format.h>

#include "framework/MC.h"
#include "persistence/LevelsDb.h"

namespace cubeshot {

void WinScreen::Setup() {
    ResultScreen::Setup();
    LevelsDb* levelsDb = nullptr;
    MC::Instance().GetSingleComponent(this, levelsDb, true);
    // currentLevel is zero-based and must not have advanced yet: 4 shows "LVL 5 complete".
    if (levelsDb != nullptr)
        if (auto* text = levelText.Get())
            text->SetText(fmt::format("LVL {0} complete", levelsDb->currentLevel + 1));
    if (auto* confetti = confettiAnimation.Get()) confetti->PlayAnimation();
}

}  // namespace cubeshot
