#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace cubeshot {

/// A list of components, each expected to implement `TInterface`. The stored form is the list
/// itself: the public member `items` (reached through `Fields`).
///
/// An element is viewed as `TInterface` when it is alive and implements it; otherwise it is
/// viewed as nothing.
template <class TInterface>
class SerializedInterfacesList {
public:
    SerializedInterfacesList() = default;
    explicit SerializedInterfacesList(std::size_t capacity) { items.reserve(capacity); }
    explicit SerializedInterfacesList(const std::vector<engine::Component*>& components) {
        items.reserve(components.size());
        for (engine::Component* component : components) items.emplace_back(component);
    }

    std::size_t Count() const { return items.size(); }

    /// The element at `index` viewed as `TInterface`; null also for an index out of range.
    TInterface* GetAt(std::size_t index) const { return index < items.size() ? View(items[index]) : nullptr; }
    /// Replaces the element at `index`; false for an index out of range.
    bool SetAt(std::size_t index, engine::Component* item) {
        if (index >= items.size()) return false;
        items[index] = engine::Ref<engine::Component>(item);
        return true;
    }
    void Add(engine::Component* item) { items.emplace_back(item); }
    bool Contains(const TInterface* item) const { return IndexOf(item) >= 0; }
    /// Removes the first element whose view equals `item`.
    bool Remove(const TInterface* item) {
        const int index = IndexOf(item);
        if (index < 0) return false;
        items.erase(items.begin() + index);
        return true;
    }
    /// Position of the first element whose view equals `item` (a null `item` matches the first
    /// element viewed as nothing), or -1.
    int IndexOf(const TInterface* item) const {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (View(items[i]) == item) return static_cast<int>(i);
        return -1;
    }

    /// Live elements that do not implement `TInterface` become empty entries; the length stays.
    void OnBeforeSerialize() {
        for (auto& element : items)
            if (element.IsAlive() && View(element) == nullptr) element.Reset();
    }
    void OnAfterDeserialize() {}

    template <class Visitor>
    void Fields(Visitor& v) {
        v.Field("items", items);
    }

    /// The stored form, which is the list.
    std::vector<engine::Ref<engine::Component>> items;

private:
    static TInterface* View(const engine::Ref<engine::Component>& element) {
        return dynamic_cast<TInterface*>(element.Get());
    }
};

}  // namespace cubeshot
