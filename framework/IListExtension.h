#pragma once

#include <vector>

#include "framework/ArrayExtension.h"
#include "framework/ListExtension.h"

namespace cubeshot {

/// The list forms of the ArrayExtension helpers, on std::vector. Where they differ: a list can
/// drop its last item, `DoWithEveryone` passes missing elements on, and `Convert` first cleans
/// the source list with ListExtension::ListUpdate. The other helpers are ArrayExtension's
/// (`SetParentAll` is its `ParentAll`).
struct IListExtension {
    /// Removes the element at LastIndex (nothing for an empty list).
    template <class E>
    static void RemoveLastItem(std::vector<E>& list) {
        if (!list.empty()) list.pop_back();
    }
    /// Removes the missing elements from `list` first, then converts the rest.
    template <class U, class E>
    static engine::Result<std::vector<U*>> Convert(std::vector<E>& list) {
        ListExtension::ListUpdate(list);
        return ArrayExtension::Convert<U>(list);
    }
    /// Calls `action` with each element in order, missing ones included.
    template <class E, class Action>
    static void DoWithEveryone(std::vector<E>& list, Action action) {
        for (E& e : list) action(e);
    }
    template <class E>
    static void SetParentAll(const std::vector<E>& list, engine::Transform* parent) {
        ArrayExtension::ParentAll(list, parent);
    }
};

}  // namespace cubeshot
