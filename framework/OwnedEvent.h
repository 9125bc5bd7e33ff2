#pragma once

#include "engine/core/OwnedEvent.h"

namespace cubeshot {

/// The engine's event that only `Owner` may raise, under the game's name.
template <class Owner, class... Args>
using OwnedEvent = engine::OwnedEvent<Owner, Args...>;

}  // namespace cubeshot
