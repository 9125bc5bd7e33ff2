/*
 * Pairs a linked list, which holds the entries in insertion order, with a hash index from a
 * pointer to an entry's key to that entry's list node. Lookups go through the index and
 * enumeration through the list. An insertion links the node first and then indexes it, while a
 * removal drops the index record first, because the index reads its keys out of the nodes. Copies
 * rebuild the index; moves and swaps carry it over.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace cubeshot {

/// A hash map that enumerates its entries in insertion order, with the usual unordered-map
/// operations (find, emplace, try_emplace, insert_or_assign, operator[], erase, ...).
///
/// Lookups are one hash lookup. Entries live in list nodes, so iterators and references stay
/// valid until their entry is erased. An entry erased and added again moves to the end.
/// Do not change a key through an iterator.
template <class TKey, class TValue, class Hash = std::hash<TKey>, class KeyEqual = std::equal_to<TKey>>
class InsertionOrderedMap {
public:
    using key_type = TKey;
    using mapped_type = TValue;
    using value_type = std::pair<const TKey, TValue>;
    using size_type = std::size_t;
    using hasher = Hash;
    using key_equal = KeyEqual;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    InsertionOrderedMap() : index_(0, KeyHash{Hash{}}, KeyEq{KeyEqual{}}) {}
    explicit InsertionOrderedMap(size_type capacity, const Hash& hash = Hash{},
                                 const KeyEqual& equal = KeyEqual{})
        : index_(capacity, KeyHash{hash}, KeyEq{equal}) {}
    // A repeated key keeps its first value and place: {{1, a}, {2, b}, {1, c}} gives 1:a, 2:b.
    InsertionOrderedMap(std::initializer_list<value_type> init) : InsertionOrderedMap() {
        for (const auto& entry : init) emplace(entry.first, entry.second);
    }

    // The index cannot be copied as it is, since its pointers and iterators lead into the other
    // map's nodes; adding the entries one by one builds an index over this map's own nodes.
    InsertionOrderedMap(const InsertionOrderedMap& other)
        : index_(other.index_.bucket_count(), other.index_.hash_function(), other.index_.key_eq()) {
        for (const auto& entry : other.entries_) emplace(entry.first, entry.second);
    }
    InsertionOrderedMap& operator=(const InsertionOrderedMap& other) {
        if (this != &other) {
            // The copy is completed before anything here changes, so a throwing copy leaves this
            // map as it was; the old entries are freed with the temporary.
            InsertionOrderedMap copy(other);
            swap(copy);
        }
        return *this;
    }
    // List nodes do not move on a move, so the index stays valid.
    InsertionOrderedMap(InsertionOrderedMap&&) noexcept = default;
    InsertionOrderedMap& operator=(InsertionOrderedMap&&) noexcept = default;
    ~InsertionOrderedMap() = default;

    void swap(InsertionOrderedMap& other) noexcept {
        entries_.swap(other.entries_);
        index_.swap(other.index_);
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const_iterator cbegin() const { return entries_.cbegin(); }
    const_iterator cend() const { return entries_.cend(); }

    size_type size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void reserve(size_type count) { index_.reserve(count); }
    void clear() {
        index_.clear();
        entries_.clear();
    }

    hasher hash_function() const { return index_.hash_function().hash; }
    key_equal key_eq() const { return index_.key_eq().equal; }

    iterator find(const TKey& key) {
        const auto it = index_.find(&key);
        return it == index_.end() ? entries_.end() : it->second;
    }
    const_iterator find(const TKey& key) const {
        const auto it = index_.find(&key);
        return it == index_.end() ? entries_.end() : const_iterator(it->second);
    }
    bool contains(const TKey& key) const { return index_.find(&key) != index_.end(); }
    size_type count(const TKey& key) const { return contains(key) ? 1 : 0; }

    template <class... Args>
    std::pair<iterator, bool> emplace(Args&&... args) {
        // The key is known only once the pair is built, so the pair is built in a list of its own.
        // A duplicate is freed with that list, and its arguments may already have been moved from;
        // otherwise the splice relinks the node without copying it.
        std::list<value_type> node;
        node.emplace_back(std::forward<Args>(args)...);
        const auto existing = index_.find(&node.front().first);
        if (existing != index_.end()) return {existing->second, false};
        entries_.splice(entries_.end(), node);
        return Index(std::prev(entries_.end()));
    }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(const TKey& key, Args&&... args) {
        // Checked before the arguments are touched: when the key exists they are not moved from,
        // which insert_or_assign relies on.
        const auto existing = index_.find(&key);
        if (existing != index_.end()) return {existing->second, false};
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        return Index(std::prev(entries_.end()));
    }

    std::pair<iterator, bool> insert(const value_type& entry) { return emplace(entry); }

    template <class V>
    std::pair<iterator, bool> insert_or_assign(const TKey& key, V&& value) {
        auto [it, added] = try_emplace(key, std::forward<V>(value));
        // The value is still intact here, because try_emplace consumes it only when it adds. An
        // overwritten entry keeps its place: assigning 5 to a in {a:1, b:2} gives {a:5, b:2} and
        // false.
        if (!added) it->second = std::forward<V>(value);
        return {it, added};
    }

    /// The value of `key`, added with its default when absent.
    TValue& operator[](const TKey& key) { return try_emplace(key).first->second; }

    /// The value of `key`, or null when absent.
    TValue* Find(const TKey& key) {
        const auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }
    const TValue* Find(const TKey& key) const {
        const auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }

    iterator erase(const_iterator position) {
        // Hashing the key reads it from the node, so the index record must go while the node is
        // alive; position must not be end().
        index_.erase(&position->first);
        return entries_.erase(position);
    }
    iterator erase(iterator position) { return erase(const_iterator(position)); }
    size_type erase(const TKey& key) {
        const auto it = index_.find(&key);
        if (it == index_.end()) return 0;
        // Copied out because the index record that holds it is erased next. The key is not read
        // after the lookup, so it may refer to the one inside the entry being erased.
        const auto node = it->second;
        index_.erase(it);
        entries_.erase(node);
        return 1;
    }

    /// Same entries in the same order.
    bool operator==(const InsertionOrderedMap& other) const {
        // Order counts, so {1:a, 2:b} differs from {2:b, 1:a}; equal sizes let the loop below test
        // only one end.
        if (size() != other.size()) return false;
        auto b = other.begin();
        for (auto a = begin(); a != end(); ++a, ++b)
            if (!(a->first == b->first) || !(a->second == b->second)) return false;
        return true;
    }

private:
    struct KeyHash {
        Hash hash;
        std::size_t operator()(const TKey* key) const { return hash(*key); }
    };
    struct KeyEq {
        KeyEqual equal;
        bool operator()(const TKey* a, const TKey* b) const { return equal(*a, *b); }
    };

    // The key must be absent from the index, as both callers have checked; otherwise emplace would
    // keep the old record and leave this node out of reach of lookups.
    std::pair<iterator, bool> Index(iterator node) {
        index_.emplace(&node->first, node);
        return {node, true};
    }

    std::list<value_type> entries_;
    /// Keys point into `entries_`' nodes.
    std::unordered_map<const TKey*, iterator, KeyHash, KeyEq> index_;
};

}  // namespace cubeshot
