#pragma once

#include <string>

namespace cubeshot {

/// Writes a caught save or load failure as one warning: the message, the stack trace (none
/// here: failures are results, not exceptions) and the source, each line ending in a break.
void LogSaveError(const std::string& message, const std::string& source);

}  // namespace cubeshot
