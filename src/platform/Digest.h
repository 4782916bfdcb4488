#pragma once
// Checksums: MD5 (OpenSSL EVP) and CRC-32 (the zlib/IEEE polynomial, reflected, 0xEDB88320).
#include "platform/Bytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using Md5Digest = std::array<std::uint8_t, 16>;

Md5Digest Md5(ByteView bytes);
inline Md5Digest Md5(std::string_view text) {
    return Md5(AsBytes(text));
}
// 32 lower-case hex digits.
std::string Md5Hex(ByteView bytes);
inline std::string Md5Hex(std::string_view text) {
    return Md5Hex(AsBytes(text));
}

// Lower-case hex of any bytes ("0a1b…").
std::string HexLower(ByteView bytes);

// zlib-style running CRC: Crc32(b, Crc32(a)) == Crc32(a + b); start from 0.
std::uint32_t Crc32(ByteView bytes, std::uint32_t previous = 0);
inline std::uint32_t Crc32(std::string_view text, std::uint32_t previous = 0) {
    return Crc32(AsBytes(text), previous);
}

}  // namespace platform
