/*
 * Turns numbers into text, for the most part through a decimal form of sign, digit string and
 * power of ten. FormatWith splits a pattern into literals and placeholders and hands each usable
 * placeholder to FormatValue, which picks the default text, a standard letter format or a custom
 * pattern. Where digits must be rounded, that happens on the decimal form, and FixedText or
 * GeneralText then lays them out. The order matters, because the layout step cuts or pads digits
 * but does not round.
 */
#include "platform/NumberFormat.h"

#include "engine/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace platform {
namespace {

// A decimal number: value = 0.d1d2d3… × 10^scale. `digits` has no leading or trailing zeros;
// empty means zero (a negative zero keeps its sign).
struct Decimal {
    bool negative = false;
    std::string digits;
    // Position of the decimal point counted from the first digit: 12.5 is "125" with scale 2, and
    // 0.05 is "5" with scale -1.
    int scale = 0;
};

// Dropping a leading zero lowers the scale, dropping a trailing one does not: "00120" with scale 3
// becomes "12" with scale 1, still 1.2. When every digit is zero the scale is reset but the sign
// stays.
void Normalise(Decimal& n) {
    const auto first = n.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        n.digits.clear();
        n.scale = 0;
        return;
    }
    n.digits.erase(0, first);
    n.scale -= static_cast<int>(first);
    n.digits.erase(n.digits.find_last_not_of('0') + 1);
}

Decimal FromInt(std::int64_t v) {
    Decimal n;
    n.negative = v < 0;
    // Negating in unsigned arithmetic also gives the magnitude of the smallest int64, which has no
    // positive int64 counterpart.
    const std::uint64_t m = n.negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    n.digits = std::to_string(m);
    n.scale = static_cast<int>(n.digits.size());
    Normalise(n);
    return n;
}

// From to_chars' scientific text of a non-negative finite value: "d[.ddd]e±XX".
Decimal FromScientific(bool negative, std::string_view s) {
    Decimal n;
    n.negative = negative;
    const auto e = s.find('e');
    for (char c : s.substr(0, e))
        if (c != '.') n.digits += c;
    int exponent = 0;
    std::string_view exp = s.substr(e + 1);
    // from_chars does not accept a leading plus, so "+05" would leave the exponent at 0.
    if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    // Scientific text has one digit before the point and this form has none, hence the extra one:
    // "1.5e-05" gives "15" with scale -4.
    n.scale = exponent + 1;
    Normalise(n);
    return n;
}

