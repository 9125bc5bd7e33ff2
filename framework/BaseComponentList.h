#pragma once

#include <cstddef>
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/MediatorTypes.h"

namespace cubeshot {

/// An ordered, growable list of slots with a record per type (`ComponentsList`) pointing at
/// the type's slot. Slot positions never shift: there is no removal of slots at all; a slot is
/// only emptied (`RemoveType`) and kept for the type's next registration.
template <class Slot>
class BaseComponentList {
public:
    explicit BaseComponentList(std::size_t capacity) {
        slots.reserve(capacity);
        ComponentsList.reserve(capacity);
    }

    /// The record of `type`, or null.
    ComponentData* Record(std::type_index type) {
        const auto it = ComponentsList.find(type);
        return it == ComponentsList.end() ? nullptr : &it->second;
    }
    /// The slot that the record of `type` points to, or null when the type has no record.
    Slot* Item(std::type_index type) {
        ComponentData* record = Record(type);
        return record == nullptr ? nullptr : &slots[static_cast<std::size_t>(record->Index)];
    }

    /// Appends a slot holding `value` and creates the type's record; returns the slot's index.
    std::int32_t Append(std::type_index type, Slot value, ComponentType kind) {
        const auto index = static_cast<std::int32_t>(slots.size());
        slots.push_back(std::move(value));
        ComponentsList[type] = ComponentData{index, true, kind};
        return index;
    }

    /// Writes `value` into the slot of the type's record, replacing what was there; returns the
    /// slot's index, or -1 when the type has no record.
    std::int32_t Add(std::type_index type, Slot value, SetMode /*setMode*/) {
        ComponentData* record = Record(type);
        if (record == nullptr) return -1;
        slots[static_cast<std::size_t>(record->Index)] = std::move(value);
        record->IsExist = true;
        return record->Index;
    }

    /// Empties the slot of `type` and marks the record as not existing (index and kind kept).
    void RemoveType(std::type_index type) {
        ComponentData* record = Record(type);
        if (record == nullptr) return;
        slots[static_cast<std::size_t>(record->Index)] = Slot{};
        record->IsExist = false;
    }

    std::size_t SlotCount() const { return slots.size(); }

protected:
    std::vector<Slot> slots;
    std::unordered_map<std::type_index, ComponentData> ComponentsList;
};

}  // namespace cubeshot
