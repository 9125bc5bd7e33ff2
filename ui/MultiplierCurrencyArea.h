#pragma once

#include <cstdint>

#include "ui/CurrencyArea.h"

namespace cubeshot {

/// A money counter with a multiplier label ("x2"): the wallet while a money booster runs.
class MultiplierCurrencyArea final : public engine::ComponentOf<MultiplierCurrencyArea, CurrencyArea> {
public:
    using CurrencyArea::Init;
    /// Binds the counter to `currencyAmount` and writes "x{coefficient}".
    void Init(SerializedObservableData<std::int32_t>& currencyAmount, int multiplierCoefficient);

    void Fields(engine::FieldVisitor& v) {
        CurrencyArea::Fields(v);
        v.Field("multiplierText", multiplierText);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    /// The label of the multiplier (configured).
    engine::Ref<engine::Label> multiplierText;
};

}  // namespace cubeshot