// The exact value's leading digits (60 significant digits decide every rounding asked of a double).
Decimal ExactDigits(double v) {
    char buf[128];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 60);
    return FromScientific(std::signbit(v), std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

// The value has to stay an F: 0.1f gives the single digit 1 as a float, but widened to double
// first it would give 0.10000000149011612.
template <class F>
Decimal ShortestDigits(F v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    return FromScientific(std::signbit(v), std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void RoundDigits(Decimal& n, int keep) {
    if (keep >= static_cast<int>(n.digits.size())) return;
    // A negative count puts the cut at least one place above the first digit, so the value is
    // under a tenth of the rounding unit and becomes zero: 0.0004 to two decimals has keep -1.
    if (keep < 0) {
        n.digits.clear();
        n.scale = 0;
        return;
    }
    // With keep 0 the first digit itself decides: 0.7 to no decimals is "7" with scale 0, and the
    // carry below turns it into "1" with scale 1.
    const bool up = n.digits[static_cast<std::size_t>(keep)] >= '5';
    n.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            auto& d = n.digits[static_cast<std::size_t>(i)];
            if (d != '9') {
                ++d;
                break;
            }
            d = '0';
        }
        // The carry ran past the first digit, so a new leading 1 moves the point: 9.96 to one
        // decimal goes from "996" with scale 1 to "100" with scale 2, which is 10.
        if (i < 0) {
            n.digits.insert(n.digits.begin(), '1');
            ++n.scale;
        }
    }
    Normalise(n);
}

void RoundDecimals(Decimal& n, int decimals) {
    RoundDigits(n, n.scale + decimals);
}

void GroupThousands(std::string& intDigits) {
    // Works from the right so that an inserted comma does not shift the places still to come:
    // 1234567 gets one at 4, then at 1.
    for (int i = static_cast<int>(intDigits.size()) - 3; i > 0; i -= 3)
        intDigits.insert(static_cast<std::size_t>(i), 1, ',');
}

// Fixed-point text of an already rounded number.
std::string FixedText(const Decimal& n, int minInt, int minFrac, int maxFrac, bool group) {
    const int count = static_cast<int>(n.digits.size());
    // Places outside the stored digits read as zero. For 0.05, "5" with scale -1, the first
    // decimal asks for index -1 and the second for index 0.
    const auto digitAt = [&](int index) {
        return index >= 0 && index < count ? n.digits[static_cast<std::size_t>(index)] : '0';
    };
    std::string integer;
    // A value below 1 has no integer digits of its own: with minInt 0, one half prints as ".5",
    // and zero without decimals as empty text.
    for (int i = 0; i < n.scale; ++i) integer += digitAt(i);
    if (static_cast<int>(integer.size()) < minInt)
        integer.insert(0, static_cast<std::size_t>(minInt) - integer.size(), '0');
    if (group) GroupThousands(integer);

    std::string fraction;
    for (int i = 0; i < maxFrac; ++i) fraction += digitAt(n.scale + i);
    while (static_cast<int>(fraction.size()) > minFrac && fraction.back() == '0') fraction.pop_back();

    // Empty digits mean the value was zero or was rounded to it, so -0.004 with two decimals
    // prints 0.00.
    std::string out = n.negative && !n.digits.empty() ? "-" : "";
    out += integer;
    if (!fraction.empty()) out += '.' + fraction;
    return out;
}

// The general ("G") layout: plain digits, or d.dddE±XX when the scale is beyond the limits.
std::string GeneralText(const Decimal& n, int maxDigits, char exponentChar = 'E') {
    std::string out = n.negative ? "-" : "";
    if (n.digits.empty()) return out + "0";
    const int count = static_cast<int>(n.digits.size());
    // The scale is one more than the exponent, so 0.0001 (scale -3) stays in plain digits and
    // 0.00001 (scale -4) goes to E notation.
    if (n.scale > maxDigits || n.scale < -3) {
        out += n.digits[0];
        if (count > 1) out += '.' + n.digits.substr(1);
        const int exponent = n.scale - 1;
        out += fmt::format("{}{}{:02}", exponentChar, exponent < 0 ? '-' : '+', std::abs(exponent));
    } else if (n.scale <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-n.scale), '0') + n.digits;
    } else if (n.scale >= count) {
        out += n.digits + std::string(static_cast<std::size_t>(n.scale - count), '0');
    } else {
        out += n.digits.substr(0, static_cast<std::size_t>(n.scale)) + '.' +
               n.digits.substr(static_cast<std::size_t>(n.scale));
    }
    return out;
}

// `precision` is the round-trip digit count of the type (9 for float, 17 for double).
template <class F>
std::string ShortestText(F v, int precision, char exponentChar = 'E') {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    const Decimal n = ShortestDigits(v);
    // With the limit of 9 for a float, 100000000 (scale 9) stays plain and 1000000000 (scale 10)
    // becomes 1E+09.
    return GeneralText(n, std::max(static_cast<int>(n.digits.size()), precision), exponentChar);
}

std::optional<std::string> SpecialText(const FormatArg& arg) {
    // An integer argument leaves the double at its initial 0, so CustomFormat can call this for
    // any number.
    const double v = arg.kind() == FormatArg::Kind::Float ? arg.AsFloat() : arg.AsDouble();
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    return std::nullopt;
}

std::string DefaultText(const FormatArg& arg) {
    switch (arg.kind()) {
        case FormatArg::Kind::Int:
            return std::to_string(arg.AsInt());
        case FormatArg::Kind::Float:
            return FloatText(arg.AsFloat());
        case FormatArg::Kind::Double:
            return DoubleText(arg.AsDouble());
        case FormatArg::Kind::Text:
            return std::string(arg.AsText());
    }
    return {};
}

// Exact digits of a numeric argument (floats through their exact double value).
Decimal ExactOf(const FormatArg& arg) {
    switch (arg.kind()) {
        case FormatArg::Kind::Int:
            return FromInt(arg.AsInt());
        case FormatArg::Kind::Float:
            return ExactDigits(static_cast<double>(arg.AsFloat()));
        default:
            return ExactDigits(arg.AsDouble());
    }
}

std::string Unsupported(const FormatArg& arg, std::string_view format) {
    engine::Log::Warn("Format: unsupported format \"{}\", using the default text", format);
    return DefaultText(arg);
}

