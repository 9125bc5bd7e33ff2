/*
 * Wraps the message in an exception object that is passed to the shared logger, never thrown.
 */
#include "persistence/SaveErrorLog.h"

#include <stdexcept>

#include "framework/ExceptionExtensions.h"

namespace cubeshot {

void LogSaveError(const std::string& message, const std::string& source) {
    ExceptionExtensions::Debug(std::runtime_error(message), {}, source);
}

}  // namespace cubeshot
