/*
 * Implements a calendar type held as one count of 100 ns ticks from 0001-01-01. Day numbers link
 * the two views: DaysFromCivil turns a date into days and CivilFromDays turns days back, with
 * kDaysTo1970 moving between the 1970 and year 1 origins. Parsing reads the fields as text, then
 * passes them through FromParts, which does the range checks. Results beyond the calendar are
 * clamped to its nearest end in Now, Add and FromUnixSeconds, while bad fields or text give
 * nullopt.
 */
#include "platform/DateTime.h"

#include "engine/Log.h"
#include "engine/WallClock.h"
#include "platform/TextScan.h"

#include <fmt/format.h>

#include <chrono>

namespace platform {
namespace {

constexpr std::int64_t kDaysTo1970 = 719'162;  // from 0001-01-01

struct Civil {
    int year, month, day;
};

// Day number from 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // therefore belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // C++ division rounds toward zero, so negative years are shifted by 399 first to round down.
    // This keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // (153 * n + 2) / 5 is the number of days before the n-th month counted from March: 31 for
    // April (n = 1), 61 for May (n = 2).
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days; 719468 is the day number of 1970-01-01 counted from
    // 0000-03-01. That date gives era 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, by the same March-based eras. Day 0 gives doe 135080, yoe 369, doy
// 306 and mp 10, hence 1 January of 1600 + 369 + 1 = 1970.
constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters on the final day of an
    // era: doe 146096 gives 145999 / 365 = 399, where without it the result would be 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const auto d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const auto m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

// Ties the constant to the algorithm: a change to one that disagrees with the other stops the
// build.
static_assert(DaysFromCivil(1, 1, 1) == -kDaysTo1970);
static_assert(CivilFromDays(-kDaysTo1970).year == 1);

Civil CivilOf(std::int64_t ticks) {
    // The division drops the time of day. It rounds down only for ticks of 0 or more, so a
    // negative count would land on the wrong day.
    return CivilFromDays(ticks / TimeSpan::kTicksPerDay - kDaysTo1970);
}

DateTime Clamp(std::int64_t ticks) {
    if (ticks < 0) return {0};
    if (ticks > DateTime::kMaxTicks) return {DateTime::kMaxTicks};
    return {ticks};
}

std::optional<DateTime> Build(std::uint64_t year, std::uint64_t month, std::uint64_t day, std::uint64_t hour,
                              std::uint64_t minute, std::uint64_t second, std::uint64_t fraction) {
    auto date =
        DateTime::FromParts(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                            static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second));
    if (!date) return std::nullopt;
    // The fraction is already in ticks and is added after the range checks, so it must stay below
    // one second.
    date->ticks += static_cast<std::int64_t>(fraction);
    return date;
}

// "HH:mm[:ss[.f…]]" with one or two digits per field when `loose`, exactly two otherwise.
bool ParseTime(TextScan& scan, bool loose, bool allowFraction, std::uint64_t& h, std::uint64_t& m,
               std::uint64_t& s, std::uint64_t& f) {
    const int minDigits = loose ? 1 : 2;
    // Only the shape is checked here; an hour such as 25 is read and then refused by FromParts.
    // Seconds and fraction keep the caller's zeros when absent.
    if (!scan.Number(h, minDigits, 2) || !scan.Take(':') || !scan.Number(m, minDigits, 2)) return false;
    if (scan.Take(':')) {
        if (!scan.Number(s, minDigits, 2)) return false;
        // When fractions are not allowed the '.' stays unread, and the caller's AtEnd test rejects
        // the text.
        if (allowFraction && scan.Take('.') && !scan.Fraction7(f)) return false;
    }
    return true;
}

std::optional<DateTime> ParseInvariant(std::string_view text) {
    TextScan scan(text);
    std::uint64_t mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0, f = 0;
    if (!scan.Number(mo, 1, 2) || !scan.Take('/') || !scan.Number(d, 1, 2) || !scan.Take('/') ||
        !scan.Number(y, 4, 4))
        return std::nullopt;
    // After the first blank a time is required, and further blanks before it are skipped:
    // "3/7/2024  9:05" is month 3, day 7.
    if (scan.Take(' ')) {
        while (scan.Take(' ')) {
        }
        if (!ParseTime(scan, true, false, h, mi, s, f)) return std::nullopt;
    }
    if (!scan.AtEnd()) return std::nullopt;
    return Build(y, mo, d, h, mi, s, f);
}

std::optional<DateTime> ParseIso(std::string_view text) {
    TextScan scan(text);
    std::uint64_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, f = 0;
    if (!scan.Number(y, 4, 4) || !scan.Take('-') || !scan.Number(mo, 2, 2) || !scan.Take('-') ||
        !scan.Number(d, 2, 2))
        return std::nullopt;
    if (scan.Take('T') || scan.Take(' ')) {
        if (!ParseTime(scan, false, true, h, mi, s, f)) return std::nullopt;
        // The 'Z' is optional and changes nothing in the result. An offset such as "+02:00" is
        // left unread and fails the AtEnd test.
        scan.Take('Z');
    }
    if (!scan.AtEnd()) return std::nullopt;
    return Build(y, mo, d, h, mi, s, f);
}

}  // namespace

