/*
 * Adds a fixed factor label to the money counter; the label is written once, so a new coefficient
 * needs another Init call.
 */
#include "ui/MultiplierCurrencyArea.h"

#include <fmt/format.h>

namespace cubeshot {

void MultiplierCurrencyArea::Init(SerializedObservableData<std::int32_t>& currencyAmount,
                                  int multiplierCoefficient) {
    CurrencyArea::Init(currencyAmount);
    if (auto* text = multiplierText.Get()) text->SetText(fmt::format("x{0}", multiplierCoefficient));
}

}  // namespace cubeshot
