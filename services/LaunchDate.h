#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace cubeshot {

/// The text form of the "LaunchDate" preference: the local date and time as
/// "MM/dd/yyyy HH:mm:ss" (24-hour clock), written and read in this one form whatever the
/// process locale, so a stored value always reads back as the moment it was written (to the
/// second).
class LaunchDate {
public:
    static constexpr const char* kKey = "LaunchDate";

    static std::string Format(std::chrono::system_clock::time_point time);
    /// The moment `text` names, or none when it is not exactly that form of a real local date
    /// and time (such as "02/30/2026 10:00:00" or a trailing character).
    static std::optional<std::chrono::system_clock::time_point> Parse(std::string_view text);
    /// The whole days of `now - then`, truncated toward zero (so -1 day and 23 h reads -1).
    static long long WholeDays(std::chrono::system_clock::time_point now,
                               std::chrono::system_clock::time_point then);
};

}  // namespace cubeshot
