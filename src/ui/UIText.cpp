/*
 * Reads bracketed tags in text and converts colors to and from hex. ParseSymbol decides what
 * counts as a tag, and StripSymbols and ParseColors both step through the text with it, so they
 * agree on which characters are visible.
 */
#include "ui/UIText.h"

#include <cctype>

using namespace engine;

namespace ui::UIText {

namespace {

// True for an empty string, so callers check the length as well.
bool IsHex(std::string_view s) {
    for (char ch : s)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

constexpr std::string_view kStyleTags[] = {"b",   "/b",   "i",   "/i",   "u", "/u", "s",    "/s",
                                           "sub", "/sub", "sup", "/sup", "c", "/c", "/url", "-"};

}  // namespace

// Returns the tag's length with its brackets, 3 for "[b]" and 8 for "[ff0000]", or 0 when the
// character at pos is plain text. An unclosed bracket or an empty "[url=]" is plain text too.
size_t ParseSymbol(std::string_view text, size_t pos) {
    if (pos >= text.size() || text[pos] != '[') return 0;
    size_t close = text.find(']', pos + 1);
    if (close == std::string_view::npos) return 0;
    std::string_view inner = text.substr(pos + 1, close - pos - 1);
    size_t len = close - pos + 1;
    if ((inner.size() == 6 || inner.size() == 8) && IsHex(inner)) return len;
    for (std::string_view t : kStyleTags)
        if (inner == t) return len;
    if (inner.starts_with("url=") && inner.size() > 4) return len;
    return 0;
}

std::string StripSymbols(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (size_t n = ParseSymbol(text, i)) {
            i += n;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

namespace {
// Clamping first keeps values outside 0 to 1 within two hex digits: 0.2 becomes 51, written as 33.
int Byte(float v) {
    return Mathf::Clamp(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f), 0, 255);
}
}  // namespace

std::string EncodeColor(const Color& c) {
    return fmt::format("{:02x}{:02x}{:02x}", Byte(c.r), Byte(c.g), Byte(c.b));
}

std::string EncodeColor32(const Color& c) {
    return EncodeColor(c) + fmt::format("{:02x}", Byte(c.a));
}

std::optional<Color> ParseColor(std::string_view hex) {
    // The digits are checked before std::stoi, which throws when it finds no number.
    if ((hex.size() != 6 && hex.size() != 8) || !IsHex(hex)) return std::nullopt;
    auto byte = [&](size_t i) {
        return static_cast<float>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)) / 255.0f;
    };
    return Color(byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.0f);
}

// "a[ff0000]b[-]c" gives three spans: a in base, b in red, c in base again. Style tags such as
// "[b]" are dropped without starting a new span.
std::vector<Span> ParseColors(std::string_view text, const Color& base) {
    std::vector<Span> out;
    std::vector<Color> stack{base};
    std::string run;
    auto flush = [&] {
        if (!run.empty()) out.push_back({std::move(run), stack.back()});
        // The moved-from string has an unspecified value, so it is emptied before it is used
        // again.
        run.clear();
    };
    for (size_t i = 0; i < text.size();) {
        size_t n = ParseSymbol(text, i);
        if (!n) {
            run.push_back(text[i++]);
            continue;
        }
        std::string_view inner = text.substr(i + 1, n - 2);
        if (inner == "-") {
            flush();
            // The base color stays at the bottom, so a surplus "[-]" can't empty the stack that
            // flush reads.
            if (stack.size() > 1) stack.pop_back();
        } else if (auto c = ParseColor(inner)) {
            flush();
            Color next = *c;
            // Six digits carry no alpha, so the base's is used and faded text stays faded.
            if (inner.size() == 6) next.a = base.a;
            stack.push_back(next);
        }
        i += n;
    }
    flush();
    return out;
}

}  // namespace ui::UIText
