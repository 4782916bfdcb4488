/*
 * Builds, combines, prints and parses time spans held as a signed 64-bit tick count. The From
 * methods go through Interval and the operators through Saturate, and both clamp to the ends of
 * the range with a warning. Parse instead refuses a text that does not fit and returns nullopt
 * without logging. Printing and parsing use an unsigned magnitude with a separate sign, because
 * the negative side holds one tick more.
 */
#include "platform/TimeSpan.h"

#include "engine/Log.h"
#include "platform/TextScan.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace platform {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Scales to ticks and rounds halves away from zero: 0.03125 ms is 312.5 ticks and becomes 313.
TimeSpan Interval(double value, std::int64_t scale) {
    const double t = value * static_cast<double>(scale);
    // Must come first: NaN would pass both range comparisons unnoticed, and converting it to an
    // integer is undefined.
    if (std::isnan(t)) {
        engine::Log::Warn("TimeSpan: NaN length, using zero");
        return {};
    }
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (t >= 9223372036854775808.0 || t < -9223372036854775808.0) {
        engine::Log::Warn("TimeSpan: length {} is out of range", value);
        return {t > 0 ? kMax : kMin};
    }
    const double r = std::round(t);
    if (r >= 9223372036854775808.0) return {kMax};
    return {static_cast<std::int64_t>(r)};
}

std::int64_t Saturate(std::int64_t a, std::int64_t b, bool subtract) {
    std::int64_t r = 0;
    const bool overflow = subtract ? __builtin_sub_overflow(a, b, &r) : __builtin_add_overflow(a, b, &r);
    if (!overflow) return r;
    engine::Log::Warn("TimeSpan: arithmetic overflow");
    // On overflow the sign of b alone tells the direction: a sum passes the top only when b > 0, a
    // difference only when b < 0. So kMax - (-1) gives kMax.
    return (subtract ? b < 0 : b > 0) ? kMax : kMin;
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double value) {
    return Interval(value, kTicksPerMillisecond);
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return Interval(value, kTicksPerSecond);
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return Interval(value, kTicksPerMinute);
}
TimeSpan TimeSpan::FromHours(double value) {
    return Interval(value, kTicksPerHour);
}
TimeSpan TimeSpan::FromDays(double value) {
    return Interval(value, kTicksPerDay);
}

TimeSpan operator+(TimeSpan a, TimeSpan b) {
    return {Saturate(a.ticks, b.ticks, false)};
}
TimeSpan operator-(TimeSpan a, TimeSpan b) {
    return {Saturate(a.ticks, b.ticks, true)};
}
TimeSpan TimeSpan::operator-() const {
    // Subtracting from zero lets Saturate handle the most negative span, which has no positive
    // counterpart and becomes kMax.
    return {Saturate(0, ticks, true)};
}

std::string TimeSpan::ToString() const {
    // Work on the magnitude as unsigned so that the most negative span prints too.
    const bool negative = ticks < 0;
    const std::uint64_t m =
        negative ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    const std::uint64_t days = m / kTicksPerDay;
    // A span of 93,784 seconds is one day with 7,384 seconds left, printed as "1.02:03:04".
    const std::uint64_t rest = m % kTicksPerDay;
    std::string out = negative ? "-" : "";
    if (days != 0) out += fmt::format("{}.", days);
    out += fmt::format("{:02}:{:02}:{:02}", rest / kTicksPerHour, rest / kTicksPerMinute % 60,
                       rest / kTicksPerSecond % 60);
    // Padding to seven digits keeps the place value: 5 ticks print as ".0000005".
    if (const std::uint64_t fraction = rest % kTicksPerSecond; fraction != 0)
        out += fmt::format(".{:07}", fraction);
    return out;
}

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
    TextScan scan(TrimBlanks(text));
    const bool negative = scan.Take('-');
    std::uint64_t first = 0;
    // Whether this number means days or hours depends on what follows it. Eight digits are enough
    // for the largest day count, 10,675,199.
    if (!scan.Number(first, 1, 8)) return std::nullopt;

    std::uint64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    // A lone number is days, so "7" is a week.
    if (scan.AtEnd()) {
        days = first;
    } else {
        if (scan.Take('.')) {
            days = first;
            if (!scan.Number(hours, 1, 2)) return std::nullopt;
        } else {
            hours = first;
        }
        // Minutes are required once anything follows the first number, so "1.02" is refused.
        if (!scan.Take(':') || !scan.Number(minutes, 1, 2)) return std::nullopt;
        if (scan.Take(':')) {
            if (!scan.Number(seconds, 1, 2)) return std::nullopt;
            if (scan.Take('.') && !scan.Fraction7(fraction)) return std::nullopt;
        }
        // The hour limit holds without a day part too: "24:00" is refused, and one day is written
        // "1" or "1.00:00".
        if (!scan.AtEnd() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    }
    constexpr std::uint64_t kMaxDays = static_cast<std::uint64_t>(kMax / kTicksPerDay);
    // Bounding the days first keeps the sum below from wrapping in 64 bits, so the range check
    // after it can be relied on.
    if (days > kMaxDays) return std::nullopt;
    const std::uint64_t magnitude = days * kTicksPerDay + hours * kTicksPerHour + minutes * kTicksPerMinute +
                                    seconds * kTicksPerSecond + fraction;
    // The negative side reaches one tick further than the positive one.
    if (magnitude > static_cast<std::uint64_t>(kMax) + (negative ? 1 : 0)) return std::nullopt;
    // Unsigned negation wraps to the matching two's complement value, so a magnitude of 2^63
    // becomes kMin without signed overflow.
    return TimeSpan{static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude)};
}

}  // namespace platform
