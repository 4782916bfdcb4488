#pragma once
// The engine's URL escape for form fields: ASCII letters and digits stay, every other byte of the
// UTF-8 text becomes '%' and two lower-case hex digits ("a b" → "a%20b", "é" → "%c3%a9").
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using FormFields = std::vector<std::pair<std::string, std::string>>;

std::string UrlEscape(std::string_view text);
// The reverse, for any escaping: "%XX" in either case becomes the byte and '+' a space. A '%' that
// is not followed by two hex digits stays as it is.
std::string UrlUnescape(std::string_view text);

// "k=v&k2=v2" with keys and values escaped by UrlEscape.
std::string FormEncode(const FormFields& fields);
// Splits on '&' and the first '=' of each part and unescapes both sides; empty parts are skipped,
// a part without '=' gives an empty value.
FormFields FormDecode(std::string_view body);

}  // namespace platform
