#pragma once

#include <functional>

#include "engine/core/Routine.h"

namespace engine {
class Component;
}

namespace cubeshot {

struct BehaviourExtensions {
    /// Starts, on `component`, a routine that waits `delay` seconds of game time and then calls
    /// `action` (a missing action does nothing). It fires one frame later at the earliest, also
    /// for a delay of 0, and ends unfired with the component's object. Stop the returned handle
    /// to cancel it; an inactive object refuses it (the handle is then empty).
    static engine::RoutineHandle InvokeWithDelay(engine::Component& component, std::function<void()> action,
                                                 float delay);
};

}  // namespace cubeshot