std::string StandardFormat(const FormatArg& arg, char letter, std::optional<int> precision,
                           std::string_view format) {
    const bool isInt = arg.kind() == FormatArg::Kind::Int;
    // NaN and the infinities have no digits, so they are answered before the letter is looked at,
    // even for D or X.
    if (!isInt) {
        if (auto special = SpecialText(arg)) return *special;
    }
    switch (letter) {
        case 'D':
        case 'd':
            if (!isInt) return Unsupported(arg, format);
            return FormatPadded(arg.AsInt(), precision.value_or(1));
        case 'X':
        case 'x': {
            if (!isInt) return Unsupported(arg, format);
            const auto bits = static_cast<std::uint64_t>(arg.AsInt());
            std::string hex = letter == 'X' ? fmt::format("{:X}", bits) : fmt::format("{:x}", bits);
            const auto width = static_cast<std::size_t>(precision.value_or(1));
            if (hex.size() < width) hex.insert(0, width - hex.size(), '0');
            return hex;
        }
        case 'N':
        case 'n':
        case 'F':
        case 'f': {
            // Rounding works on the exact binary value: the double 2.675 is stored slightly below
            // that, so F2 gives 2.67.
            const int decimals = precision.value_or(2);
            Decimal n = ExactOf(arg);
            RoundDecimals(n, decimals);
            return FixedText(n, 1, decimals, decimals, letter == 'N' || letter == 'n');
        }
        case 'G':
        case 'g':
        case 'R':
        case 'r': {
            const char e = letter == 'g' ? 'e' : 'E';
            const bool shortest = letter == 'R' || letter == 'r' || !precision || *precision == 0;
            if (shortest) {
                if (arg.kind() == FormatArg::Kind::Float) return ShortestText(arg.AsFloat(), 9, e);
                if (arg.kind() == FormatArg::Kind::Double) return ShortestText(arg.AsDouble(), 17, e);
                return DefaultText(arg);
            }
            Decimal n = ExactOf(arg);
            // The precision limits both the digits kept and the integer digits shown: 1234.5 as G3
            // keeps "123" with scale 4, beyond 3, and prints 1.23E+03.
            RoundDigits(n, *precision);
            return GeneralText(n, *precision, e);
        }
        default:
            return Unsupported(arg, format);
    }
}

// Custom patterns: [literal] placeholders of 0 # , . [literal].
std::string CustomFormat(const FormatArg& arg, std::string_view format) {
    // Percent and per-mille scaling, exponents, sections, quoting and escapes are not supported.
    if (format.find_first_of("%;'\"\\Ee") != std::string_view::npos) return Unsupported(arg, format);
    // The core runs from the first to the last placeholder character: "x0.00s" splits into x, 0.00
    // and s. A literal inside that stretch is refused, so "0 pts." is unsupported because of its
    // final point.
    const auto isCore = [](char c) { return c == '0' || c == '#' || c == ',' || c == '.'; };
    const auto begin = std::find_if(format.begin(), format.end(), isCore);
    const auto end = std::find_if(format.rbegin(), format.rend(), isCore).base();
    if (begin == format.end() || !std::all_of(begin, end, isCore)) return Unsupported(arg, format);
    const std::string_view prefix(format.begin(), begin);
    const std::string_view core(begin, end);
    const std::string_view suffix(end, format.end());

    const auto point = core.find('.');
    const std::string_view intPart = core.substr(0, point);
    const std::string_view fracPart = point == std::string_view::npos ? "" : core.substr(point + 1);
    if (fracPart.find('.') != std::string_view::npos) return Unsupported(arg, format);

    // Placeholders from the first 0 onwards each demand a digit, commas aside: "#,##0" needs one,
    // "0,000" four and "0#" two.
    int minInt = 0;
    if (const auto firstZero = intPart.find('0'); firstZero != std::string_view::npos)
        minInt = static_cast<int>(std::count_if(intPart.begin() + static_cast<std::ptrdiff_t>(firstZero),
                                                intPart.end(), [](char c) { return c != ','; }));
    const auto lastPlaceholder = intPart.find_last_of("0#");
    const bool group = lastPlaceholder != std::string_view::npos &&
                       intPart.substr(0, lastPlaceholder).find(',') != std::string_view::npos;
    const int maxFrac = static_cast<int>(
        std::count_if(fracPart.begin(), fracPart.end(), [](char c) { return c == '0' || c == '#'; }));
    // Decimals are compulsory up to the last 0, so in "0.0#0#" the # between the zeros counts too:
    // at least three are shown, at most four.
    int minFrac = 0;
    for (int i = 0, k = 0; i < static_cast<int>(fracPart.size()); ++i) {
        const char c = fracPart[static_cast<std::size_t>(i)];
        if (c == '0' || c == '#') ++k;
        if (c == '0') minFrac = k;
    }

    if (auto special = SpecialText(arg)) return *special;
    Decimal n = ExactOf(arg);
    // This first rounding removes binary noise: the double 2.675 turns back into "2675", and
    // "0.00" then gives 2.68 where F2 gives 2.67.
    if (arg.kind() == FormatArg::Kind::Float) RoundDigits(n, 7);
    if (arg.kind() == FormatArg::Kind::Double) RoundDigits(n, 15);
    RoundDecimals(n, maxFrac);
    // The sign goes before any literal prefix; a value that rounds to zero has none.
    std::string out = n.negative && !n.digits.empty() ? "-" : "";
    // The sign is already written; left set, it would make FixedText add a second one after the
    // prefix.
    n.negative = false;
    out.append(prefix);
    out += FixedText(n, minInt, minFrac, maxFrac, group);
    out.append(suffix);
    return out;
}

