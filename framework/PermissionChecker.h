#pragma once

#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "framework/MediatorTypes.h"

namespace cubeshot {

/// Which caller types may look a registered type up, and which types are locked.
/// A type is given as a `std::type_info` pointer; null stands for an empty type.
class PermissionChecker {
public:
    PermissionChecker();

    /// The set of callers of `type` becomes exactly `types`; an empty type, a null list or an
    /// empty list changes nothing.
    void SetPermission(const std::type_info* type, const TypeList* types);
    /// Locks (true) or unlocks (false) every lookup of `type`.
    void SetLock(const std::type_info* type, bool lockedState);
    /// Membership is by exact type: a subclass of a listed caller is not admitted.
    PermissionStates CheckPermission(const std::type_info* appealType, const std::type_info* checkType) const;
    bool IsLocked(const std::type_info* type) const;
    /// True when `type` has a caller set.
    bool HasPermission(const std::type_info* type) const;

private:
    std::unordered_map<std::type_index, std::unordered_set<std::type_index>> permissions;
    std::unordered_map<std::type_index, bool> lockedPermissions;
};

}  // namespace cubeshot
