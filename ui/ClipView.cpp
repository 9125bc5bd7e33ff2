/*
 * Mirrors an observable count in a label: Init binds Show to later changes, then calls it once for
 * the current value.
 */
#include "ui/ClipView.h"

#include <fmt/format.h>

namespace cubeshot {

void ClipView::Init(ObservableObject<std::int32_t>& currentClipAmount) {
    engine::Ref<ClipView> self(this);
    binding_.Bind(currentClipAmount.ChangedCallback, [self](std::int32_t value) {
        if (auto* view = self.Get()) view->Show(value);
    });
    Show(currentClipAmount.Value());
}

void ClipView::Show(std::int32_t amount) {
    if (auto* text = currentClipAmountText.Get()) text->SetText(fmt::format(" {0}", amount));
}

}  // namespace cubeshot
