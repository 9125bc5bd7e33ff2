/*
 * Wraps the action and delay in a `DelayedCall` routine that `component` runs, handing back its
 * handle for cancelling.
 */
#include "framework/BehaviourExtensions.h"

#include <utility>

#include "engine/core/Component.h"

namespace cubeshot {

engine::RoutineHandle BehaviourExtensions::InvokeWithDelay(engine::Component& component,
                                                           std::function<void()> action, float delay) {
    return component.StartRoutine(engine::DelayedCall(std::move(action), delay));
}

}  // namespace cubeshot
