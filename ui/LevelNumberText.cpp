/*
 * Writes the level label once, when the component starts; currentLevel counts from 0, so a stored
 * 4 reads "LVL 5".
 */
#include "ui/LevelNumberText.h"

#include <fmt/format.h>

#include "framework/MC.h"
#include "persistence/LevelsDb.h"

namespace cubeshot {

void LevelNumberText::Start() {
    LevelsDb* levelsDb = nullptr;
    if (!MC::Instance().GetSingleComponent(this, levelsDb, true)) return;
    auto* text = label.Get();
    if (text == nullptr) return;
    text->SetText(fmt::format("LVL {0}", levelsDb->currentLevel + 1));
}

}  // namespace cubeshot
