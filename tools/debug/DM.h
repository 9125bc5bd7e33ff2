#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "tools/debug/DMItem.h"

namespace engine {
class World;
}

namespace cubeshot {

class DMTextField;

namespace detail {
// The argument a callable takes: void for none, else its decayed type.
template <class M>
struct DMCallbackArgument;
template <class C, class R>
struct DMCallbackArgument<R (C::*)() const> {
    using type = void;
};
template <class C, class R>
struct DMCallbackArgument<R (C::*)()> {
    using type = void;
};
template <class C, class R, class A>
struct DMCallbackArgument<R (C::*)(A) const> {
    using type = std::decay_t<A>;
};
template <class C, class R, class A>
struct DMCallbackArgument<R (C::*)(A)> {
    using type = std::decay_t<A>;
};
}  // namespace detail

/// The developer menu: any part of the game adds an entry (a caption, an optional input and a
/// button) whose callback runs when the button is pressed.
///
/// Reached through `DM::Instance(world)`, one of the game's static access points. The menu is
/// available only when the host enables it (`--debug-menu`, see `SetEnabledByHost`); in a
/// shipped build it is off, and then every registration creates nothing and returns 0, and
/// `Clear` and `ClearAll` do nothing. Each time the access point has to look the menu up again,
/// availability returns to the host's setting.
///
/// Display states: hidden (the state after creation; everything off), closed (only `enterMenu`
/// shown: a corner button) and open (`debugMenu` shown, listing the entries in order of
/// creation). The `enter` and `exit` buttons and `ToggleMenu` (a host key) move between closed
/// and open. Main thread only.
class DM : public engine::ComponentOf<DM> {
public:
    static constexpr const char* DMNotFound = "DM not found.";

    /// The menu of the loaded scenes, looked up (and availability reset to the host's setting)
    /// whenever the stored one is missing or destroyed; "DM not found." when there is none.
    static DM* Instance(engine::World& world);
    /// Whether entries may be added and removed now.
    static bool AvailableDebugMenu() { return availableDebugMenu; }
    /// The host's setting (off unless the host asks): applied at the next lookup and to a menu
    /// already found.
    static void SetEnabledByHost(bool enabled);

    // The six forms, by the callback's argument; each returns the entry's id, or 0 (never an id)
    // when the menu is not available. A vector reads X, Y and Z, decimals and whole numbers read
    // 0 where the text does not parse, text is passed unchanged, true/false reads the toggle.
    int RegisterDebugMenu(std::string_view label, std::function<void(engine::Vector3)> callback,
                          std::string_view buttonLabel = {}, const engine::Color& color = {});
    int RegisterDebugMenu(std::string_view label, std::function<void(float)> callback,
                          std::string_view buttonLabel = {}, const engine::Color& color = {});
    int RegisterDebugMenu(std::string_view label, std::function<void(int)> callback,
                          std::string_view buttonLabel = {}, const engine::Color& color = {});
    int RegisterDebugMenu(std::string_view label, std::function<void(std::string)> callback,
                          std::string_view buttonLabel = {}, const engine::Color& color = {});
    int RegisterDebugMenu(std::string_view label, std::function<void(bool)> callback,
                          std::string_view buttonLabel = {}, const engine::Color& color = {});
    int RegisterDebugMenu(std::string_view label, std::function<void()> callback,
                          std::string_view buttonLabel = {}, const engine::Color& color = {});
    /// A lambda picks its form by the argument it takes.
    template <class F>
    requires requires { &std::decay_t<F>::operator(); }
    int RegisterDebugMenu(std::string_view label, F&& callback, std::string_view buttonLabel = {},
                          const engine::Color& color = {}) {
        using Argument = typename detail::DMCallbackArgument<decltype(&std::decay_t<F>::operator())>::type;
        if constexpr (std::is_void_v<Argument>) {
            return RegisterDebugMenu(label, std::function<void()>(std::forward<F>(callback)), buttonLabel,
                                     color);
        } else {
            return RegisterDebugMenu(label, std::function<void(Argument)>(std::forward<F>(callback)),
                                     buttonLabel, color);
        }
    }

    /// The entry with that id, or null with "Item not found in DM id:{0}".
    DMItem* GetDMItem(int id);
    void Clear(int id);
    void ClearAll();
    std::size_t ItemCount() const { return items.size(); }

    void HideMenu();
    void ExitMenuState();
    void EnterMenuState();
    bool IsOpen() const { return open_; }

    // For the window host: a key that opens and closes the menu, and the keyboard's text for
    // the field that was clicked last. Nothing happens while the menu is unavailable.
    static void ToggleMenu(engine::World& world);
    static void TypeText(engine::World& world, std::string_view utf8);
    static void EraseText(engine::World& world);
    /// Gives `field` the keyboard (a click on it does this).
    void Focus(DMTextField* field);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("button", button);
        v.Field("inputField", inputField);
        v.Field("inputFieldVector", inputFieldVector);
        v.Field("toggle", toggle);
        v.Field("content", content);
        v.Field("debugMenu", debugMenu);
        v.Field("exit", exit);
        v.Field("enterMenu", enterMenu);
        v.Field("enter", enter);
        v.Field("rowSpacing", rowSpacing);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    // Entry templates.
    engine::Ref<DMItem> button;
    engine::Ref<DMItem> inputField;
    engine::Ref<DMItem> inputFieldVector;
    engine::Ref<DMItem> toggle;
    /// Entries are created under it, top to bottom in order of creation.
    engine::Ref<engine::SceneObject> content;
    std::vector<engine::Ref<engine::SceneObject>> debugMenu;
    engine::Ref<engine::Button> exit;
    engine::Ref<engine::SceneObject> enterMenu;
    engine::Ref<engine::Button> enter;
    /// Canvas units between two entries of the list.
    float rowSpacing = 8.0f;

    std::unordered_map<int, engine::Ref<DMItem>> items;

private:
    template <class Fn>
    int Register(const engine::Ref<DMItem>& itemTemplate, std::string_view label, Fn callback,
                 std::string_view buttonLabel, const engine::Color& color);
    /// Stacks the entries under `content` from its top edge down and sizes `content` to hold them.
    void LayoutEntries();

    static engine::Ref<DM> instance;
    static bool availableDebugMenu;
    static bool enabledByHost;

    bool open_ = false;
    std::vector<int> order_;  ///< entry ids in order of creation
    engine::Ref<DMTextField> focused_;
};

}  // namespace cubeshot
