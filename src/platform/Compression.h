#pragma once
// LZ4 block compression (liblz4). The block format does not store the original size: keep it
// beside the compressed bytes and pass it back to Lz4Decompress.
#include "platform/Bytes.h"

#include <cstddef>
#include <optional>

namespace platform {

// Largest original size Lz4Decompress accepts (guards allocations driven by a corrupt size field).
inline constexpr std::size_t kLz4MaxOriginalSize = std::size_t{256} << 20;

// Empty result (and an error line) only for input beyond LZ4's limit of about 2 GB.
Bytes Lz4Compress(ByteView bytes);
// nullopt when the data is corrupt, when it does not expand to exactly originalSize bytes, or
// when originalSize is absurd (above kLz4MaxOriginalSize or above what LZ4 can expand the input to).
std::optional<Bytes> Lz4Decompress(ByteView compressed, std::size_t originalSize);

}  // namespace platform
