/*
 * Turns text into its URL-escaped form and back, and builds and splits form bodies on top of that
 * pair. Escaping counts first and then fills one buffer of the exact size, while unescaping fills
 * a buffer as long as its input and trims it at the end. An '&' or '=' inside a key or value is
 * itself escaped, so decoding must split on the separators before it unescapes the pieces.
 */
#include "platform/UrlEscape.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// Built at compile time from plain ASCII ranges, so the answer does not change with the locale as
// std::isalnum's can.
constexpr std::array<bool, 256> MakeKept() {
    std::array<bool, 256> kept{};
    for (int c = 0; c < 256; ++c)
        kept[c] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return kept;
}
constexpr auto kKept = MakeKept();

bool IsAlnum(unsigned char c) {
    return kKept[c];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string UrlEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    // The cast matters where char is signed: the byte 0xc3 would otherwise become a negative table
    // index.
    const auto kept = [](char ch) { return IsAlnum(static_cast<unsigned char>(ch)); };
    const auto escaped =
        static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [&](char ch) { return !kept(ch); }));
    // Filling with '%' up front lets the loop write only the two digits of each escape. "a b" has
    // one escaped byte, so the size is 3 + 2 * 1 = 5.
    std::string out(text.size() + 2 * escaped, '%');
    char* o = out.data();
    // Runs of kept characters are copied whole; each other byte becomes "%xx".
    for (auto it = text.begin(); it != text.end();) {
        const auto run = std::find_if_not(it, text.end(), kept);
        o = std::copy(it, run, o);
        if (run == text.end()) break;
        const auto c = static_cast<unsigned char>(*run);
        o[1] = kHex[c >> 4];
        o[2] = kHex[c & 15];
        o += 3;
        it = run + 1;
    }
    return out;
}

std::string UrlUnescape(std::string_view text) {
    // The result never outgrows the input: a valid "%XX" shrinks from three characters to one, and
    // everything else keeps its length.
    std::string out(text.size(), '\0');
    char* o = out.data();
    for (auto it = text.begin(); it != text.end();) {
        const auto run = std::find_if(it, text.end(), [](char c) { return c == '%' || c == '+'; });
        o = std::copy(it, run, o);
        if (run == text.end()) break;
        it = run + 1;
        int hi = 0, lo = 0;
        // The length is tested before it[0] and it[1] are read, so a '%' at the very end stays in
        // bounds. When the digits are bad only the '%' is written and `it` stays just behind it:
        // "%zz" gives '%', then "zz" is copied by the next run.
        if (*run == '+') {
            *o++ = ' ';
        } else if (text.end() - it >= 2 && (hi = HexValue(it[0])) >= 0 && (lo = HexValue(it[1])) >= 0) {
            *o++ = static_cast<char>(hi * 16 + lo);
            it += 2;
        } else {
            *o++ = '%';
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

std::string FormEncode(const FormFields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        // Even a field with an empty key and value leaves "=" in `out`, so the test is false only
        // before the first field.
        if (!out.empty()) out += '&';
        out += UrlEscape(key);
        out += '=';
        out += UrlEscape(value);
    }
    return out;
}

FormFields FormDecode(std::string_view body) {
    FormFields fields;
    while (!body.empty()) {
        const auto amp = body.find('&');
        const std::string_view part = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        if (part.empty()) continue;
        const auto eq = part.find('=');
        fields.emplace_back(UrlUnescape(part.substr(0, eq)),
                            eq == std::string_view::npos ? std::string() : UrlUnescape(part.substr(eq + 1)));
    }
    return fields;
}

}  // namespace platform
