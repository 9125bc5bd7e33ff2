/*
 * Limits the missing-SDK warning to one: the request flag blocks repeat calls until a reset clears
 * it and the handlers.
 */
#include "services/BackendInitializer.h"

#include "engine/core/Log.h"

namespace cubeshot {

void BackendInitializer::InitBackend() {
    if (isFixDependencies_ || requestMade_) return;
    requestMade_ = true;
    engine::Log::Warning(kNotInstalled);
}

void BackendInitializer::Reset() {
    requestMade_ = false;
    isFixDependencies_ = false;
    OnInitialized.Clear();
}

}  // namespace cubeshot
