#pragma once

#include <string_view>

namespace cubeshot {

/// How the debug menu reads numbers typed into its fields: the same in every locale (a point is
/// the only decimal separator, no group separators), blanks around the number allowed, a leading
/// "+" allowed. Text that is not wholly one number, or a number out of range, reads as 0.
struct DMInputParse {
    /// A whole number (32-bit signed): "42", " -7 ", "+3".
    static int Int(std::string_view text);
    /// A decimal number (32-bit float): "1.5", "-.25", "2e3"; infinities and NaN read as 0.
    static float Float(std::string_view text);
};

}  // namespace cubeshot