// Accepts one letter with up to two digits; StandardFormat turns away letters it does not know. So
// "x00" is hexadecimal, not a custom pattern. A bare letter leaves precision unset, which lets
// each format apply its own default.
bool IsStandard(std::string_view format, char& letter, std::optional<int>& precision) {
    if (format.empty() || format.size() > 3) return false;
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    int p = 0;
    for (char d : format.substr(1)) {
        if (d < '0' || d > '9') return false;
        p = p * 10 + (d - '0');
    }
    letter = c;
    if (format.size() > 1) precision = p;
    return true;
}

}  // namespace

// Pads before adding the sign, so the minus does not use up width. The clamp matters because a
// negative count would turn into a huge size.
std::string FormatPadded(std::int64_t value, int digits) {
    const bool negative = value < 0;
    const std::uint64_t m =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string text = std::to_string(m);
    const auto width = static_cast<std::size_t>(std::clamp(digits, 0, 99));
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return negative ? "-" + text : text;
}

std::string FormatN0(double value) {
    return FormatValue(FormatArg(value), "N0");
}

std::string FloatText(float value) {
    return ShortestText(value, 9);
}
std::string DoubleText(double value) {
    return ShortestText(value, 17);
}

std::string FormatValue(const FormatArg& arg, std::string_view format) {
    if (format.empty()) return DefaultText(arg);
    // A text argument ignores the format, without a warning.
    if (arg.kind() == FormatArg::Kind::Text) return std::string(arg.AsText());
    char letter = 0;
    std::optional<int> precision;
    if (IsStandard(format, letter, precision)) return StandardFormat(arg, letter, precision, format);
    return CustomFormat(arg, format);
}

std::string FormatWith(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '}') {
            // A doubled brace gives one, and a lone closing brace is kept as it stands.
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') ++i;
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const auto close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) {
            engine::Log::Warn("Format: unclosed placeholder in \"{}\"", pattern);
            out.append(pattern.substr(i));
            break;
        }
        const std::string_view whole = pattern.substr(i, close + 1 - i);
        const std::string_view inner = pattern.substr(i + 1, close - i - 1);
        i = close + 1;

        // index[,alignment][:format]
        const auto colon = inner.find(':');
        const std::string_view head = inner.substr(0, colon);
        const std::string_view format = colon == std::string_view::npos ? "" : inner.substr(colon + 1);
        const auto comma = head.find(',');
        const std::string_view indexText = head.substr(0, comma);
        std::size_t index = 0;
        int alignment = 0;
        // Parsing has to reach the end of the text, so "1x" or an index with a space before it is
        // refused.
        bool ok = !indexText.empty() &&
                  std::from_chars(indexText.data(), indexText.data() + indexText.size(), index).ptr ==
                      indexText.data() + indexText.size();
        if (ok && comma != std::string_view::npos) {
            const std::string_view a = head.substr(comma + 1);
            ok = !a.empty() &&
                 std::from_chars(a.data(), a.data() + a.size(), alignment).ptr == a.data() + a.size();
        }
        if (!ok) {
            engine::Log::Warn("Format: cannot read placeholder {} in \"{}\"", whole, pattern);
            out.append(whole);
            continue;
        }
        if (index >= args.size()) {
            engine::Log::Warn("Format: no argument {} for \"{}\" ({} given)", index, pattern, args.size());
            out.append(whole);
            continue;
        }
        std::string text = FormatValue(args[index], format);
        // The clamp bounds the padding and comes before abs, which is undefined for the smallest
        // int.
        alignment = std::clamp(alignment, -1000, 1000);
        const auto width = static_cast<std::size_t>(std::abs(alignment));
        // Positive alignment pads on the left, negative on the right: "ab" gets three spaces
        // before it for 5 and after it for -5. Longer text is not cut.
        if (text.size() < width) {
            if (alignment > 0)
                text.insert(0, width - text.size(), ' ');
            else
                text.append(width - text.size(), ' ');
        }
        out += text;
    }
    return out;
}

}  // namespace platform
