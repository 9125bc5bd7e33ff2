#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace cubeshot {

/// The shared error logger: code that catches an error hands it here.
struct ExceptionExtensions {
    /// One warning of three lines, each followed by a line break: the error's message, its stack
    /// trace (empty unless given: C++ errors carry none) and its source (the error's type name
    /// unless given).
    static void Debug(const std::exception& error, std::string_view stackTrace = {},
                      std::string_view source = {});
    /// The warning's text, as `Debug` writes it.
    static std::string Format(const std::exception& error, std::string_view stackTrace = {},
                              std::string_view source = {});
};

}  // namespace cubeshot
