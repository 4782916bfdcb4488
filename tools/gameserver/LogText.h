#pragma once
// Text that came with a request, made safe for a log line: quoted, printable ASCII kept, every
// other byte (line breaks, escape sequences, quotes, backslashes, non-ASCII) written as \xNN, and
// cut after `max` bytes of the original. A client can thus neither forge log lines nor hide text.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace gameserver {

inline std::string LogText(std::string_view text, std::size_t max = 160) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(text.size(), max) + 2);
    out += '"';
    const std::size_t n = std::min(text.size(), max);
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    out += '"';
    if (text.size() > max) out += " (" + std::to_string(text.size() - max) + " more bytes)";
    return out;
}

}  // namespace gameserver
