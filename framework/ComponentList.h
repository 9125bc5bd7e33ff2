#pragma once

#include <optional>
#include <typeindex>
#include <vector>

#include "framework/BaseComponentList.h"
#include "framework/MediatorEntry.h"

namespace cubeshot {

/// Each slot holds the list of the registered objects of its type.
class ComponentList : public BaseComponentList<std::optional<std::vector<MediatorEntry>>> {
public:
    using BaseComponentList::BaseComponentList;

    /// Appends `entry` to the list of the type's record (the list is created if the slot is
    /// empty); returns the record's index, or -1 when the type has no record.
    std::int32_t Append(std::type_index type, MediatorEntry entry);
    using BaseComponentList::Append;

    /// The type's own list with every gone member removed in place (it may be empty), or null
    /// when the type has no list.
    std::vector<MediatorEntry>* TryGet(std::type_index type);
};

}  // namespace cubeshot
