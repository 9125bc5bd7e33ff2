/*
 * Builds a text from an error's message, stack trace and source, and logs it as one warning.
 */
#include "framework/ExceptionExtensions.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace cubeshot {

std::string ExceptionExtensions::Format(const std::exception& error, std::string_view stackTrace,
                                        std::string_view source) {
    std::string text = error.what();
    text += '\n';
    text += stackTrace;
    text += '\n';
    if (source.empty()) {
        // `typeid` on a reference to a polymorphic class gives the thrown object's dynamic type,
        // not `std::exception`.
        text += engine::TypeNameOf(typeid(error));
    } else {
        text += source;
    }
    text += '\n';
    return text;
}

void ExceptionExtensions::Debug(const std::exception& error, std::string_view stackTrace,
                                std::string_view source) {
    engine::Log::Warning(Format(error, stackTrace, source));
}

}  // namespace cubeshot
