#pragma once

#include <cstdint>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "framework/ObservableObject.h"
#include "framework/SerializedObservableData.h"
#include "ui/ObservableBinding.h"

namespace cubeshot {

/// A money counter: shows a number in the one money format of the game (`FormatNumber`), bound
/// to an observable value or set once. Unbinds itself when destroyed.
class CurrencyArea : public engine::ComponentOf<CurrencyArea> {
public:
    /// Up to 1000 the plain number (sign kept); above, whole thousands with "k" and one
    /// truncated decimal when the hundreds are not 0: 1001 "1k", 1100 "1.1k", 999999 "999.9k".
    static std::string FormatNumber(int number);

    /// Shows the value now and after every assignment.
    void Init(SerializedObservableData<std::int32_t>& currencyAmount);
    void Init(ObservableObject<std::int32_t>& currencyAmount);
    /// Shows `prefix` and the formatted number once ("+" for gains, "" for prices); unbinds.
    void Init(int currencyAmount, const std::string& prefix);

    void OnDestroy() override { binding_.Reset(); }

    void Fields(engine::FieldVisitor& v) { v.Field("currencyText", currencyText); }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    /// The label that shows the number (configured).
    engine::Ref<engine::Label> currencyText;

protected:
    void Show(int value);

private:
    ObservableBinding binding_;
};

}  // namespace cubeshot
