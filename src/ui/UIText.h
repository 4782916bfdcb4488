#pragma once
// Inline markup of label texts:
//   [rrggbb]    colour from here on (hex; the label's alpha is kept)
//   [rrggbbaa]  colour and alpha from here on
//   [-]         back to the colour before the last colour tag
//   [b] [/b] [i] [/i] [u] [/u] [s] [/s] [sub] [/sub] [sup] [/sup] [c] [/c] [url=...] [/url]
//               style tags: stripped, no effect on colour
// Anything else in brackets is plain text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace ui::UIText {

// The text without its markup.
std::string StripSymbols(std::string_view text);
// Length in bytes of the tag at text[pos] ('[' there), or 0 when it is no tag.
size_t ParseSymbol(std::string_view text, size_t pos);
// "rrggbb" (lower-case hex) of a colour; EncodeColor32 adds the alpha ("rrggbbaa").
std::string EncodeColor(const engine::Color& c);
std::string EncodeColor32(const engine::Color& c);
// A colour from 6 or 8 hex digits.
std::optional<engine::Color> ParseColor(std::string_view hex);

struct Span {
    std::string text;
    engine::Color color;
};
// The text cut into runs of one colour, starting from `base`.
std::vector<Span> ParseColors(std::string_view text, const engine::Color& base);

}  // namespace ui::UIText
