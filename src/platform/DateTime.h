#pragma once
// A point in time in ticks of 100 ns since 0001-01-01 00:00:00, as the runtime's DateTime, with
// the invariant culture's text ("MM/dd/yyyy HH:mm:ss"). There are no time zones in the headless
// layer: every DateTime is UTC, and Now() is the UTC time of the wall clock (engine/WallClock.h:
// the current World's clock, so a ManualClock steps dates in tests).
#include "platform/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct DateTime {
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    std::int64_t ticks = 0;

    // The current UTC time of the wall clock (engine::WallClock::Now()).
    static DateTime Now();
    static DateTime UtcNow() { return Now(); }
    // nullopt for a date or time that does not exist (month 13, 02/30, 24:00, year 0 …).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);
    static DateTime FromUnixSeconds(std::int64_t seconds);
    // Whole seconds since 1970-01-01, rounded down (as the runtime's ToUnixTimeSeconds).
    std::int64_t ToUnixSeconds() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks / TimeSpan::kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks / TimeSpan::kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks / TimeSpan::kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks / TimeSpan::kTicksPerMillisecond % 1000); }
    // 0 = Sunday … 6 = Saturday.
    int DayOfWeek() const { return static_cast<int>((ticks / TimeSpan::kTicksPerDay + 1) % 7); }
    int DayOfYear() const;
    // Midnight of the same day.
    DateTime Date() const { return {ticks - ticks % TimeSpan::kTicksPerDay}; }
    TimeSpan TimeOfDay() const { return {ticks % TimeSpan::kTicksPerDay}; }

    // Results outside 0001-01-01 … 9999-12-31 are clamped to the range, with a warning.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(std::int64_t t) const { return Add(TimeSpan{t}); }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
    DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }

    static bool IsLeapYear(int year);
    // 0 for a month outside 1–12.
    static int DaysInMonth(int year, int month);

    // "MM/dd/yyyy HH:mm:ss" ("12/27/2026 14:05:09"), the runtime's ToString() in the invariant culture.
    std::string ToString() const;
    // "yyyy-MM-ddTHH:mm:ss.fffffffZ", the round-trip form.
    std::string ToIsoString() const;
    // Accepts "M/d/yyyy[ H:m[:s]]" (one or two digits per field, as the invariant culture parses)
    // and ISO "yyyy-MM-dd[THH:mm[:ss[.f…]]][Z]" (up to 7 fraction digits; ' ' may stand for 'T').
    // Surrounding blanks are allowed; anything else, or a date that does not exist, gives nullopt.
    static std::optional<DateTime> Parse(std::string_view text);

    friend constexpr auto operator<=>(DateTime, DateTime) = default;
    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan{a.ticks - b.ticks}; }
    friend DateTime operator+(DateTime a, TimeSpan b) { return a.Add(b); }
    friend DateTime operator-(DateTime a, TimeSpan b) { return a.Add(-b); }
};

}  // namespace platform
