#include "game/destruction/IncomeView.h"

#include <fmt/format.h>

namespace cubeshot {

void IncomeView::ChangeValue(int newValue) {
    incomeValue = newValue;
    valueText = fmt::format("+{0}", newValue);
}

}  // namespace cubeshot
