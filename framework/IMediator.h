#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "framework/AsyncSearch.h"
#include "framework/IComponents.h"
#include "framework/ISingleComponent.h"
#include "framework/MediatorEntryOf.h"
#include "framework/MediatorTypes.h"
#include "framework/ObjectExtension.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace cubeshot {

/// The service registry's interface (implemented by MediatorSystem, reached through MC).
///
/// Types are keys: `Add<T>` registers under the static type T named at the call (the class
/// itself, or an interface it implements); lookups are keyed by the requested type T. The
/// caller of a lookup passes itself as `appealType`; its run-time class is tested against the
/// permission set of T. Failures are log lines and a failure result (-1, false), never errors.
///
/// Objects handed out are raw pointers valid within the current call: keep an engine object as
/// an engine::Ref (the `Ref` overloads do that), and look a plain object up again rather than
/// keeping it when its owner may free it.
class IMediator : public std::enable_shared_from_this<IMediator> {
public:
    virtual ~IMediator() = default;

    // 1. Locks (true) or unlocks (false) all lookups of a type. Registration is not affected.
    template <class T>
    void SetLock(bool lockedState) {
        SetLock(&typeid(T), lockedState);
    }
    /// `type` null gives the information line "Type is null." and changes nothing.
    virtual void SetLock(const std::type_info* type, bool lockedState) = 0;

    // 2. Registers `value` under T; the slot index (0 or more), or -1 when refused.
    /// A plain object registered by raw pointer must outlive its registration; one registered
    /// through a shared_ptr is held weakly and counts as gone once freed.
    template <class T>
    int Add(T* value, SetMode setMode) {
        if (ObjectExtension::IsNull(value, "Value is null.")) return -1;
        return AddEntry(RequestOf<T>(MakeMediatorEntry<T>(value)), setMode, nullptr, false);
    }
    template <class T>
    int Add(const std::shared_ptr<T>& value, SetMode setMode) {
        if (ObjectExtension::IsNull(value, "Value is null.")) return -1;
        return AddEntry(RequestOf<T>(MakeMediatorEntry<T>(value)), setMode, nullptr, false);
    }

    // 3. As 2, first restricting who may look T up to the caller types in `permissionTypes`
    // (which takes effect even if the registration is then refused).
    template <class T>
    int Add(T* value, SetMode setMode, const TypeList* permissionTypes) {
        if (ObjectExtension::IsNull(value, "Value is null.")) return -1;
        if (ObjectExtension::IsNull(permissionTypes, "PermissionTypes is null.")) return -1;
        return AddEntry(RequestOf<T>(MakeMediatorEntry<T>(value)), setMode, permissionTypes, true);
    }

    // 4. The registered object of T. With `loging`, a warning when nothing is found.
    template <class T, class TAppeal>
    bool GetSingleComponent(const TAppeal* appealType, T*& value, bool loging) {
        value = nullptr;
        if (const MediatorEntry* entry =
                FindSingleEntry(AppealTypeOf(appealType), typeid(T), engine::TypeName<T>(), loging))
            value = static_cast<T*>(entry->object);
        return value != nullptr;
    }
    template <class T, class TAppeal>
    bool GetSingleComponent(const TAppeal* appealType, engine::Ref<T>& value, bool loging) {
        T* found = nullptr;
        const bool result = GetSingleComponent(appealType, found, loging);
        value = engine::Ref<T>(found);
        return result;
    }
    /// A shared owner of the registered object of T, for a plain object registered through a
    /// `std::shared_ptr` (such as the player's records); none for objects held otherwise.
    template <class T, class TAppeal>
    bool GetSingleComponent(const TAppeal* appealType, std::shared_ptr<T>& value, bool loging) {
        value.reset();
        if (const MediatorEntry* entry =
                FindSingleEntry(AppealTypeOf(appealType), typeid(T), engine::TypeName<T>(), loging);
            entry != nullptr && entry->holding == MediatorEntry::Holding::Shared)
            if (auto life = entry->sharedLife.lock())
                value =
                    std::shared_ptr<T>(std::const_pointer_cast<void>(life), static_cast<T*>(entry->object));
        return value != nullptr;
    }
    template <class T>
    bool GetSingleComponent(std::nullptr_t, T*& value, bool loging) {
        return GetSingleComponent(static_cast<const void*>(nullptr), value, loging);
    }

