#pragma once

#include <deque>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace cubeshot {

/// The idle copies of one kind, first in first out, and the object they are created under.
class Pool {
public:
    explicit Pool(engine::Ref<engine::SceneObject> container) : Container(std::move(container)) {}

    engine::Ref<engine::SceneObject> Container;
    std::deque<engine::Ref<engine::SceneObject>> Objects;
};

}  // namespace cubeshot
