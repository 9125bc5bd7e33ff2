/*
 * Wraps a vector so that each successful change is followed by one CollectionChanged call
 * describing it. Reads go straight to the vector, while writes check their indices, alter the
 * vector and only then notify, so listeners already see the new contents. A refused index changes
 * nothing and notifies nobody, and neither does building the list from an existing vector.
 */
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "framework/OwnedEvent.h"

namespace cubeshot {

enum class CollectionChangeAction { Add = 0, Remove = 1, Replace = 2, Move = 3, Reset = 4 };

/// What changed in an observable list. Indices are -1 where they do not apply.
template <class T>
struct CollectionChange {
    // The defaults describe a reset without items, which is what Clear sends by passing an empty
    // initialiser.
    CollectionChangeAction action = CollectionChangeAction::Reset;
    std::vector<T> newItems;
    int newStartingIndex = -1;
    std::vector<T> oldItems;
    int oldStartingIndex = -1;
};

/// A list that tells its listeners of every addition, removal, replacement, move and reset.
template <class T>
class ObservableCollection {
public:
    ObservableCollection() = default;
    explicit ObservableCollection(std::vector<T> collection) : items_(std::move(collection)) {}

    OwnedEvent<ObservableCollection, const CollectionChange<T>&> CollectionChanged;

    std::size_t Count() const { return items_.size(); }
    // Unlike the writing methods, this does not check the index; the caller must keep it below
    // Count().
    const T& operator[](std::size_t index) const { return items_[index]; }
    typename std::vector<T>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<T>::const_iterator end() const { return items_.end(); }
    const std::vector<T>& Items() const { return items_; }

    void Add(T item) { Insert(items_.size(), std::move(item)); }
    /// False for an index beyond the end.
    bool Insert(std::size_t index, T item) {
        // An index equal to the size is accepted and appends, which is how Add works.
        if (index > items_.size()) return false;
        // The list gets a copy, because `item` is moved into the change record afterwards.
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
        Notify({CollectionChangeAction::Add, {std::move(item)}, static_cast<int>(index), {}, -1});
        return true;
    }
    bool RemoveAt(std::size_t index) {
        if (index >= items_.size()) return false;
        // Taken out before the erase destroys the element, so that listeners can still receive it.
        T old = std::move(items_[index]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        Notify({CollectionChangeAction::Remove, {}, -1, {std::move(old)}, static_cast<int>(index)});
        return true;
    }
    // Removes the first equal item only: for 7, 3, 7, Remove(7) leaves 3, 7 and reports old index
    // 0. Nobody is notified when there is no match.
    bool Remove(const T& item) {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == item) return RemoveAt(i);
        return false;
    }
    bool Set(std::size_t index, T item) {
        if (index >= items_.size()) return false;
        // Stores a copy of the new item and keeps the previous one for the record. There is no
        // comparison, so setting an equal value still notifies.
        T old = std::exchange(items_[index], item);
        Notify({CollectionChangeAction::Replace,
                {std::move(item)},
                static_cast<int>(index),
                {std::move(old)},
                static_cast<int>(index)});
        return true;
    }
    // `newIndex` is the item's position in the finished list. For A, B, C, D, Move(0, 2) first
    // erases to B, C, D and then inserts at 2, giving B, C, A, D. Equal indices leave the order as
    // it was but still notify.
    bool Move(std::size_t oldIndex, std::size_t newIndex) {
        if (oldIndex >= items_.size() || newIndex >= items_.size()) return false;
        T moved = std::move(items_[oldIndex]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(oldIndex));
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(newIndex), moved);
        Notify({CollectionChangeAction::Move,
                {moved},
                static_cast<int>(newIndex),
                {moved},
                static_cast<int>(oldIndex)});
        return true;
    }
    // Notifies even if the list was already empty, and the record does not carry the removed
    // items.
    void Clear() {
        items_.clear();
        Notify({});
    }

private:
    void Notify(const CollectionChange<T>& change) { CollectionChanged.Raise(change); }

    std::vector<T> items_;
};

}  // namespace cubeshot
