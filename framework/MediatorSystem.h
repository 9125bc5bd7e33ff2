#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "framework/ComponentList.h"
#include "framework/IMediator.h"
#include "framework/PermissionChecker.h"
#include "framework/SingleComponentList.h"

namespace cubeshot {

/// The service registry. Holds references, owns nothing; main thread only.
///
/// A single lookup is one map lookup by type plus one liveness test. A registration whose
/// object is found gone frees its slot, which stays reserved for the type's next registration.
/// Create it with std::make_shared (the asynchronous searches hold it weakly); MC::Instance
/// does.
class MediatorSystem final : public IMediator {
public:
    MediatorSystem();

    void SetLock(const std::type_info* type, bool lockedState) override;
    using IMediator::SetLock;

    int AddEntry(const Registration& registration, SetMode setMode, const TypeList* permissionTypes,
                 bool withPermissions) override;
    const MediatorEntry* FindSingleEntry(const std::type_info* appealType, const std::type_info& checkType,
                                         const std::string& checkTypeName, bool loging) override;
    const std::vector<MediatorEntry>* FindComponentEntries(const std::type_info* appealType,
                                                           const std::type_info& checkType,
                                                           const std::string& listTypeName,
                                                           bool loging) override;

    /// The marker each registered type was classified by, filled on its first registration.
    const std::unordered_map<std::type_index, IMediatorInterfaces>& TypeOfInterfaces() const {
        return typeOfInterfaces;
    }
    const PermissionChecker& Permissions() const { return permissionChecker; }

private:
    int AddSingleComponent(const Registration& registration, SetMode setMode);
    int AddComponents(const Registration& registration);
    /// Whether `appealType` may look `checkType` up now (locks, then permissions).
    bool MayLookUp(const std::type_info* appealType, const std::type_info& checkType,
                   const std::string& checkTypeName);

    std::type_index iComponents;
    std::type_index iSingleComponent;
    SingleComponentList singleComponentList;
    ComponentList componentList;
    PermissionChecker permissionChecker;
    std::unordered_map<std::type_index, IMediatorInterfaces> typeOfInterfaces;
};

}  // namespace cubeshot
