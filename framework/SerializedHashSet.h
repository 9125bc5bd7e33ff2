/*
 * Wraps a standard hash set so that it can be saved as a plain array. Queries and changes work on
 * the live set alone, so the array lags behind until the hook that runs before saving copies the
 * elements over; the hook after loading goes the other way. Operations that must ignore repeats in
 * their argument first build a temporary set from it with this set's own hash and comparer. The
 * live set has no fixed order, so neither has the saved array.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <unordered_set>
#include <vector>

namespace cubeshot {

/// A set with a stored form: the public array `items` (reached through `Fields`). The live set
/// is `hashSet`; every set operation is forwarded to it. Operations taking `other` accept any
/// range of elements.
template <class T, class Hash = std::hash<T>, class KeyEqual = std::equal_to<T>>
class SerializedHashSet {
public:
    using Set = std::unordered_set<T, Hash, KeyEqual>;

    SerializedHashSet() = default;
    template <class Range>
    explicit SerializedHashSet(const Range& collection) : hashSet(collection.begin(), collection.end()) {}
    explicit SerializedHashSet(const KeyEqual& comparer) : hashSet(0, Hash{}, comparer) {}
    template <class Range>
    SerializedHashSet(const Range& collection, const KeyEqual& comparer)
        : hashSet(collection.begin(), collection.end(), 0, Hash{}, comparer) {}

    std::size_t Count() const { return hashSet.size(); }
    bool IsReadOnly() const { return false; }
    bool Add(const T& item) { return hashSet.insert(item).second; }
    void Clear() { hashSet.clear(); }
    bool Contains(const T& item) const { return hashSet.contains(item); }
    /// Copies the elements into `array` from `arrayIndex` on; false, copying nothing, when they
    /// do not fit.
    bool CopyTo(std::span<T> array, std::size_t arrayIndex) const {
        // The index is checked first because the subtraction is unsigned and would wrap for an
        // index past the end. With 5 places and index 3, 2 remain, so a set of 3 is refused.
        if (arrayIndex > array.size() || array.size() - arrayIndex < hashSet.size()) return false;
        std::copy(hashSet.begin(), hashSet.end(), array.begin() + static_cast<std::ptrdiff_t>(arrayIndex));
        return true;
    }
    bool Remove(const T& item) { return hashSet.erase(item) != 0; }
    typename Set::const_iterator begin() const { return hashSet.begin(); }
    typename Set::const_iterator end() const { return hashSet.end(); }
    KeyEqual Comparer() const { return hashSet.key_eq(); }

    template <class Range>
    bool Overlaps(const Range& other) const {
        return std::any_of(other.begin(), other.end(), [this](const T& x) { return Contains(x); });
    }
    template <class Range>
    void ExceptWith(const Range& other) {
        for (const T& x : other) hashSet.erase(x);
    }
    template <class Range>
    void IntersectWith(const Range& other) {
        // Elements of `other` that the set lacks are not added: {1, 2, 3} with [3, 4] leaves {3}.
        const Set keep = Distinct(other);
        std::erase_if(hashSet, [&keep](const T& x) { return !keep.contains(x); });
    }
    template <class Predicate>
    int RemoveWhere(Predicate match) {
        return static_cast<int>(std::erase_if(hashSet, match));
    }
    template <class Range>
    bool SetEquals(const Range& other) const {
        return Distinct(other) == hashSet;
    }
    void TrimExcess() { hashSet.rehash(0); }
    template <class Range>
    void UnionWith(const Range& other) {
        hashSet.insert(other.begin(), other.end());
    }
    template <class Range>
    bool IsSubsetOf(const Range& other) const {
        return SubsetOf(hashSet, Distinct(other));
    }
    template <class Range>
    bool IsSupersetOf(const Range& other) const {
        return SubsetOf(Distinct(other), hashSet);
    }
    template <class Range>
    bool IsProperSubsetOf(const Range& other) const {
        const Set set = Distinct(other);
        // The size test counts distinct elements: {1, 2} against [1, 2, 2] compares 2 with 2 and
        // is not a proper subset.
        return set.size() > hashSet.size() && SubsetOf(hashSet, set);
    }
    template <class Range>
    bool IsProperSupersetOf(const Range& other) const {
        const Set set = Distinct(other);
        return hashSet.size() > set.size() && SubsetOf(set, hashSet);
    }
    template <class Range>
    void SymmetricExceptWith(const Range& other) {
        // Repeats must go first, since each visit toggles an element: {1, 2} with [2, 3, 3] gives
        // {1, 3}, while visiting 3 twice would remove it again. The copy also lets the set be
        // passed to itself.
        for (const T& x : Distinct(other))
            if (hashSet.erase(x) == 0) hashSet.insert(x);
    }

    /// Bakes `items` from the live set, unless the live set is being rebuilt.
    void OnBeforeSerialize() {
        if (isDeserializeNow) return;
        items.assign(hashSet.begin(), hashSet.end());
    }
    /// Rebuilds the live set from `items`; repeated elements collapse.
    void OnAfterDeserialize() {
        // While this is set, a bake request leaves `items` alone, so the array being read is not
        // overwritten from a half-filled set.
        isDeserializeNow = true;
        hashSet.clear();
        hashSet.insert(items.begin(), items.end());
        isDeserializeNow = false;
    }

    template <class Visitor>
    void Fields(Visitor& v) {
        v.Field("items", items);
    }

    /// The stored form.
    std::vector<T> items;

private:
    template <class Range>
    Set Distinct(const Range& other) const {
        return Set(other.begin(), other.end(), 0, hashSet.hash_function(), hashSet.key_eq());
    }
    static bool SubsetOf(const Set& a, const Set& b) {
        return std::all_of(a.begin(), a.end(), [&b](const T& x) { return b.contains(x); });
    }

    Set hashSet;
    bool isDeserializeNow = false;
};

}  // namespace cubeshot
