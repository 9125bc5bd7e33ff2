/*
 * Routes failed assertions to one process-wide handler that can be replaced at run time from any
 * thread.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

void DefaultHandler(std::string_view expression, std::string_view message, std::string_view file, int line) {
    std::fprintf(stderr, "%.*s:%d: assertion failed: %.*s (%.*s)\n", static_cast<int>(file.size()),
                 file.data(), line, static_cast<int>(expression.size()), expression.data(),
                 static_cast<int>(message.size()), message.data());
    std::abort();
}

std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}

AssertHandler& Handler() {
    static AssertHandler handler = DefaultHandler;
    return handler;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    std::lock_guard lock(HandlerMutex());
    auto previous = std::move(Handler());
    // An empty handler means the default, so the stored one can always be called.
    Handler() = handler ? std::move(handler) : AssertHandler(DefaultHandler);
    return previous;
}

void AssertFailed(std::string_view expression, std::string_view message, std::string_view file, int line) {
    // Copied under the lock but called after it is released, so a handler may itself call
    // SetAssertHandler without deadlocking.
    AssertHandler handler;
    {
        std::lock_guard lock(HandlerMutex());
        handler = Handler();
    }
    handler(expression, message, file, line);
}

}  // namespace engine
