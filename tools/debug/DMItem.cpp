/*
 * Connects one menu entry's widgets to a callback. Each `Init` overload wraps its typed callback
 * in a function that takes the entry, reads the matching input and passes the value on. `Bind`
 * stores that wrapper and subscribes to the button, so a click goes through `Press` to the
 * wrapper, and the input is read at that moment, not at registration.
 */
#include "tools/debug/DMItem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tools/debug/DMInputParse.h"

namespace cubeshot {
namespace {

// A field the template lacks, or one already destroyed, reads as empty text, which the number
// parsers turn into 0.
std::string_view TextOf(const engine::Ref<DMTextField>& field) {
    const auto* live = field.Get();
    return live != nullptr ? std::string_view(live->text()) : std::string_view();
}

}  // namespace

void DMItem::Bind(std::string_view label, std::string_view buttonCaption, const engine::Color& color,
                  std::function<void(const DMItem&)> press) {
    if (auto* caption = labelText.Get()) caption->SetText(std::string(label));
    // An empty caption or a default colour means "keep what the template shows", so neither can be
    // used to blank the button or reset the panel.
    if (!buttonCaption.empty())
        if (auto* caption = buttonLabel.Get()) caption->SetText(std::string(buttonCaption));
    if (color != engine::Color())
        if (auto* panel = panelColor.Get()) panel->color = color;

    // Stored before the button is looked up, so an entry without a button can still be run by
    // calling `Press` directly.
    press_ = std::move(press);
    // The old subscription is removed from the button it was made on, which `click_` remembers in
    // case `button` has been pointed elsewhere since. Without this, a second `Init` on the same
    // button would make one click run the callback twice.
    if (auto* previous = click_.button.Get()) previous->onClick.Unsubscribe(click_.token);
    click_ = {};
    auto* pressed = button.Get();
    if (pressed == nullptr) return;
    click_.button = engine::Ref<engine::Button>(pressed);
    // The entry may be destroyed before its button: each press takes it again.
    click_.token = pressed->onClick.Subscribe([self = engine::Ref<DMItem>(this)] {
        if (const auto* item = self.Get()) item->Press();
    });
}

void DMItem::Press() const {
    // `press_` is empty before the first `Init` or after one with an empty callback; calling an
    // empty `std::function` would throw.
    if (press_) press_(*this);
}

void DMItem::Init(std::string_view label, std::function<void(engine::Vector3)> callback,
                  std::string_view buttonCaption, const engine::Color& color) {
    // An empty callback is passed on as an empty wrapper, which `Press` can detect. Wrapping it in
    // the lambda would hide the emptiness until the call. The explicit `std::function` also gives
    // both branches of the conditional a common type.
    Bind(label, buttonCaption, color,
         callback ? [callback](const DMItem& item) { callback(item.ReadVector()); }
                  : std::function<void(const DMItem&)>());
}

void DMItem::Init(std::string_view label, std::function<void(float)> callback, std::string_view buttonCaption,
                  const engine::Color& color) {
    Bind(label, buttonCaption, color,
         callback ? [callback](const DMItem& item) { callback(item.ReadFloat()); }
                  : std::function<void(const DMItem&)>());
}

void DMItem::Init(std::string_view label, std::function<void(int)> callback, std::string_view buttonCaption,
                  const engine::Color& color) {
    Bind(label, buttonCaption, color,
         callback ? [callback](const DMItem& item) { callback(item.ReadInt()); }
                  : std::function<void(const DMItem&)>());
}

void DMItem::Init(std::string_view label, std::function<void(std::string)> callback,
                  std::string_view buttonCaption, const engine::Color& color) {
    Bind(label, buttonCaption, color,
         callback ? [callback](const DMItem& item) { callback(item.ReadText()); }
                  : std::function<void(const DMItem&)>());
}

void DMItem::Init(std::string_view label, std::function<void(bool)> callback, std::string_view buttonCaption,
                  const engine::Color& color) {
    Bind(label, buttonCaption, color,
         callback ? [callback](const DMItem& item) { callback(item.ReadToggle()); }
                  : std::function<void(const DMItem&)>());
}

void DMItem::Init(std::string_view label, std::function<void()> callback, std::string_view buttonCaption,
                  const engine::Color& color) {
    // This form has no input to read, so the entry argument is ignored.
    Bind(label, buttonCaption, color,
         callback ? [callback](const DMItem&) { callback(); } : std::function<void(const DMItem&)>());
}

// Removes the whole row object, not just this component. The menu's own records are untouched, so
// removal by id goes through `DM::Clear`, which also closes the gap.
void DMItem::Destroy() {
    GetWorld().Destroy(&GetSceneObject());
}

// Each axis is parsed separately: "1", "abc" and "2.5" give (1, 0, 2.5).
engine::Vector3 DMItem::ReadVector() const {
    return {DMInputParse::Float(TextOf(inputFieldX)), DMInputParse::Float(TextOf(inputFieldY)),
            DMInputParse::Float(TextOf(inputFieldZ))};
}

float DMItem::ReadFloat() const {
    return DMInputParse::Float(TextOf(inputField));
}

int DMItem::ReadInt() const {
    return DMInputParse::Int(TextOf(inputField));
}

std::string DMItem::ReadText() const {
    // Copied into a string of its own, so the callback's value does not depend on the field's
    // later contents.
    return std::string(TextOf(inputField));
}

bool DMItem::ReadToggle() const {
    const auto* live = toggle.Get();
    // A missing toggle reads as off.
    return live != nullptr && live->isOn();
}

}  // namespace cubeshot
