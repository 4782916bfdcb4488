#pragma once
// Number text as the runtime writes it in the invariant culture ('.' decimal point, ',' groups),
// and a small positional formatter in the style of its String.Format.
#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// "{0:00}"-style: at least `digits` digits, the sign before the zeros (-5, 2 → "-05").
std::string FormatPadded(std::int64_t value, int digits);
// "{0:N0}": comma groups, rounded half away from zero (1234.5 → "1,235", -1234.4 → "-1,234").
// A value that rounds to zero prints "0", without a sign.
std::string FormatN0(double value);
// The runtime's default ToString(): the shortest text that reads back as the same value, without a
// trailing ".0" ("1", "0.5", "-0"), in E notation ("1E+10", "1.5E-05") when the decimal exponent is
// below -4 or the integer digits would exceed max(digits, 9) for a float, max(digits, 17) for a
// double. "NaN", "Infinity", "-Infinity" for the special values.
std::string FloatText(float value);
std::string DoubleText(double value);

// One argument of Format: an integer, a float, a double or a text (viewed, not copied).
class FormatArg {
public:
    enum class Kind { Int, Float, Double, Text };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v)
        : kind_(Kind::Int), int_(static_cast<std::int64_t>(v)) {}
    FormatArg(bool v) : kind_(Kind::Text), text_(v ? "True" : "False") {}
    FormatArg(const char& c) : kind_(Kind::Text), text_(&c, 1) {}
    FormatArg(float v) : kind_(Kind::Float), float_(v) {}
    FormatArg(double v) : kind_(Kind::Double), double_(v) {}
    FormatArg(const char* s) : kind_(Kind::Text), text_(s != nullptr ? s : "") {}
    FormatArg(std::string_view s) : kind_(Kind::Text), text_(s) {}
    FormatArg(const std::string& s) : kind_(Kind::Text), text_(s) {}

    Kind kind() const { return kind_; }
    std::int64_t AsInt() const { return int_; }
    float AsFloat() const { return float_; }
    double AsDouble() const { return double_; }
    std::string_view AsText() const { return text_; }

private:
    Kind kind_;
    std::int64_t int_ = 0;
    float float_ = 0;
    double double_ = 0;
    std::string_view text_;
};

// One value with one format string, as "{0:format}" would write it. Supported: "" (default text),
// standard "Dn" "Nn" "Fn" "Gn" "R" "Xn"/"xn", and custom patterns of 0 # , . with literal text
// before and after ("00", "0.0", "#,##0.##", "x0.00s"). Custom patterns round doubles to 15
// significant digits first and floats to 7, as the runtime does. An unsupported format logs a
// warning and gives the default text.
std::string FormatValue(const FormatArg& arg, std::string_view format);

// String.Format-style: "{index[,alignment][:format]}", "{{" and "}}" for braces. A placeholder
// whose argument is missing, or that cannot be read, is kept as it is and logs a warning.
std::string FormatWith(std::string_view pattern, std::span<const FormatArg> args);

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    return FormatWith(pattern, list);
}

}  // namespace platform
