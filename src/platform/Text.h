#pragma once
// Text encodings: UTF-8 (std::string) and UTF-16 (std::u16string, or little-endian bytes, the
// runtime's "Unicode" encoding). Ill-formed input never fails: each maximal ill-formed part of a
// UTF-8 sequence, each lone surrogate and a trailing odd byte becomes U+FFFD.
#include "platform/Bytes.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementChar = U'\xFFFD';

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

Bytes Utf8ToUtf16LeBytes(std::string_view utf8);
std::string Utf16LeBytesToUtf8(ByteView bytes);

// Number of UTF-16 code units of the text (the runtime's string Length): 1 per character of the
// basic plane, 2 per character above it, 1 per replacement character.
std::size_t Utf16Length(std::string_view utf8);

}  // namespace platform
