/*
 * Turns each log call into a `LogEntry`, prints it to standard error if the console is on, then
 * hands it to the listeners on the calling thread. The listener list is replaced, not edited, on
 * every change, so a write needs the lock just long enough to copy a pointer. `LogCapture` is
 * built on the same listener mechanism.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>

#include "engine/core/Object.h"

namespace engine {
namespace {

struct ListenerSlot {
    std::uint64_t id;
    Log::Listener listener;
};

struct LogState {
    std::mutex mutex;
    // The pointed-to list must never be modified in place, because writers walk it without holding
    // `mutex`.
    std::shared_ptr<const std::vector<ListenerSlot>> listeners =
        std::make_shared<std::vector<ListenerSlot>>();
    std::uint64_t lastId = 0;
    std::atomic<bool> console{true};
    // Separate from `mutex`, so slow console output does not hold up changes to the listeners.
    std::mutex consoleMutex;
};

LogState& State() {
    // Built on first use, which lets other static initialisers log whatever their order.
    static LogState state;
    return state;
}

void WriteConsole(const LogEntry& entry) {
    // Tested once, at the first console line; redirecting standard error later does not change the
    // choice.
    static const bool colour = isatty(STDERR_FILENO) != 0;
    // Rendering works on a copy, so listeners receive the message with its markup intact.
    std::string line = RenderConsoleMarkup(entry.message, colour);
    const char* prefix = entry.level == LogLevel::Error ? (colour ? "\x1b[31m[error]\x1b[0m " : "[error] ")
                         : entry.level == LogLevel::Warning
                             ? (colour ? "\x1b[33m[warning]\x1b[0m " : "[warning] ")
                             : "[info] ";
    std::lock_guard lock(State().consoleMutex);
    if (entry.contextName.empty()) {
        std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
    } else {
        std::fprintf(stderr, "%s%s (%s)\n", prefix, line.c_str(), entry.contextName.c_str());
    }
}

// Shifts in four bits per digit: "1F" gives 1, then 16 | 15 = 31. On a bad digit it returns false
// and `out` holds a partial value. An empty string succeeds with 0.
bool ParseHex(std::string_view digits, int& out) {
    out = 0;
    for (char c : digits) {
        out <<= 4;
        if (c >= '0' && c <= '9')
            out |= c - '0';
        else if (c >= 'a' && c <= 'f')
            out |= c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            out |= c - 'A' + 10;
        else
            return false;
    }
    return true;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Info(std::string_view message, const Object* context) {
    Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, const Object* context) {
    Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, const Object* context) {
    Write(LogLevel::Error, message, context);
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogEntry entry;
    entry.level = level;
    entry.message = std::string(message);
    // The id and name are copied into the entry here, before any lock is taken, so listeners need
    // not touch the context object.
    if (context != nullptr) {
        entry.contextId = context->GetInstanceID();
        entry.contextName = context->LogName();
    }
    auto& state = State();
    if (state.console.load(std::memory_order_relaxed)) WriteConsole(entry);
    // Sharing ownership keeps this list alive while it is walked. Listeners added or removed
    // meanwhile take effect from the next line written.
    std::shared_ptr<const std::vector<ListenerSlot>> listeners;
    {
        std::lock_guard lock(state.mutex);
        listeners = state.listeners;
    }
    // Called outside the lock, so a listener may log or remove itself.
    for (const auto& slot : *listeners) slot.listener(entry);
}

std::uint64_t Log::AddListener(Listener listener) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto next = std::make_shared<std::vector<ListenerSlot>>(*state.listeners);
    // The counter is raised first, so ids start at 1 and are not reused after a removal.
    next->push_back({++state.lastId, std::move(listener)});
    state.listeners = std::move(next);
    return state.lastId;
}

void Log::RemoveListener(std::uint64_t id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto next = std::make_shared<std::vector<ListenerSlot>>(*state.listeners);
    // An unknown id matches nothing and leaves the listeners as they were.
    std::erase_if(*next, [id](const ListenerSlot& slot) { return slot.id == id; });
    state.listeners = std::move(next);
}

void Log::SetConsoleEnabled(bool enabled) {
    State().console.store(enabled);
}
bool Log::ConsoleEnabled() {
    return State().console.load();
}

std::string RenderConsoleMarkup(std::string_view text, bool colour) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const auto close = text.find('>', i);
            if (close != std::string_view::npos) {
                const auto tag = text.substr(i + 1, close - i - 1);
                std::string escape;
                bool known = true;
                int rgb = 0;
                // "color=#" is 7 characters, so sizes 13 and 15 mean six or eight digits. Only the
                // first six are parsed; the last two are ignored. For example, FF8000 becomes
                // 255;128;0.
                if (tag.starts_with("color=#") && (tag.size() == 13 || tag.size() == 15) &&
                    ParseHex(tag.substr(7, 6), rgb)) {
                    escape = "\x1b[38;2;" + std::to_string((rgb >> 16) & 0xFF) + ";" +
                             std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF) + "m";
                } else if (tag == "/color" || tag == "/b") {
                    escape = "\x1b[0m";
                } else if (tag == "b") {
                    escape = "\x1b[1m";
                } else {
                    known = false;
                }
                if (known) {
                    // Without colour a known tag is still skipped, which is how markup gets
                    // stripped.
                    if (colour) out += escape;
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown tag loses nothing: only its "<" is copied and scanning resumes at the next
        // character, so in "<x<b>" the inner "<b>" is still recognised.
        out += text[i++];
    }
    return out;
}

// The console setting is saved before it is changed and put back on destruction, so nested
// captures must end in reverse order of creation.
LogCapture::LogCapture(bool echo) : consoleWasEnabled_(Log::ConsoleEnabled()) {
    if (!echo) Log::SetConsoleEnabled(false);
    listenerId_ = Log::AddListener([this](const LogEntry& entry) {
        // Lines may arrive from several threads at once, so the list is guarded here and in every
        // reader.
        std::lock_guard lock(mutex_);
        entries_.push_back(entry);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(listenerId_);
    Log::SetConsoleEnabled(consoleWasEnabled_);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, which later log lines do not alter.
    return entries_;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.level == level) out.push_back(e.message);
    return out;
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(std::string(LogLevelName(e.level)) + ": " + e.message);
    return out;
}

// Counts exact matches of the whole message, markup included; a partial text does not match.
std::size_t LogCapture::Count(LogLevel level, std::string_view message) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& e : entries_)
        if (e.level == level && e.message == message) ++n;
    return n;
}

bool LogCapture::Empty() const {
    std::lock_guard lock(mutex_);
    return entries_.empty();
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
