#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    int contextId = 0;        ///< instance id of the context object, 0 when none was given
    std::string contextName;  ///< the context object's log name
};

/// The engine's log: information, warning and error lines.
///
/// Any thread may write. Every line is delivered to each listener on the writing thread, in
/// the order listeners were added; listeners must therefore be thread-safe themselves. The
/// console sink (on by default) writes to standard error and renders the game's
/// `<color=#RRGGBB>` markup as terminal colour when standard error is a terminal.
class Log {
public:
    using Listener = std::function<void(const LogEntry&)>;

    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    /// The message event: safe to add, remove and raise from any thread.
    static std::uint64_t AddListener(Listener listener);
    static void RemoveListener(std::uint64_t id);

    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
};

/// Renders `<color=...>`, `</color>`, `<b>` and `</b>` as ANSI escapes, or strips them.
std::string RenderConsoleMarkup(std::string_view text, bool colour);

/// Records every log line while it lives; for tests.
class LogCapture {
public:
    /// `echo` keeps the console sink on while capturing.
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    /// Messages of one level, in order.
    std::vector<std::string> Messages(LogLevel level) const;
    /// Messages of all levels, each as "level: message".
    std::vector<std::string> Lines() const;
    std::size_t Count(LogLevel level, std::string_view message) const;
    bool Contains(LogLevel level, std::string_view message) const { return Count(level, message) > 0; }
    bool Empty() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    std::uint64_t listenerId_ = 0;
    bool consoleWasEnabled_ = true;
};

}  // namespace engine
