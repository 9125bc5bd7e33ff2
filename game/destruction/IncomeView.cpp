/*
 * Turns a paid amount into popup text, so 3 reads "+3"; the text is kept even without a label.
 */
#include "game/destruction/IncomeView.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/WorldLabel.h"

namespace cubeshot {

void IncomeView::ChangeValue(int newValue) {
    incomeValue = newValue;
    valueText = fmt::format("+{0}", newValue);
    if (auto* label = GetSceneObject().GetComponent<engine::WorldLabel>()) label->SetText(valueText);
}

}  // namespace cubeshot
