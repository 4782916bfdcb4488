// Number text in the runtime's invariant style, and the positional formatter.
#include "engine/Log.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

// The digit count is a minimum that leaves the sign out: -5 with 2 digits gives "-05", three
// characters. Longer numbers are not cut, and a count of zero or below adds no padding. The
// smallest int64 is in the table because its magnitude does not fit an int64, so simply negating
// it would overflow.
TEST(NumberFormat, PaddedKeepsTheSignBeforeTheZeros) {
    const std::tuple<std::int64_t, int, std::string_view> cases[] = {
        {5, 2, "05"},
        {-5, 2, "-05"},
        {0, 2, "00"},
        {123, 2, "123"},
        {-123, 2, "-123"},
        {7, 3, "007"},
        {0, 0, "0"},
        {42, -1, "42"},
        {std::numeric_limits<std::int64_t>::min(), 2, "-9223372036854775808"},
    };
    for (const auto& [value, digits, text] : cases) EXPECT_EQ(FormatPadded(value, digits), text) << value;
}

TEST(NumberFormat, N0GroupsAndRoundsHalfAwayFromZero) {
    const std::pair<double, std::string_view> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1234, "1,234"},
        {-1234, "-1,234"},
        {1234.5, "1,235"},
        {-1234.5, "-1,235"},
        {1234.4999, "1,234"},
        {2.5, "3"},
        {0.5, "1"},
        {-0.4, "0"},
        {999.5, "1,000"},
        {999999.5, "1,000,000"},
        {123456789.49, "123,456,789"},
        {1e20, "100,000,000,000,000,000,000"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatN0(value), text) << value;
}

// The text holds just enough digits to read back as the same float. 123456789.f is stored as
// 123456792, and the eight digits of "123456790" already identify it. In these rows 1e8 is still
// written out and 1e9 takes an exponent; on the small side the change falls between 0.0001 and
// 0.00001. Negative zero keeps its sign here, unlike in FormatN0.
TEST(NumberFormat, FloatTextIsShortestRoundTrip) {
    const std::pair<float, std::string_view> cases[] = {
        {1.f, "1"},
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {100.f, "100"},
        {16777216.f, "16777216"},
        {123456789.f, "123456790"},
        {1e8f, "100000000"},
        {1e9f, "1E+09"},
        {1e10f, "1E+10"},
        {1.5e10f, "1.5E+10"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.25e-7f, "1.25E-07"},
        {-0.f, "-0"},
        {0.f, "0"},
        {3.4028235e38f, "3.4028235E+38"},
        {1.17549435e-38f, "1.1754944E-38"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FloatText(value), text) << text;
}

// Same rules as FloatText, but a double stays in plain digits for longer: 1e16 is written out and
// 1e17 takes the exponent. The two extreme rows, the largest double and the smallest subnormal,
// cover exponents of three digits.
TEST(NumberFormat, DoubleTextIsShortestRoundTrip) {
    const std::pair<double, std::string_view> cases[] = {
        {1.0, "1"},
        {0.1, "0.1"},
        {-60.0, "-60"},
        {3.141592653589793, "3.141592653589793"},
        {1.0 / 3, "0.3333333333333333"},
        {1e15, "1000000000000000"},
        {1e16, "10000000000000000"},
        {1e17, "1E+17"},
        {123456789012345680.0, "1.2345678901234568E+17"},
        {0.0001, "0.0001"},
        {1e-5, "1E-05"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {5e-324, "5E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(DoubleText(value), text) << text;
}

TEST(NumberFormat, PositionalFormatter) {
    const std::string name = "Ada";
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {Format("{0}", 5), "5"},
        {Format("{0:00}", 5), "05"},
        {Format("{0:00}", -5), "-05"},
        {Format("{0:00}:{1:00}", 3, 7), "03:07"},
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{0:N0}", -1234.5), "-1,235"},
        {Format("{0:N2}", 1234.567), "1,234.57"},
        {Format("{0:F2}", 1.005), "1.00"},    // the exact value is 1.00499…
        {Format("{0:0.00}", 1.005), "1.01"},  // custom patterns round to 15 digits first
        {Format("{0:0.0}", 2.25), "2.3"},
        {Format("{0:0.0}", 5), "5.0"},
        {Format("{0:0.0}", -0.04), "0.0"},
        {Format("{0:0.0}", 0.95f), "1.0"},
        {Format("{0:#,##0}", 1234567.8), "1,234,568"},
        {Format("{0:0.##}", 1.5), "1.5"},
        {Format("{0:0.##}", 2.0), "2"},
        {Format("{0:x0.0s}", 1.25), "x1.3s"},
        {Format("{0:D3}", 7), "007"},
        {Format("{0:X2}", 255), "FF"},
        {Format("{0:x4}", 255), "00ff"},
        {Format("{0:G3}", 1234.5678), "1.23E+03"},
        {Format("{0:G3}", 12345), "1.23E+04"},
        {Format("{0:g}", 1e20), "1e+20"},
        {Format("{0:R}", 0.1f), "0.1"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 0.1), "0.1"},
        {Format("{0}", 2.5e-7), "2.5E-07"},
        {Format("{0} of {1}: {2}", 3, name, true), "3 of Ada: True"},
        {Format("{1}{0}{1}", 'a', "b"), "bab"},
        {Format("{0:00}", name), "Ada"},
        {Format("{{0}} is {0}", 1), "{0} is 1"},
        {Format("[{0,5}][{0,-5}]", 42), "[   42][42   ]"},
        {Format("no placeholders"), "no placeholders"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

// A placeholder that cannot be read or has no argument stays in the text as written, while a
// readable one with an unsupported format falls back to the plain value. Either way the rest of
// the text is still filled in: "{x} {0}" gives "{x} 1".
TEST(NumberFormat, BadPlaceholdersStayAndWarn) {
    struct Case {
        std::string text, expected;
        std::string_view warning;
    };
    // Must come before the table: Format runs while the rows are being built, so the warnings are
    // logged there and not in the loop below.
    engine::LogCapture log;
    const Case cases[] = {
        {Format("{0} and {1}", 5), "5 and {1}", "no argument 1"},
        {Format("{2}"), "{2}", "no argument 2"},
        {Format("{x} {0}", 1), "{x} 1", "cannot read placeholder"},
        {Format("{0,} {0}", 1), "{0,} 1", "cannot read placeholder"},
        {Format("tail {0", 1), "tail {0", "unclosed placeholder"},
        {Format("{0:E2}", 1.5), "1.5", "unsupported format"},
        {Format("{0:D2}", 1.5), "1.5", "unsupported format"},
        {Format("{0:0%}", 0.5), "0.5", "unsupported format"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, c.expected);
        EXPECT_TRUE(log.Contains(c.warning, engine::LogLevel::Warn)) << c.warning;
    }
}

}  // namespace
}  // namespace platform
