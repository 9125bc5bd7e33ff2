#pragma once

#include "services/ConcurrentEvent.h"

namespace cubeshot {

/// Static state of the analytics backend SDK's start-up. No backend ships with the game, so
/// nothing resolves the dependencies: `IsFixDependencies` stays false and `OnInitialized` is
/// never raised. Main thread, except that handlers may be added to and removed from
/// `OnInitialized` from any thread.
class BackendInitializer {
public:
    static constexpr const char* kNotInstalled = "Analytics backend SDK is not installed in this build.";

    /// Raised when the backend is ready.
    static inline ConcurrentEvent<BackendInitializer> OnInitialized;

    /// The first call (while the dependencies are not fixed) warns that the backend SDK is not
    /// installed; later calls do nothing.
    static void InitBackend();
    static bool IsFixDependencies() { return isFixDependencies_; }
    static bool requestMade() { return requestMade_; }

    /// Back to the state of a fresh process (a second bootstrap in one process, tests).
    static void Reset();

private:
    friend struct BackendInitializerAccess;
    /// Only the initialiser (and the test access) sets it.
    static void SetFixDependencies(bool value) { isFixDependencies_ = value; }
    static void RaiseInitialized() { OnInitialized.Raise(); }

    static inline bool requestMade_ = false;
    static inline bool isFixDependencies_ = false;
};

}  // namespace cubeshot
