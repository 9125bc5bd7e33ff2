#pragma once

#include <functional>
#include <string_view>

namespace engine {

/// Programmer mistakes (broken invariants) go through an installable handler; data and player
/// errors never do: they are log lines and failure results.
using AssertHandler = std::function<void(std::string_view expression, std::string_view message,
                                         std::string_view file, int line)>;

/// Installs `handler` and returns the previous one. The default prints and aborts.
AssertHandler SetAssertHandler(AssertHandler handler);

void AssertFailed(std::string_view expression, std::string_view message, std::string_view file, int line);

}  // namespace engine

#define ENGINE_ASSERT(cond, message)                                             \
    do {                                                                         \
        if (!(cond)) ::engine::AssertFailed(#cond, message, __FILE__, __LINE__); \
    } while (false)
