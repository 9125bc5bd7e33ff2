#pragma once

#include <cstddef>
#include <iterator>
#include <ranges>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Result.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "framework/CollectionElement.h"
#include "framework/EngineObjectExtension.h"

namespace cubeshot {

/// Helpers on arrays of any element type: C arrays, std::array, std::span, std::vector (any
/// sized random-access range). Indices are signed, as the game passes them; elements that
/// refer to objects may be raw pointers, engine::Ref or shared_ptr.
struct ArrayExtension {
    /// Length - 1, never below 0.
    template <std::ranges::sized_range R>
    static int LastIndex(const R& array) {
        const auto size = static_cast<int>(std::ranges::size(array));
        return size == 0 ? 0 : size - 1;
    }
    template <std::ranges::sized_range R>
    static bool IsLastIndex(const R& array, int index) {
        return ContainsIndex(array, index) && index == LastIndex(array);
    }
    /// `index` < length; there is no lower bound, so a negative index counts as contained.
    template <std::ranges::sized_range R>
    static bool ContainsIndex(const R& array, int index) {
        return index < static_cast<int>(std::ranges::size(array));
    }
    /// Stores `item` at index 0 and returns it; nothing is stored in an empty array.
    template <std::ranges::random_access_range R, class E>
    static const E& SetFirstItem(R&& array, const E& item) {
        if (std::ranges::size(array) != 0) *std::ranges::begin(array) = item;
        return item;
    }
    template <std::ranges::random_access_range R, class E>
    static const E& SetLastItem(R&& array, const E& item) {
        if (std::ranges::size(array) != 0) std::ranges::begin(array)[LastIndex(array)] = item;
        return item;
    }
    /// An element chosen uniformly, or null for an empty array.
    template <std::ranges::random_access_range R>
    static auto* GetRandomItem(R& array, engine::Random& random) {
        using E = std::remove_reference_t<std::ranges::range_reference_t<R>>;
        const auto size = static_cast<int>(std::ranges::size(array));
        if (size == 0) return static_cast<E*>(nullptr);
        return &std::ranges::begin(array)[random.Range(0, size)];
    }
    /// One of the elements that satisfy `predicate`, chosen uniformly; null when none does.
    template <std::ranges::random_access_range R, class Predicate>
    static auto* GetRandomWhere(R& array, Predicate predicate, engine::Random& random) {
        using E = std::remove_reference_t<std::ranges::range_reference_t<R>>;
        std::vector<E*> matches;
        for (auto& e : array)
            if (predicate(e)) matches.push_back(&e);
        if (matches.empty()) return static_cast<E*>(nullptr);
        return matches[static_cast<std::size_t>(random.Range(0, static_cast<int>(matches.size())))];
    }
    /// True when the array is missing or empty.
    template <std::ranges::sized_range R>
    static bool IsNullOrEmpty(const R* array) {
        return array == nullptr || std::ranges::size(*array) == 0;
    }
    /// Each element converted to U*, in order; a missing element stays missing (null). Fails
    /// for an element that is not a U.
    template <class U, std::ranges::random_access_range R>
    static engine::Result<std::vector<U*>> Convert(const R& array) {
        std::vector<U*> out;
        out.reserve(std::ranges::size(array));
        std::size_t index = 0;
        for (const auto& e : array) {
            auto* object = collection_element::Get(e);
            U* converted = object == nullptr ? nullptr : dynamic_cast<U*>(object);
            if (object != nullptr && converted == nullptr)
                return engine::Result<std::vector<U*>>::Fail("Element " + std::to_string(index) +
                                                             " is not a " + engine::TypeName<U>());
            out.push_back(converted);
            ++index;
        }
        return engine::Result<std::vector<U*>>::Ok(std::move(out));
    }
    /// Calls `action` with each element in order, skipping missing ones.
    template <std::ranges::range R, class Action>
    static void DoWithEveryone(R& array, Action action) {
        for (auto& e : array)
            if (!collection_element::IsMissing(e)) action(e);
    }
    /// Makes each transform a child of `parent`, keeping its world placement.
    template <std::ranges::range R>
    static void ParentAll(const R& array, engine::Transform* parent) {
        for (const auto& e : array)
            if (engine::Transform* t = collection_element::Get(e)) t->SetParent(parent);
    }
    template <std::ranges::range R>
    static void UnparentAll(const R& array) {
        ParentAll(array, nullptr);
    }
    template <std::ranges::range R>
    static void SetActiveAll(const R& array, bool state) {
        for (const auto& e : array)
            if (engine::SceneObject* o = collection_element::Get(e)) o->SetActive(state);
    }
    template <std::ranges::range R>
    static void SetEnabled(const R& array, bool state) {
        for (const auto& e : array)
            if (auto* c = collection_element::Get(e)) c->SetEnabled(state);
    }
    template <std::ranges::range R>
    static void DestroyAllNotNull(const R& array) {
        for (const auto& e : array) EngineObjectExtension::DestroyNotNull(collection_element::Get(e));
    }
};

}  // namespace cubeshot
