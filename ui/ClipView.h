#pragma once

#include <cstdint>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/ObservableObject.h"
#include "ui/ObservableBinding.h"

namespace cubeshot {

/// The rounds left in the clip: " {0}" with the plain number (never abbreviated), bound to
/// the player's ammunition; unbinds itself when destroyed. The unlimited variant (a template of
/// its own with `infinityImage`) is shown without `Init`.
class ClipView final : public engine::ComponentOf<ClipView> {
public:
    void Init(ObservableObject<std::int32_t>& currentClipAmount);

    void OnDestroy() override { binding_.Reset(); }

    void Fields(engine::FieldVisitor& v) {
        v.Field("currentClipAmountText", currentClipAmountText);
        v.Field("infinityImage", infinityImage);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    engine::Ref<engine::Label> currentClipAmountText;
    /// Part of the unlimited variant's look; nothing here changes it.
    engine::Ref<engine::Image> infinityImage;

private:
    void Show(std::int32_t amount);

    ObservableBinding binding_;
};

}  // namespace cubeshot
