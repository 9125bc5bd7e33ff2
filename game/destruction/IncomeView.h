#pragma once

#include <cstdint>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace cubeshot {

/// A pooled world-space popup showing the money a cube paid ("+3") through the `WorldLabel`
/// beside it.
///
/// The text is rewritten only when the value changes, so the template's own text (and its
/// label's) must read "+1", matching the default value.
class IncomeView final : public engine::ComponentOf<IncomeView> {
public:
    int IncomeValue() const { return incomeValue; }
    void ChangeValue(int newValue);
    /// What the popup shows.
    const std::string& Text() const { return valueText; }

    void Fields(engine::FieldVisitor& v) {
        v.Field("valueText", valueText);
        v.Field("incomeValue", incomeValue);
    }

private:
    std::string valueText = "+1";
    std::int32_t incomeValue = 1;
};

}  // namespace cubeshot
