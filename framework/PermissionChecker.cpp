/*
 * Answers two separate questions about a registered type: which caller types may look it up, and
 * whether it is locked. Each has its own table keyed by that type, and CheckPermission does not
 * consult the locks, so a caller that needs both must also ask IsLocked.
 */
#include "framework/PermissionChecker.h"

#include "framework/ObjectExtension.h"

namespace cubeshot {

namespace {
constexpr std::size_t kInitialCapacity = 20;
}

PermissionChecker::PermissionChecker() {
    // Reserving up front lets each table take its first 20 types without rehashing.
    permissions.reserve(kInitialCapacity);
    lockedPermissions.reserve(kInitialCapacity);
}

void PermissionChecker::SetPermission(const std::type_info* type, const TypeList* types) {
    if (ObjectExtension::IsNull(type, "Type is null.")) return;
    if (ObjectExtension::IsNull(types, "Types is null.")) return;
    // An empty list keeps the current callers, so it cannot be used to clear them.
    if (types->empty()) return;
    permissions[std::type_index(*type)] = std::unordered_set<std::type_index>(types->begin(), types->end());
}

void PermissionChecker::SetLock(const std::type_info* type, bool lockedState) {
    if (ObjectExtension::IsNull(type, "Type is null.")) return;
    // Unlocking stores false instead of erasing the entry, so IsLocked must read the value and not
    // just find the key.
    lockedPermissions[std::type_index(*type)] = lockedState;
}

// If T lists only A, then A gets HaveAccess and B gets HaveNoAccess. A type without a caller set
// gives PermissionNotFound, as does a null argument, so the caller decides what that means.
PermissionStates PermissionChecker::CheckPermission(const std::type_info* appealType,
                                                    const std::type_info* checkType) const {
    if (ObjectExtension::IsNull(appealType, "AppealType is null."))
        return PermissionStates::PermissionNotFound;
    if (ObjectExtension::IsNull(checkType, "CheckType is null")) return PermissionStates::PermissionNotFound;
    if (permissions.empty()) return PermissionStates::PermissionNotFound;  // the usual case: skip hashing
    const auto it = permissions.find(std::type_index(*checkType));
    if (it == permissions.end()) return PermissionStates::PermissionNotFound;
    return it->second.contains(std::type_index(*appealType)) ? PermissionStates::HaveAccess
                                                             : PermissionStates::HaveNoAccess;
}

bool PermissionChecker::IsLocked(const std::type_info* type) const {
    if (type == nullptr || lockedPermissions.empty()) return false;
    const auto it = lockedPermissions.find(std::type_index(*type));
    return it != lockedPermissions.end() && it->second;
}

// SetPermission never stores an empty set, so true means at least one caller is listed.
bool PermissionChecker::HasPermission(const std::type_info* type) const {
    return type != nullptr && !permissions.empty() && permissions.contains(std::type_index(*type));
}

}  // namespace cubeshot
