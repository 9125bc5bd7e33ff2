#include "framework/SingleComponentList.h"

namespace cubeshot {

bool SingleComponentList::IsNull(std::type_index type) {
    const ComponentData* record = Record(type);
    if (record == nullptr || !record->IsExist) return true;
    // Every holder is asked whether its object is alive, whatever the record's kind says: a
    // raw pointer to a destroyed engine object must never be handed out.
    if (Item(type)->IsAlive()) return false;
    RemoveType(type);
    return true;
}

const MediatorEntry* SingleComponentList::Live(std::type_index type) {
    return IsNull(type) ? nullptr : Item(type);
}

}  // namespace cubeshot
