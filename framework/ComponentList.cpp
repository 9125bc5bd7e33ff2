/*
 * Adds entries to per-type lists and prunes dead ones only when a list is read through `TryGet`.
 */
#include "framework/ComponentList.h"

#include <utility>

namespace cubeshot {

std::int32_t ComponentList::Append(std::type_index type, MediatorEntry entry) {
    ComponentData* record = Record(type);
    if (record == nullptr) return -1;
    auto& slot = slots[static_cast<std::size_t>(record->Index)];
    // `RemoveType` leaves the slot without a list, so registering again starts a fresh one.
    if (!slot) slot.emplace();
    slot->push_back(std::move(entry));
    record->IsExist = true;
    return record->Index;
}

std::vector<MediatorEntry>* ComponentList::TryGet(std::type_index type) {
    const ComponentData* record = Record(type);
    if (record == nullptr || !record->IsExist) return nullptr;
    auto& slot = slots[static_cast<std::size_t>(record->Index)];
    if (!slot) return nullptr;
    std::erase_if(*slot, [](const MediatorEntry& entry) { return !entry.IsAlive(); });
    // Points into `slots`, so appending a new slot may invalidate it.
    return &*slot;
}

}  // namespace cubeshot