    // 5. The registered objects of a many-kind T, gone members removed (the list may be empty).
    /// `value` is filled with a snapshot of the registry's list.
    template <class T, class TAppeal>
    bool GetComponents(const TAppeal* appealType, std::vector<T*>& value, bool loging) {
        value.clear();
        const std::vector<MediatorEntry>* list =
            FindComponentEntries(AppealTypeOf(appealType), typeid(T), ListTypeName<T>(), loging);
        if (list == nullptr) return false;
        value.reserve(list->size());
        for (const MediatorEntry& entry : *list) value.push_back(static_cast<T*>(entry.object));
        return true;
    }

    // 6. and 7. Asynchronous searches: one attempt within the call, then one per frame (the
    // routine phase) until found or `searchTime` seconds of game time have passed. No warnings
    // while polling; "Search time is zero or less than zero." for a budget of 0 or less and
    // "Search term timed out for ({0})." when the time runs out. `items` / `item` is called once
    // on success; `completed` once with the result. The component forms run the search as a
    // routine of `appealType` (it ends, without a result, with that component's object); the
    // world forms run it as a world routine, for plain-object callers.
    template <class T>
    AsyncSearch GetComponentsAsync(engine::Component& appealType,
                                   std::function<void(const std::vector<T*>&)> items, float searchTime,
                                   std::function<void(bool)> completed = {});
    template <class T, class TAppeal>
    AsyncSearch GetComponentsAsync(engine::World& world, const TAppeal* appealType,
                                   std::function<void(const std::vector<T*>&)> items, float searchTime,
                                   std::function<void(bool)> completed = {});
    template <class T>
    AsyncSearch GetSingleComponentsAsync(engine::Component& appealType, std::function<void(T*)> item,
                                         float searchTime, std::function<void(bool)> completed = {});
    template <class T, class TAppeal>
    AsyncSearch GetSingleComponentsAsync(engine::World& world, const TAppeal* appealType,
                                         std::function<void(T*)> item, float searchTime,
                                         std::function<void(bool)> completed = {});

    // Type-erased core of the operations above; use the templates.
    struct Registration {
        const std::type_info* type = nullptr;
        const std::string* typeName = nullptr;
        /// The marker T carries, if any (IComponents is tested first).
        std::optional<IMediatorInterfaces> interfaces;
        MediatorEntry entry;
    };
    virtual int AddEntry(const Registration& registration, SetMode setMode, const TypeList* permissionTypes,
                         bool withPermissions) = 0;
    virtual const MediatorEntry* FindSingleEntry(const std::type_info* appealType,
                                                 const std::type_info& checkType,
                                                 const std::string& checkTypeName, bool loging) = 0;
    virtual const std::vector<MediatorEntry>* FindComponentEntries(const std::type_info* appealType,
                                                                   const std::type_info& checkType,
                                                                   const std::string& listTypeName,
                                                                   bool loging) = 0;

    /// The run-time class of `appealType`, or null for a null caller.
    template <class TAppeal>
    static const std::type_info* AppealTypeOf(const TAppeal* appealType) {
        if (appealType == nullptr) return nullptr;
        if constexpr (std::is_polymorphic_v<TAppeal>) {
            return &typeid(*appealType);
        } else if constexpr (std::is_void_v<TAppeal>) {
            return nullptr;
        } else {
            return &typeid(TAppeal);
        }
    }
    /// How the list of a many-kind T is named in messages.
    template <class T>
    static const std::string& ListTypeName() {
        static const std::string name = "std::vector<" + engine::TypeName<T>() + "*>";
        return name;
    }

protected:
    IMediator() = default;

private:
    template <class T>
    static Registration RequestOf(MediatorEntry entry) {
        Registration registration;
        registration.type = &typeid(T);
        registration.typeName = &engine::TypeName<T>();
        if constexpr (std::is_base_of_v<IComponents, T>) {
            registration.interfaces = IMediatorInterfaces::IComponents;
        } else if constexpr (std::is_base_of_v<ISingleComponent, T>) {
            registration.interfaces = IMediatorInterfaces::ISingleComponent;
        }
        registration.entry = std::move(entry);
        return registration;
    }
};

}  // namespace cubeshot

#include "framework/MediatorSearch.h"
