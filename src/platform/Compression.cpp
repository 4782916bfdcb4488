/*
 * Wraps liblz4's block functions for byte buffers, turning its int sizes and return codes into
 * checked results. Sizes are tested before any cast or allocation. Empty input makes a round trip:
 * it compresses to a short non-empty block that expands again with an original size of 0.
 */
#include "platform/Compression.h"

#include "engine/Log.h"

#include <lz4.h>

namespace platform {

Bytes Lz4Compress(ByteView bytes) {
    if (bytes.size() > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE)) {
        engine::Log::Error("LZ4: input of {} bytes is too large to compress", bytes.size());
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    // The worst-case size, which exceeds the input's own for data that does not compress; the
    // result is cut to the written length afterwards.
    Bytes out(static_cast<std::size_t>(LZ4_compressBound(size)));
    static const char kEmpty = 0;
    // An empty view may hold a null pointer, so LZ4 gets a real address to go with the length 0.
    const char* src = bytes.empty() ? &kEmpty : reinterpret_cast<const char*>(bytes.data());
    const int written =
        LZ4_compress_default(src, reinterpret_cast<char*>(out.data()), size, static_cast<int>(out.size()));
    if (written <= 0) {
        engine::Log::Error("LZ4: compression failed");
        return {};
    }
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<Bytes> Lz4Decompress(ByteView compressed, std::size_t originalSize) {
    // Each input byte expands to at most 255 output bytes; anything larger cannot be genuine.
    if (originalSize > kLz4MaxOriginalSize || originalSize / 255 > compressed.size() ||
        compressed.size() > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE)) {
        engine::Log::Warn("LZ4: refusing to expand {} bytes to {} bytes", compressed.size(), originalSize);
        return std::nullopt;
    }
    if (compressed.empty()) {
        engine::Log::Warn("LZ4: no data to decompress");
        return std::nullopt;
    }
    // Allocated only after the size checks above. With 10 compressed bytes they let through at
    // most 10 * 255 + 254 = 2804.
    Bytes out(originalSize);
    char dummy = 0;
    char* dst = out.empty() ? &dummy : reinterpret_cast<char*>(out.data());
    const int got = LZ4_decompress_safe(reinterpret_cast<const char*>(compressed.data()), dst,
                                        static_cast<int>(compressed.size()), static_cast<int>(originalSize));
    // LZ4 returns the number of bytes produced, which may be less than the room given. A short
    // result is refused as well, so the caller never sees a partly filled buffer.
    if (got < 0 || static_cast<std::size_t>(got) != originalSize) {
        engine::Log::Warn("LZ4: corrupt data (expected {} bytes, result {})", originalSize, got);
        return std::nullopt;
    }
    return out;
}

}  // namespace platform
