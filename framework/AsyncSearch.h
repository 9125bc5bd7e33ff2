#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Routine.h"

namespace cubeshot {

/// Shared state of one asynchronous registry search.
struct AsyncSearchState {
    bool done = false;
    bool result = false;
    /// Called once with the result when the search ends (not when it is stopped, or when the
    /// routine ends with its owner).
    std::function<void(bool)> completed;

    void Finish(bool succeeded) {
        if (done) return;
        done = true;
        result = succeeded;
        if (auto callback = std::move(completed)) callback(succeeded);
    }
};

/// The handle of an asynchronous registry search: its routine and its bool result.
class AsyncSearch {
public:
    AsyncSearch() = default;
    AsyncSearch(engine::RoutineHandle routine, std::shared_ptr<AsyncSearchState> state)
        : routine_(std::move(routine)), state_(std::move(state)) {}

    /// True once the search has ended with a result.
    bool IsDone() const { return state_ && state_->done; }
    /// The result: true when the object (or a non-empty list) was found in time.
    bool Succeeded() const { return state_ && state_->result; }
    bool IsRunning() const { return routine_.IsRunning(); }
    /// Ends the search without a result.
    void Stop() { routine_.Stop(); }
    const engine::RoutineHandle& Routine() const { return routine_; }

private:
    engine::RoutineHandle routine_;
    std::shared_ptr<AsyncSearchState> state_;
};

}  // namespace cubeshot
