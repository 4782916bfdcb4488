// DateTime and TimeSpan: text both ways, calendar arithmetic, components.
#include "platform/DateTime.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <limits>

namespace platform {
namespace {

// Checks DateTime and TimeSpan against literal expected values: parsing and formatting,
// arithmetic, limits, and which clock Now() reads. Dates mostly come from At, which dereferences
// the optional from FromParts unchecked, so its arguments must name a real date; input that should
// be refused goes to FromParts or Parse directly. Tests of out-of-range results open a LogCapture
// before the calls, because clamping also has to log a warning. The clock test depends on the
// scopes of its Worlds, as each one changes what Now() returns.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *DateTime::FromParts(y, mo, d, h, mi, s);
}

TEST(DateTime, InvariantTextAndComponents) {
    const DateTime t = At(2026, 12, 27, 14, 5, 9);
    EXPECT_EQ(t.ToString(), "12/27/2026 14:05:09");
    // ISO text carries seven fractional digits, one per decimal place of a tick, since a second
    // has 10,000,000 ticks.
    EXPECT_EQ(t.ToIsoString(), "2026-12-27T14:05:09.0000000Z");
    EXPECT_EQ(t.Year(), 2026);
    EXPECT_EQ(t.Month(), 12);
    EXPECT_EQ(t.Day(), 27);
    EXPECT_EQ(t.Hour(), 14);
    EXPECT_EQ(t.Minute(), 5);
    EXPECT_EQ(t.Second(), 9);
    // 2026 has 365 days and December 27 is four days before its end, so 365 - 4 = 361.
    EXPECT_EQ(t.DayOfYear(), 361);
    EXPECT_EQ(t.Date().ToString(), "12/27/2026 00:00:00");
    EXPECT_EQ(t.TimeOfDay().ToString(), "14:05:09");
}

TEST(DateTime, ParsesBothFormsToTheSameInstant) {
    struct Case {
        std::string_view text;
        std::string_view expected;  // ToIsoString of the result
    };
    // The slash form takes one-digit months, days and hours, and surrounding blanks. The ISO form
    // takes 'T' or a space, an optional 'Z', missing seconds and one to seven fractional digits.
    // In both, a missing time means midnight. The years 0001 and 9999 are the ends of the range.
    const Case cases[] = {
        {"12/27/2026 14:05:09", "2026-12-27T14:05:09.0000000Z"},
        {"1/2/2026 3:04:05", "2026-01-02T03:04:05.0000000Z"},
        {"  12/27/2026  ", "2026-12-27T00:00:00.0000000Z"},
        {"02/29/2024 23:59:59", "2024-02-29T23:59:59.0000000Z"},
        {"01/01/0001 00:00:00", "0001-01-01T00:00:00.0000000Z"},
        {"12/31/9999 23:59:59", "9999-12-31T23:59:59.0000000Z"},
        {"2026-12-27T14:05:09", "2026-12-27T14:05:09.0000000Z"},
        {"2026-12-27T14:05:09Z", "2026-12-27T14:05:09.0000000Z"},
        {"2026-12-27 14:05", "2026-12-27T14:05:00.0000000Z"},
        {"2026-12-27T14:05:09.5Z", "2026-12-27T14:05:09.5000000Z"},
        {"2026-12-27T14:05:09.1234567", "2026-12-27T14:05:09.1234567Z"},
        {"2026-12-27", "2026-12-27T00:00:00.0000000Z"},
    };
    for (const auto& c : cases) {
        const auto parsed = DateTime::Parse(c.text);
        // Must be an ASSERT: the lines below dereference parsed.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->ToIsoString(), c.expected) << c.text;
        EXPECT_EQ(DateTime::Parse(parsed->ToIsoString()), parsed);
        // ToString has whole seconds only, so the trip through it loses the remainder: for
        // 14:05:09.1234567 that is 1,234,567 ticks. The ISO trip above loses nothing.
        EXPECT_EQ(DateTime::Parse(parsed->ToString())->ticks,
                  parsed->ticks - parsed->ticks % TimeSpan::kTicksPerSecond);
    }
}

TEST(DateTime, RejectsInvalidText) {
    // Mostly near misses of accepted text: February 29 in a common year, a two-digit year, hour
    // 24, 'T' after a slash date, one-digit ISO parts, an hour without minutes, an offset other
    // than 'Z', an eighth fractional digit, year 0.
    for (std::string_view bad : {"",
                                 "garbage",
                                 "13/01/2026 00:00:00",
                                 "00/10/2026",
                                 "02/29/2023 00:00:00",
                                 "04/31/2026",
                                 "12/27/26 14:05:09",
                                 "12/27/2026 24:00:00",
                                 "12/27/2026 14:60",
                                 "12/27/2026 14:05:09 PM",
                                 "12/27/2026T14:05:09",
                                 "2026-02-30",
                                 "2026-1-2",
                                 "2026-12-27T",
                                 "2026-12-27T14",
                                 "2026-12-27T14:05:09+01:00",
                                 "2026-12-27T14:05:09.12345678",
                                 "2026-12-27T14:05:09.",
                                 "0000-01-01",
                                 "2026-12-27T14:05:09ZZ"}) {
        EXPECT_EQ(DateTime::Parse(bad), std::nullopt) << bad;
    }
    // FromParts applies the same calendar rules as Parse: 2026 is not a leap year, and years stop
    // at 9999.
    EXPECT_EQ(DateTime::FromParts(2026, 2, 29), std::nullopt);
    EXPECT_EQ(DateTime::FromParts(10000, 1, 1), std::nullopt);
}

TEST(DateTime, UnixSecondsAndDayOfWeek) {
    EXPECT_EQ(DateTime::FromUnixSeconds(0).ToString(), "01/01/1970 00:00:00");
    EXPECT_EQ(DateTime::FromUnixSeconds(1'798'000'000).ToUnixSeconds(), 1'798'000'000);
    EXPECT_EQ(DateTime::FromUnixSeconds(-1).ToString(), "12/31/1969 23:59:59");
    // Rounds down before the epoch too.
    EXPECT_EQ(DateTime::FromUnixSeconds(0).AddSeconds(-0.5).ToUnixSeconds(), -1);

    // Days count from Sunday as 0 to Saturday as 6; December 27, 2026 is a Sunday.
    const std::pair<DateTime, int> days[] = {
        {At(1, 1, 1), 1},     {At(1970, 1, 1), 4},   {At(2000, 1, 1), 6},
        {At(2024, 2, 29), 4}, {At(2026, 12, 27), 0},
    };
    for (const auto& [date, dow] : days) EXPECT_EQ(date.DayOfWeek(), dow) << date.ToString();
}

// Now() reads the wall clock: the system's time without a World, the World's manual clock while
// one runs (stepped with its frames), and the system's again once it is gone.
TEST(DateTime, NowFollowsTheWorldsClock) {
    auto system = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    // Two seconds of slack, because the two clocks are read one after the other and a second may
    // turn over in between.
    EXPECT_LE(std::abs(DateTime::Now().ToUnixSeconds() - system()), 2);
    {
        // The test keeps its own pointer to the clock so that it can move the time after the World
        // has been built with it.
        auto clock = std::make_shared<engine::ManualClock>();
        engine::WorldOptions o;
        o.clock = clock;
        engine::World world(o);
        EXPECT_LE(std::abs(DateTime::Now().ToUnixSeconds() - system()), 2) << "starts at the system's time";
        const DateTime start = At(2026, 12, 31, 23, 59, 30);
        // Going through whole Unix seconds loses nothing here, as start has no fraction.
        clock->SetWallTime(std::chrono::system_clock::from_time_t(start.ToUnixSeconds()));
        EXPECT_EQ(DateTime::Now(), start);
        world.StepFrames(45, 1.0 / 30);  // 1.5 s of frames
        EXPECT_EQ(DateTime::Now(), start.AddSeconds(1.5));
        clock->Advance(60);
        // 23:59:30 plus 1.5 s of frames plus 60 s is 00:00:31.5 on the next day; ToString drops
        // the half second.
        EXPECT_EQ(DateTime::Now().ToString(), "01/01/2027 00:00:31");
        {
            engine::WorldOptions steady;
            steady.clock = std::make_shared<engine::SteadyClock>();
            // A nested World takes over Now() while it lives. Its end must hand the clock back to
            // the outer World, not to the system.
            engine::World inner(steady);
            EXPECT_LE(std::abs(DateTime::Now().ToUnixSeconds() - system()), 2) << "a steady clock is the system's";
        }
        EXPECT_EQ(DateTime::Now().ToString(), "01/01/2027 00:00:31") << "the outer World's clock again";
    }
    EXPECT_LE(std::abs(DateTime::Now().ToUnixSeconds() - system()), 2);
}

TEST(DateTime, ArithmeticAcrossCalendarEdges) {
    EXPECT_EQ(At(2024, 2, 28).AddDays(1).ToString(), "02/29/2024 00:00:00");
    EXPECT_EQ(At(2023, 2, 28).AddDays(1).ToString(), "03/01/2023 00:00:00");
    EXPECT_EQ(At(2026, 12, 31, 23, 59, 59).AddSeconds(1).ToString(), "01/01/2027 00:00:00");
    EXPECT_EQ(At(2027, 1, 1).AddSeconds(-1).ToString(), "12/31/2026 23:59:59");
    // The 365 days back from March 1, 2026 cross a 28-day February, so the result is the same date
    // a year earlier.
    EXPECT_EQ(At(2026, 3, 1).AddDays(-365).ToString(), "03/01/2025 00:00:00");
    EXPECT_EQ(At(2026, 1, 1).AddDays(1.5).ToString(), "01/02/2026 12:00:00");

    // 14:05:09 less 12:02:05 is 2:03:04, and the dates add one day, written before a dot.
    const TimeSpan gap = At(2026, 12, 27, 14, 5, 9) - At(2026, 12, 26, 12, 2, 5);
    EXPECT_EQ(gap.ToString(), "1.02:03:04");
    EXPECT_EQ(At(2026, 12, 26, 12, 2, 5) + gap, At(2026, 12, 27, 14, 5, 9));
    EXPECT_LT(At(2026, 1, 1), At(2026, 1, 2));
    EXPECT_EQ(At(2026, 1, 1), *DateTime::Parse("2026-01-01"));

    engine::LogCapture log;
    // Results past either end stop at the limit instead of wrapping: tick 0 is the start of
    // 0001-01-01. The 1e300 case is far beyond what a 64-bit tick count can hold.
    EXPECT_EQ(At(1, 1, 1).AddDays(-1).ticks, 0);
    EXPECT_EQ(At(9999, 12, 31).AddDays(2).ticks, DateTime::kMaxTicks);
    EXPECT_EQ(At(2026, 1, 1).AddDays(1e300).ticks, DateTime::kMaxTicks);
    EXPECT_TRUE(log.Contains("outside the calendar range", engine::LogLevel::Warn));
}

TEST(TimeSpan, TextBothWays) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // Days appear only when not zero, and the fraction only when there is one, always with seven
    // digits. 93784 s is 86400 + 7200 + 180 + 4, hence 1.02:03:04. The minimum lies one tick
    // further from zero than the maximum, so parsing it cannot go through a positive 64-bit value.
    const std::pair<TimeSpan, std::string_view> cases[] = {
        {TimeSpan{}, "00:00:00"},
        {TimeSpan::FromSeconds(5), "00:00:05"},
        {TimeSpan::FromSeconds(93784), "1.02:03:04"},
        {TimeSpan::FromSeconds(-93784), "-1.02:03:04"},
        {TimeSpan::FromSeconds(-1.5), "-00:00:01.5000000"},
        {TimeSpan::FromTicks(1), "00:00:00.0000001"},
        {TimeSpan::FromHours(23.5), "23:30:00"},
        {TimeSpan::FromDays(400), "400.00:00:00"},
        {TimeSpan::FromTicks(kMax), "10675199.02:48:05.4775807"},
        {TimeSpan::FromTicks(kMin), "-10675199.02:48:05.4775808"},
    };
    for (const auto& [span, text] : cases) {
        EXPECT_EQ(span.ToString(), text);
        EXPECT_EQ(TimeSpan::Parse(text), span) << text;
    }
    // A lone number counts days, while two fields are hours and minutes: "1:02" is 62 minutes.
    const std::pair<std::string_view, TimeSpan> loose[] = {
        {"1", TimeSpan::FromDays(1)},
        {"1:02", TimeSpan::FromMinutes(62)},
        {"0:0:1.5", TimeSpan::FromSeconds(1.5)},
        {" 00:00:05 ", TimeSpan::FromSeconds(5)},
        {"-0:01", TimeSpan::FromMinutes(-1)},
    };
    for (const auto& [text, span] : loose) EXPECT_EQ(TimeSpan::Parse(text), span) << text;
    // Fields do not carry over: 24 hours or 60 minutes is an error, not a day or an hour. Days
    // followed by hours alone are refused too. The text ending in 4775808 is one tick above the
    // maximum and is valid only with a minus sign.
    for (std::string_view bad :
         {"", "-", "abc", "24:00:00", "00:60:00", "00:00:60", "1.", "1.02", "1:", "--1", "00:00:00.12345678",
          "1.02:03:04:05", "123:00", "10675200.00:00:00", "10675199.02:48:05.4775808", "1:02:03 x"}) {
        EXPECT_EQ(TimeSpan::Parse(bad), std::nullopt) << bad;
    }
}

TEST(TimeSpan, ComponentsTotalsAndConversions) {
    // Every component of a negative span carries the sign, so they add up to the span: -1 day, -2
    // h, -3 min, -4 s, -250 ms.
    const TimeSpan t = TimeSpan::FromSeconds(-93784.25);
    EXPECT_EQ(t.Days(), -1);
    EXPECT_EQ(t.Hours(), -2);
    EXPECT_EQ(t.Minutes(), -3);
    EXPECT_EQ(t.Seconds(), -4);
    EXPECT_EQ(t.Milliseconds(), -250);
    // Totals express the whole span in one unit, unlike the components above.
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(1.5).TotalMinutes(), 90.0);
    EXPECT_DOUBLE_EQ(TimeSpan::FromDays(1).TotalHours(), 24.0);
    EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(3).TotalSeconds(), 180.0);
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
    // 0.3 has no exact binary form, yet the tick count has to come out exact.
    EXPECT_EQ(TimeSpan::FromSeconds(0.3).ticks, 3'000'000);
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).ticks, 15'000);

    engine::LogCapture log;
    // Casting NaN or an oversized double to an integer is undefined in C++, so these inputs need
    // defined results: zero for NaN, the nearest limit for the rest.
    EXPECT_EQ(TimeSpan::FromSeconds(std::numeric_limits<double>::quiet_NaN()).ticks, 0);
    EXPECT_EQ(TimeSpan::FromDays(1e300).ticks, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(TimeSpan::FromDays(-1e300).ticks, std::numeric_limits<std::int64_t>::min());
    // Each operand fits, at 8.64e18 ticks, but the sum of 1.728e19 exceeds the maximum of about
    // 9.22e18.
    EXPECT_EQ((TimeSpan::FromDays(1e7) + TimeSpan::FromDays(1e7)).ticks,
              std::numeric_limits<std::int64_t>::max());
    // The minimum has no positive counterpart in 64 bits, so negating it gives the maximum.
    EXPECT_EQ((-TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::min())).ticks,
              std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(log.Contains("TimeSpan", engine::LogLevel::Warn));
}

}  // namespace
}  // namespace platform
