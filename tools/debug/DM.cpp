/*
 * Keeps a list of debug entries cloned from templates and switches the menu that shows them
 * between hidden, closed and open. The `RegisterDebugMenu` overloads pick a template and hand over
 * to `Register`, which clones it, wires the callback, records the id and restacks the rows.
 * `items` finds an entry by id while `order_` holds the row order, so adding or removing an entry
 * has to change both. The stored menu and the availability flags are static, shared by all callers
 * and refreshed through `Instance`.
 */
#include "tools/debug/DM.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "tools/debug/DMTextField.h"

namespace cubeshot {

engine::Ref<DM> DM::instance;
bool DM::availableDebugMenu = false;
bool DM::enabledByHost = false;

// The stored menu is reused only while it is alive and belongs to `world`; asking with another
// world searches again and replaces it. When the search finds nothing, a null reference is stored,
// so the next call searches and warns again.
DM* DM::Instance(engine::World& world) {
    DM* current = instance.Get();
    if (current == nullptr || &current->GetWorld() != &world) {
        current = world.FindObjectOfType<DM>(true);
        if (current == nullptr) engine::Log::Warning(DMNotFound);
        instance = engine::Ref<DM>(current);
        availableDebugMenu = enabledByHost;
    }
    return current;
}

void DM::SetEnabledByHost(bool enabled) {
    enabledByHost = enabled;
    // Without a live menu only the host's setting changes; `Instance` copies it into
    // `availableDebugMenu` at its next search.
    if (instance.IsAlive()) availableDebugMenu = enabled;
}

// `Fn` keeps the callback's exact type, so the `Init` call below resolves to the overload that
// reads the matching kind of input.
template <class Fn>
int DM::Register(const engine::Ref<DMItem>& itemTemplate, std::string_view label, Fn callback,
                 std::string_view buttonLabel, const engine::Color& color) {
    if (!availableDebugMenu) return 0;
    const DMItem* original = itemTemplate.Get();
    engine::SceneObject* parent = content.Get();
    if (original == nullptr || parent == nullptr) {
        engine::Log::Error("Missing debug menu entry template or content", this);
        return 0;
    }
    engine::SceneObject* created =
        GetWorld().Instantiate(original->GetSceneObject(), &parent->GetTransform());
    auto* item = created != nullptr ? created->GetComponent<DMItem>() : nullptr;
    if (item == nullptr) return 0;
    item->Init(label, std::move(callback), buttonLabel, color);
    // The id is the clone's own instance id, the key that `GetDMItem` and `Clear` expect back.
    const int id = created->GetInstanceID();
    items[id] = engine::Ref<DMItem>(item);
    order_.push_back(id);
    LayoutEntries();
    return id;
}

int DM::RegisterDebugMenu(std::string_view label, std::function<void(engine::Vector3)> callback,
                          std::string_view buttonLabel, const engine::Color& color) {
    return Register(inputFieldVector, label, std::move(callback), buttonLabel, color);
}
// Decimals, whole numbers and text share the `inputField` template; they differ only in how the
// entry reads the field when pressed.
int DM::RegisterDebugMenu(std::string_view label, std::function<void(float)> callback,
                          std::string_view buttonLabel, const engine::Color& color) {
    return Register(inputField, label, std::move(callback), buttonLabel, color);
}
int DM::RegisterDebugMenu(std::string_view label, std::function<void(int)> callback,
                          std::string_view buttonLabel, const engine::Color& color) {
    return Register(inputField, label, std::move(callback), buttonLabel, color);
}
int DM::RegisterDebugMenu(std::string_view label, std::function<void(std::string)> callback,
                          std::string_view buttonLabel, const engine::Color& color) {
    return Register(inputField, label, std::move(callback), buttonLabel, color);
}
int DM::RegisterDebugMenu(std::string_view label, std::function<void(bool)> callback,
                          std::string_view buttonLabel, const engine::Color& color) {
    return Register(toggle, label, std::move(callback), buttonLabel, color);
}
int DM::RegisterDebugMenu(std::string_view label, std::function<void()> callback,
                          std::string_view buttonLabel, const engine::Color& color) {
    return Register(button, label, std::move(callback), buttonLabel, color);
}

// An unknown id and an entry whose object is already gone give the same result: null and a
// warning.
DMItem* DM::GetDMItem(int id) {
    const auto found = items.find(id);
    DMItem* item = found != items.end() ? found->second.Get() : nullptr;
    if (item == nullptr) engine::Log::Warning(fmt::format("Item not found in DM id:{0}", id));
    return item;
}

void DM::Clear(int id) {
    if (!availableDebugMenu) return;
    const auto found = items.find(id);
    if (found == items.end()) return;
    if (auto* item = found->second.Get()) item->Destroy();
    items.erase(found);
    // The id leaves `order_` before the layout runs, so the rows below move up into the gap.
    std::erase(order_, id);
    LayoutEntries();
}

void DM::ClearAll() {
    if (!availableDebugMenu) return;
    for (auto& [id, item] : items)
        if (auto* live = item.Get()) live->Destroy();
    items.clear();
    order_.clear();
}

// Stacks the rows by a running offset. With heights 40 and 60 and a spacing of 8, the first row
// sits at 0, the second at -48, and a third would start at -116.
void DM::LayoutEntries() {
    float top = 0.0f;
    for (const int id : order_) {
        const auto found = items.find(id);
        const DMItem* item = found != items.end() ? found->second.Get() : nullptr;
        // A destroyed entry that was never cleared is skipped without adding to `top`, so it
        // leaves no hole.
        if (item == nullptr) continue;
        auto* rect = item->GetSceneObject().GetComponent<engine::RectTransform>();
        if (rect == nullptr) continue;
        // Read before the anchors change, because a stretched rect's size depends on them. With
        // both anchors on the top edge, the size delta's y is the height itself.
        const float height = rect->size().y;
        rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        rect->SetSizeDelta({rect->sizeDelta().x, height});
        rect->SetAnchoredPosition({0.0f, -top});
        top += height + rowSpacing;
    }
}

void DM::HideMenu() {
    open_ = false;
    if (auto* offer = enterMenu.Get()) offer->SetActive(false);
    for (const auto& part : debugMenu)
        if (auto* object = part.Get()) object->SetActive(false);
}

void DM::ExitMenuState() {
    open_ = false;
    // Dropping the focus here keeps a reopened menu from sending keystrokes to the field used last
    // time.
    Focus(nullptr);
    if (auto* offer = enterMenu.Get()) offer->SetActive(true);
    for (const auto& part : debugMenu)
        if (auto* object = part.Get()) object->SetActive(false);
}

void DM::EnterMenuState() {
    open_ = true;
    if (auto* offer = enterMenu.Get()) offer->SetActive(false);
    for (const auto& part : debugMenu)
        if (auto* object = part.Get()) object->SetActive(true);
}

void DM::ToggleMenu(engine::World& world) {
    DM* menu = Instance(world);
    // Availability is tested after `Instance`, since that call may have just reset it.
    if (menu == nullptr || !availableDebugMenu) return;
    if (menu->IsOpen()) {
        menu->ExitMenuState();
    } else {
        menu->EnterMenuState();
    }
}

// Text is dropped when the menu is closed or no field has the focus.
void DM::TypeText(engine::World& world, std::string_view utf8) {
    DM* menu = Instance(world);
    if (menu == nullptr || !menu->open_) return;
    if (auto* field = menu->focused_.Get()) field->Type(utf8);
}

void DM::EraseText(engine::World& world) {
    DM* menu = Instance(world);
    if (menu == nullptr || !menu->open_) return;
    if (auto* field = menu->focused_.Get()) field->EraseLast();
}

void DM::Focus(DMTextField* field) {
    // Focusing the field that already has the keyboard skips the release, so it is not switched
    // off and on again.
    if (auto* previous = focused_.Get(); previous != nullptr && previous != field)
        previous->SetFocused(false);
    focused_ = engine::Ref<DMTextField>(field);
    if (field != nullptr) field->SetFocused(true);
}

void DM::Awake() {
    HideMenu();
}

void DM::Start() {
    if (auto* opener = enter.Get()) opener->onClick.Subscribe(this, &DM::EnterMenuState);
    // The open and close handlers are subscribed even when the menu is unavailable; what stays
    // hidden then is the button that would open it.
    if (auto* closer = exit.Get()) closer->onClick.Subscribe(this, &DM::ExitMenuState);
    // The corner button is offered only where the menu can be used.
    if (Instance(GetWorld()) == this && availableDebugMenu) ExitMenuState();
}

void DM::OnDestroy() {
    // Another menu may be the stored one, so only the stored menu clears the reference.
    if (instance.Get() == this) instance.Reset();
}

}  // namespace cubeshot
