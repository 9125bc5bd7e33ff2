#pragma once

#include <vector>

#include "framework/CollectionElement.h"

namespace cubeshot {

struct ListExtension {
    /// Removes every missing element in place (null pointers and handles, destroyed scene
    /// objects and components), keeping the order of the rest.
    template <class E>
    static void ListUpdate(std::vector<E>& list) {
        std::erase_if(list, [](const E& e) { return collection_element::IsMissing(e); });
    }
};

}  // namespace cubeshot
