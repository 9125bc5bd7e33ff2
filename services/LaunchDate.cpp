/*
 * Converts between time points and fixed-width local date text. Parsing checks the shape first,
 * then the digits' values, and finally lets mktime show whether the date exists.
 */
#include "services/LaunchDate.h"

#include <cstdio>
#include <ctime>

namespace cubeshot {

std::string LaunchDate::Format(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::optional<std::chrono::system_clock::time_point> LaunchDate::Parse(std::string_view text) {
    // Exactly 19 characters of the fixed form; digits are read by hand so no locale applies.
    if (text.size() != 19) return std::nullopt;
    static constexpr std::string_view kPattern = "dd/dd/dddd dd:dd:dd";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (kPattern[i] == 'd' ? (c < '0' || c > '9') : c != kPattern[i]) return std::nullopt;
    }
    // The pattern check has already proved these positions are digits. For "2026" the value grows
    // 2, 20, 202, 2026.
    const auto number = [&](std::size_t at, std::size_t digits) {
        int value = 0;
        for (std::size_t i = 0; i < digits; ++i) value = value * 10 + (text[at + i] - '0');
        return value;
    };
    std::tm local{};
    // The tm structure counts months from 0 and years from 1900, so 03/2026 becomes 2 and 126.
    local.tm_mon = number(0, 2) - 1;
    local.tm_mday = number(3, 2);
    local.tm_year = number(6, 4) - 1900;
    local.tm_hour = number(11, 2);
    local.tm_min = number(14, 2);
    local.tm_sec = number(17, 2);
    // A negative value makes mktime work out whether daylight saving applies.
    local.tm_isdst = -1;
    // mktime normalises its argument, so it gets a copy and the fields as read stay available for
    // comparison. An hour of 24 or more rolls the day and fails there.
    std::tm checked = local;
    const std::time_t seconds = std::mktime(&checked);
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    // mktime rolls 02/30 over to 03/02: such a text names no real date.
    if (checked.tm_mon != local.tm_mon || checked.tm_mday != local.tm_mday ||
        checked.tm_year != local.tm_year || checked.tm_min != local.tm_min || checked.tm_sec != local.tm_sec)
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

long long LaunchDate::WholeDays(std::chrono::system_clock::time_point now,
                                std::chrono::system_clock::time_point then) {
    // Counts elapsed time, not calendar dates: 47 h 59 min is 172740 s, giving 1, and 23:00 to
    // 01:00 gives 0.
    return std::chrono::duration_cast<std::chrono::seconds>(now - then).count() / (24 * 60 * 60);
}

}  // namespace cubeshot
