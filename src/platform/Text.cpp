/*
 * Converts between UTF-8 and UTF-16, held as strings or little-endian bytes, and counts UTF-16
 * units. ForEachUtf16Unit decodes with NextCodePoint and emits units to a callback, so building a
 * string, writing bytes and counting share one decoder. In the other direction Utf16UnitsToUtf8
 * fetches units by index and writes them with AppendUtf8. Bad input is replaced, not reported, so
 * converting there and back need not restore it.
 */
#include "platform/Text.h"

namespace platform {
namespace {

// Decodes one code point at `i` and advances `i`; ill-formed input yields U+FFFD for the longest
// prefix that could have started a valid sequence (at least one byte).
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    // The caller must ensure i < s.size(). The first byte is consumed at once, so every call
    // advances.
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int more = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        more = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        more = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        more = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        // Reached by stray continuation bytes (80 to BF), by C0 and C1, which could only start
        // overlong forms, and by F5 and above.
        return kReplacementChar;
    }
    for (int k = 0; k < more; ++k) {
        if (i >= s.size()) return kReplacementChar;
        const auto b = static_cast<unsigned char>(s[i]);
        // The offending byte is not consumed, so the next call decodes it afresh: E2 82 41 gives
        // one U+FFFD and then 'A'.
        if (b < lo || b > hi) return kReplacementChar;
        // The narrowed range applies to the second byte only.
        lo = 0x80;
        hi = 0xBF;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

template <class Emit>
void ForEachUtf16Unit(std::string_view utf8, Emit emit) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves v = 0xF600; the top ten bits (0x3D) give D83D and the low ten (0x200)
            // give DE00.
            const char32_t v = cp - 0x10000;
            emit(static_cast<char16_t>(0xD800 + (v >> 10)));
            emit(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            emit(static_cast<char16_t>(cp));
        }
    }
}

// Does not check for surrogates or values above U+10FFFF, so callers must replace those first.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16 units from `unit(k)` for k < count; lone surrogates become U+FFFD.
template <class Unit>
std::string Utf16UnitsToUtf8(std::size_t count, Unit unit) {
    std::string out;
    out.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const char16_t u = unit(k);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (k + 1 < count) {
                const char16_t next = unit(k + 1);
                if (next >= 0xDC00 && next <= 0xDFFF) {
                    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                    AppendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{next} - 0xDC00));
                    // Skips the low half just used, which would otherwise be replaced as a lone
                    // surrogate.
                    ++k;
                    continue;
                }
            }
            AppendUtf8(out, kReplacementChar);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacementChar);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes, and a four-byte one
    // yields two.
    out.reserve(utf8.size());
    ForEachUtf16Unit(utf8, [&](char16_t u) { out += u; });
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    return Utf16UnitsToUtf8(utf16.size(), [&](std::size_t k) { return utf16[k]; });
}

Bytes Utf8ToUtf16LeBytes(std::string_view utf8) {
    Bytes out;
    out.reserve(utf8.size() * 2);
    ForEachUtf16Unit(utf8, [&](char16_t u) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    });
    return out;
}

std::string Utf16LeBytesToUtf8(ByteView bytes) {
    // Halving the size leaves out an odd last byte, which keeps 2 * k + 1 in range.
    std::string out = Utf16UnitsToUtf8(bytes.size() / 2, [&](std::size_t k) {
        return static_cast<char16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
    });
    if (bytes.size() % 2 != 0) AppendUtf8(out, kReplacementChar);
    return out;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t n = 0;
    ForEachUtf16Unit(utf8, [&](char16_t) { ++n; });
    return n;
}

}  // namespace platform