DateTime DateTime::Now() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto since1970 =
        std::chrono::duration_cast<Ticks>(engine::WallClock::Now().time_since_epoch());
    return Clamp(since1970.count() + kUnixEpochTicks);
}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    // The month is tested before DaysInMonth is asked, and the day against that month's length: 29
    // February passes for 2000 but not for 1900.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, month, day) + kDaysTo1970;
    return DateTime{days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                    minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
                    millisecond * TimeSpan::kTicksPerMillisecond};
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    // The limits are worked out in seconds so that the test comes before the multiplication below,
    // which could overflow for extreme input.
    constexpr std::int64_t kMinSeconds = -kUnixEpochTicks / TimeSpan::kTicksPerSecond;
    constexpr std::int64_t kMaxSeconds = (kMaxTicks - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
    if (seconds < kMinSeconds || seconds > kMaxSeconds) {
        engine::Log::Warn("DateTime: Unix time {} is out of range", seconds);
        return Clamp(seconds < kMinSeconds ? 0 : kMaxTicks);
    }
    return {seconds * TimeSpan::kTicksPerSecond + kUnixEpochTicks};
}

std::int64_t DateTime::ToUnixSeconds() const {
    const std::int64_t t = ticks - kUnixEpochTicks;
    // Rounds down, not toward zero: one tick before 1970 gives 0 from the division and a negative
    // remainder, so -1.
    return t / TimeSpan::kTicksPerSecond - (t % TimeSpan::kTicksPerSecond < 0 ? 1 : 0);
}

int DateTime::Year() const {
    return CivilOf(ticks).year;
}
int DateTime::Month() const {
    return CivilOf(ticks).month;
}
int DateTime::Day() const {
    return CivilOf(ticks).day;
}

int DateTime::DayOfYear() const {
    const Civil c = CivilOf(ticks);
    // Subtracts the day number of 1 January of the same year, both counted from 1970; the + 1
    // makes that day number 1. 1 March of a leap year is 60 + 1 = 61.
    return static_cast<int>(ticks / TimeSpan::kTicksPerDay - kDaysTo1970 - DaysFromCivil(c.year, 1, 1)) + 1;
}

DateTime DateTime::Add(TimeSpan span) const {
    std::int64_t r = 0;
    // The overflow test comes first because r is meaningful only without one. The sign of the span
    // then picks the end to stop at: going back 12 hours from 06:00 on 0001-01-01 gives 00:00 of
    // that day.
    if (__builtin_add_overflow(ticks, span.ticks, &r) || r < 0 || r > kMaxTicks) {
        engine::Log::Warn("DateTime: {} + {} is outside the calendar range", ToString(), span.ToString());
        return Clamp(span.ticks < 0 ? 0 : kMaxTicks);
    }
    return {r};
}

// Month first and whole seconds only; Parse reads this form back through ParseInvariant, without
// the lost fraction.
std::string DateTime::ToString() const {
    const Civil c = CivilOf(ticks);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", c.month, c.day, c.year, Hour(), Minute(),
                       Second());
}

std::string DateTime::ToIsoString() const {
    const Civil c = CivilOf(ticks);
    // Seven digits resolve single ticks: 1 ms is 10,000 ticks and prints as ".0010000". The 'Z' is
    // appended without any zone conversion.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}Z", c.year, c.month, c.day, Hour(), Minute(),
                       Second(), ticks % TimeSpan::kTicksPerSecond);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    text = TrimBlanks(text);
    // A slash anywhere selects the month/day/year form, otherwise the ISO form is tried; there is
    // no second attempt with the other one.
    auto result = text.find('/') != std::string_view::npos ? ParseInvariant(text) : ParseIso(text);
    if (!result) engine::Log::Debug("DateTime: cannot parse \"{}\"", text);
    return result;
}

}  // namespace platform
