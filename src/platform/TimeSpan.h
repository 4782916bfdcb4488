#pragma once
// A length of time in ticks of 100 ns, as the runtime's TimeSpan.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct TimeSpan {
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    std::int64_t ticks = 0;

    // Rounded to the nearest tick; beyond the range it saturates (NaN gives zero), with a warning.
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);
    static constexpr TimeSpan FromTicks(std::int64_t t) { return TimeSpan{t}; }

    double TotalMilliseconds() const { return static_cast<double>(ticks) / kTicksPerMillisecond; }
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
    double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
    double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }

    // Components; all carry the sign of the span (-1.02:03:04 has Hours() == -2).
    int Days() const { return static_cast<int>(ticks / kTicksPerDay); }
    int Hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(ticks / kTicksPerMillisecond % 1000); }

    // "[-][d.]hh:mm:ss[.fffffff]": "00:00:05", "1.02:03:04", "-00:00:01.5000000".
    std::string ToString() const;
    // "[-]d" (days) or "[-][d.]h:m[:s[.f…]]": one or two digits per field, hours 0–23, minutes and
    // seconds 0–59, 1–7 fraction digits; surrounding blanks are allowed. Anything else gives nullopt.
    static std::optional<TimeSpan> Parse(std::string_view text);

    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;
    // Saturating arithmetic (with a warning on overflow).
    friend TimeSpan operator+(TimeSpan a, TimeSpan b);
    friend TimeSpan operator-(TimeSpan a, TimeSpan b);
    TimeSpan operator-() const;
};

}  // namespace platform
