#pragma once

#include "engine/core/OwnedEvent.h"

namespace engine {

/// An event of a platform service that anyone may subscribe to but only the service (`Owner`
/// and, through `Owner::Raise`, its implementations) may raise.
template <class Owner, class... Args>
using PlatformEvent = OwnedEvent<Owner, Args...>;

}  // namespace engine
