#include "framework/SingleComponentList.h"

namespace cubeshot {

bool SingleComponentList::IsNull(std::type_index type) {
    return Live(type) == nullptr;
}

const MediatorEntry* SingleComponentList::Live(std::type_index type) {
    ComponentData* record = Record(type);
    if (record == nullptr || !record->IsExist) return nullptr;
    MediatorEntry& entry = slots[static_cast<std::size_t>(record->Index)];
    // Every holder is asked whether its object is alive, whatever the record's kind says: a
    // raw pointer to a destroyed engine object must never be handed out.
    if (entry.IsAlive()) return &entry;
    entry = MediatorEntry{};
    record->IsExist = false;
    return nullptr;
}

}  // namespace cubeshot
