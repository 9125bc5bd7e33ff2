#pragma once

#include <typeindex>

#include "framework/BaseComponentList.h"
#include "framework/MediatorEntry.h"

namespace cubeshot {

/// Each slot holds the one registered object of its type.
class SingleComponentList : public BaseComponentList<MediatorEntry> {
public:
    using BaseComponentList::BaseComponentList;

    /// The liveness test: true when `type` has no live registration. A registration whose object
    /// is gone (destroyed engine object, expired shared object, empty reference) is cleared.
    bool IsNull(std::type_index type);
    /// The live registration of `type`, or null (clearing a dead one).
    const MediatorEntry* Live(std::type_index type);
};

}  // namespace cubeshot
