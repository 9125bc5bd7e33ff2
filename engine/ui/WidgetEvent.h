#pragma once

#include "engine/core/OwnedEvent.h"

namespace engine {

/// A widget's event (a click, a toggle's new value): anyone may subscribe, only the widget type
/// `Owner` raises it. Copying a widget does not copy its listeners.
template <class Owner, class... Args>
using WidgetEvent = OwnedEvent<Owner, Args...>;

}  // namespace engine
