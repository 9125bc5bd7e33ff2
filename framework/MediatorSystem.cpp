/*
 * Keeps registered objects by type and answers lookups for them. A registration passes through
 * AddEntry, which settles from the type's marker whether it goes to the single table or the list
 * table, and applies permissions on the way. Both lookups pass MayLookUp, which tests the lock and
 * then the caller's permission, before they read their table. Refusals come back as -1, false or
 * null, in some cases with a log line.
 */
#include "framework/MediatorSystem.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace cubeshot {

namespace {

constexpr std::size_t kSingleCapacity = 30;
constexpr std::size_t kListCapacity = 25;

// Only the engine holding counts as an engine type; raw and shared plain objects are both
// ObjectType.
ComponentType KindOf(const MediatorEntry& entry) {
    return entry.holding == MediatorEntry::Holding::Engine ? ComponentType::EngineType
                                                           : ComponentType::ObjectType;
}

}  // namespace

MediatorSystem::MediatorSystem()
    : iComponents(typeid(IComponents)),
      iSingleComponent(typeid(ISingleComponent)),
      singleComponentList(kSingleCapacity),
      componentList(kListCapacity) {}

void MediatorSystem::SetLock(const std::type_info* type, bool lockedState) {
    if (ObjectExtension::IsNull(type, "Type is null.")) return;
    permissionChecker.SetLock(type, lockedState);
}

int MediatorSystem::AddEntry(const Registration& registration, SetMode setMode,
                             const TypeList* permissionTypes, bool withPermissions) {
    const std::type_index type(*registration.type);
    auto cached = typeOfInterfaces.find(type);
    if (cached == typeOfInterfaces.end()) {
        // The marker is needed only until the type is cached; from then on the cached kind
        // decides. A type without a marker stops here, before any permission is set.
        if (!registration.interfaces) {
            // Nothing is cached, so the warning repeats on each attempt.
            engine::Log::Warning("Not implemented interface for the mediator. " + *registration.typeName);
            return -1;
        }
        cached = typeOfInterfaces.emplace(type, *registration.interfaces).first;
    }
    // Before the add, so it holds even when the add is refused.
    if (withPermissions) permissionChecker.SetPermission(registration.type, permissionTypes);
    if (cached->second == IMediatorInterfaces::ISingleComponent)
        return AddSingleComponent(registration, setMode);
    return AddComponents(registration);
}

int MediatorSystem::AddSingleComponent(const Registration& registration, SetMode setMode) {
    const std::type_index type(*registration.type);
    if (singleComponentList.Record(type) == nullptr)
        return singleComponentList.Append(type, registration.entry, KindOf(registration.entry));
    // With A registered and not reported as null, adding B returns -1 and leaves A, unless Force
    // is given; a record reported as null lets B through to Add in either mode.
    if (singleComponentList.IsNull(type) || setMode == SetMode::Force)
        return singleComponentList.Add(type, registration.entry, setMode);
    engine::Log::Warning("The object is already registered! " + *registration.typeName);
    return -1;
}

int MediatorSystem::AddComponents(const Registration& registration) {
    const std::type_index type(*registration.type);
    // The first member creates the list and supplies its kind; later ones are appended to it. No
    // SetMode reaches this method, so a second object of the type is passed on rather than
    // refused.
    if (componentList.Record(type) == nullptr) {
        return componentList.Append(type, std::vector<MediatorEntry>{registration.entry},
                                    KindOf(registration.entry));
    }
    return componentList.Append(type, registration.entry);
}

bool MediatorSystem::MayLookUp(const std::type_info* appealType, const std::type_info& checkType,
                               const std::string& checkTypeName) {
    // The lock comes first and turns away even a caller with permission, without a log line here.
    if (permissionChecker.IsLocked(&checkType)) return false;
    switch (permissionChecker.CheckPermission(appealType, &checkType)) {
        case PermissionStates::HaveAccess:
            return true;
        case PermissionStates::PermissionNotFound:
            // A caller that names no type cannot pass a permission set.
            return appealType != nullptr || !permissionChecker.HasPermission(&checkType);
        case PermissionStates::HaveNoAccess:
            engine::Log::Warning("Have No Access " + engine::TypeNameOf(*appealType) + " -> " +
                                 checkTypeName);
            return false;
    }
    return false;
}

const MediatorEntry* MediatorSystem::FindSingleEntry(const std::type_info* appealType,
                                                     const std::type_info& checkType,
                                                     const std::string& checkTypeName, bool loging) {
    const MediatorEntry* found = nullptr;
    if (MayLookUp(appealType, checkType, checkTypeName))
        found = singleComponentList.Live(std::type_index(checkType));
    // A denied lookup also arrives here with null, so it gets this message too, after any access
    // warning.
    if (loging && found == nullptr)
        engine::Log::Warning("Object of type " + checkTypeName + " was not found in the Mediator.");
    return found;
}

const std::vector<MediatorEntry>* MediatorSystem::FindComponentEntries(const std::type_info* appealType,
                                                                       const std::type_info& checkType,
                                                                       const std::string& listTypeName,
                                                                       bool loging) {
    const std::vector<MediatorEntry>* found = nullptr;
    // The access warning names the element type, while the one below names the list type.
    if (MayLookUp(appealType, checkType, engine::TypeNameOf(checkType)))
        found = componentList.TryGet(std::type_index(checkType));
    // An empty list counts as found and gives no warning; only null does.
    if (loging && found == nullptr)
        engine::Log::Warning("Object of type " + listTypeName + " was not found in the Mediator.");
    return found;
}

}  // namespace cubeshot
