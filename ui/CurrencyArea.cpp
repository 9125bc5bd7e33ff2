/*
 * Formats money amounts and keeps a label in step with them. The two observable overloads of Init
 * bind Show to later changes and call it once for the current value; the third writes fixed text.
 */
#include "ui/CurrencyArea.h"

#include <fmt/format.h>

namespace cubeshot {

std::string CurrencyArea::FormatNumber(int number) {
    if (number <= 1000) return fmt::format("{0}", number);
    const int thousands = number / 1000;
    const int rest = number % 1000;
    // Avoids a pointless ".0": 2050 gives "2k", while 25340 has a rest of 340 and gives "25.3k".
    if (rest < 100) return fmt::format("{0}k", thousands);
    return fmt::format("{0}.{1}k", thousands, rest / 100);
}

void CurrencyArea::Init(SerializedObservableData<std::int32_t>& currencyAmount) {
    engine::Ref<CurrencyArea> self(this);
    binding_.Bind(currencyAmount.DataChanged, [self](std::int32_t value) {
        if (auto* area = self.Get()) area->Show(value);
    });
    Show(currencyAmount.Value());
}

void CurrencyArea::Init(ObservableObject<std::int32_t>& currencyAmount) {
    engine::Ref<CurrencyArea> self(this);
    binding_.Bind(currencyAmount.ChangedCallback, [self](std::int32_t value) {
        if (auto* area = self.Get()) area->Show(value);
    });
    Show(currencyAmount.Value());
}

void CurrencyArea::Init(int currencyAmount, const std::string& prefix) {
    // Drops an earlier binding first, or its next change would overwrite the fixed text.
    binding_.Reset();
    if (auto* text = currencyText.Get()) text->SetText(prefix + FormatNumber(currencyAmount));
}

void CurrencyArea::Show(int value) {
    if (auto* text = currencyText.Get()) text->SetText(FormatNumber(value));
}

}  // namespace cubeshot
