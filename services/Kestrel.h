#pragma once

#include <string_view>

namespace cubeshot {

/// The publisher SDK layer's version constant and log hook.
class Kestrel {
public:
    static constexpr const char* Version = "1.5.0";
    static constexpr const char* SkipTag = "skip";

    /// The layer's log hook: does nothing.
    static void WriteLogMessage(std::string_view /*message*/) {}
};

}  // namespace cubeshot
