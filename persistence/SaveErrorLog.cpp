#include "persistence/SaveErrorLog.h"

#include "engine/core/Log.h"

namespace cubeshot {

void LogSaveError(const std::string& message, const std::string& source) {
    engine::Log::Warning(message + "\n\n" + source + "\n");
}

}  // namespace cubeshot
