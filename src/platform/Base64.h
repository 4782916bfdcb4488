#pragma once
// Base64 with the standard alphabet (A–Z a–z 0–9 + /) and '=' padding, as the runtime's Convert class.
#include "platform/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string Base64Encode(ByteView bytes);
inline std::string Base64Encode(std::string_view text) {
    return Base64Encode(AsBytes(text));
}

// Strict: the length must be a multiple of 4, '=' only as the last one or two characters, no
// whitespace or other characters. Anything else gives nullopt (and a debug log line).
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace platform
