/*
 * Works on bit masks, MD5 digests and packed text. A digest runs from GetEncryptedData through
 * DigestSettingsInUse, which keeps one process-wide copy of the settings tied to the current
 * World's asset root, and ends in md5. Compress and TryDecompress share one frame layout, two
 * little-endian lengths followed by the payload, so a change to one needs the same change in the
 * other. Bad input comes back as a default or an empty value with a warning in the log.
 */
#include "foundation/CommonHelper.h"

#include <filesystem>

#include "engine/Resources.h"
#include "engine/World.h"
#include "foundation/UlqDebug.h"
#include "platform/Base64.h"
#include "platform/Compression.h"
#include "platform/Digest.h"
#include "platform/Text.h"

namespace game {

namespace {

constexpr const char* kDigestSettingsPath = "Settings/Digest.json";

// Masking the index keeps the shift below the type's width, since a longer or negative shift is
// undefined in C++. Index 33 becomes 33 & 31 = 1, which gives the mask 2.
std::uint32_t Bit32(int idx) { return std::uint32_t{1} << (static_cast<unsigned>(idx) & 31u); }
std::uint64_t Bit64(int idx) { return std::uint64_t{1} << (static_cast<unsigned>(idx) & 63u); }

// Writes the low byte first whatever the host's byte order: 258 becomes the bytes 2, 1, 0, 0.
void PutU32(platform::Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Does no bounds check, so the caller must make sure that four bytes exist from `at` on.
std::uint32_t GetU32(const platform::Bytes& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}

// `root` is the key of the cached settings; `loaded` tells "never read" apart from "read while the
// root was empty".
struct DigestCache {
    bool loaded = false;
    std::filesystem::path root;
    DigestSettings settings;
};

DigestCache& Cache() {
    static DigestCache cache;
    return cache;
}

}  // namespace

// The work is done unsigned so that bit 31 can be set like the others; RaiseFlag(0, 31) then comes
// back as the lowest int.
int CommonHelper::RaiseFlag(int giatri, int flag_idx) {
    return static_cast<int>(static_cast<std::uint32_t>(giatri) | Bit32(flag_idx));
}
int CommonHelper::DownFlag(int giatri, int flag_idx) {
    return static_cast<int>(static_cast<std::uint32_t>(giatri) & ~Bit32(flag_idx));
}
bool CommonHelper::CheckFlag(int giatri, int flag_idx) {
    return (static_cast<std::uint32_t>(giatri) & Bit32(flag_idx)) != 0;
}
std::int64_t CommonHelper::RaiseFlagLong(std::int64_t giatri, int flag_idx) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(giatri) | Bit64(flag_idx));
}
std::int64_t CommonHelper::DownFlagLong(std::int64_t giatri, int flag_idx) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(giatri) & ~Bit64(flag_idx));
}
bool CommonHelper::CheckFlagLong(std::int64_t giatri, int flag_idx) {
    return (static_cast<std::uint64_t>(giatri) & Bit64(flag_idx)) != 0;
}

std::string CommonHelper::md5(std::string_view data) { return platform::Md5Hex(data); }

platform::Bytes CommonHelper::encryptData(std::string_view data) {
    auto d = platform::Md5(data);
    return platform::Bytes(d.begin(), d.end());
}

std::string CommonHelper::GetEncryptedData(std::int64_t gid, std::string_view data) {
    return GetEncryptedData(gid, data, DigestSettingsInUse());
}

// The parts are joined without separators, and the sum is printed as a signed decimal. Prefix
// "ab", gid 5, addend 10 and data "x" hash the text "ab15x".
std::string CommonHelper::GetEncryptedData(std::int64_t gid, std::string_view data, const DigestSettings& settings) {
    const auto sum = static_cast<std::int64_t>(static_cast<std::uint64_t>(gid) +
                                               static_cast<std::uint64_t>(settings.Addend));
    std::string text = settings.Prefix;
    text += std::to_string(sum);
    text.append(data);
    return md5(text);
}

std::optional<DigestSettings> CommonHelper::ParseDigestSettings(std::string_view text) {
    std::string error;
    auto s = platform::FromJsonText<DigestSettings>(text, &error);
    if (!s) UlqDebug::LogWarning(std::string("Digest settings unreadable: ") + error);
    return s;
}

// The reference points into the cache, so a later call under another asset root changes the
// settings behind it.
const DigestSettings& CommonHelper::DigestSettingsInUse() {
    DigestCache& cache = Cache();
    const bool haveWorld = engine::World::HasCurrent();
    std::filesystem::path root = haveWorld ? engine::World::Current().assetRoot() : std::filesystem::path{};
    if (cache.loaded && cache.root == root) return cache.settings;
    // The key is stored before the read, so a failed read is cached too and neither retried nor
    // logged again until the root changes.
    cache.loaded = true;
    cache.root = root;
    // Clears the values of the previous root, which would otherwise survive a failed read.
    cache.settings = DigestSettings{};
    std::optional<std::string> text;
    if (haveWorld && !root.empty()) text = engine::World::Current().resources().ReadAssetFile(kDigestSettingsPath);
    if (!text) {
        UlqDebug::LogWarning(std::string("Digest settings: no ") + kDigestSettingsPath +
                             "; using the default (empty prefix, addend 0)");
        return cache.settings;
    }
    if (auto s = ParseDigestSettings(*text)) {
        cache.settings = std::move(*s);
    } else {
        UlqDebug::LogWarning("Digest settings: using the default (empty prefix, addend 0)");
    }
    return cache.settings;
}

std::string CommonHelper::Compress(std::string_view s) {
    const platform::Bytes raw = platform::Utf8ToUtf16LeBytes(s);
    platform::Bytes framed;
    if (raw.empty()) {
        PutU32(framed, 0);
        PutU32(framed, 0);
        return platform::Base64Encode(framed);
    }
    platform::Bytes packed = platform::Lz4Compress(raw);
    // Equal lengths in the header mean "stored as is", so a packed block must be strictly shorter
    // to be used. With 200 raw bytes packed to 50, the header holds 200 and 50 and the frame is 58
    // bytes before Base64.
    const bool useCompressed = !packed.empty() && packed.size() < raw.size();
    const platform::Bytes& stored = useCompressed ? packed : raw;
    framed.reserve(8 + stored.size());
    PutU32(framed, static_cast<std::uint32_t>(raw.size()));
    PutU32(framed, static_cast<std::uint32_t>(stored.size()));
    framed.insert(framed.end(), stored.begin(), stored.end());
    return platform::Base64Encode(framed);
}

std::optional<std::string> CommonHelper::TryDecompress(std::string_view s) {
    auto framed = platform::Base64Decode(s);
    if (!framed) {
        UlqDebug::LogWarning("Decompress: not Base64");
        return std::nullopt;
    }
    if (framed->size() < 8) {
        UlqDebug::LogWarning("Decompress: no header");
        return std::nullopt;
    }
    const std::uint32_t rawSize = GetU32(*framed, 0);
    const std::uint32_t storedSize = GetU32(*framed, 4);
    const std::size_t available = framed->size() - 8;
    // UTF-16 text takes two bytes per unit, so an odd uncompressed length cannot come from
    // Compress.
    if (storedSize != available || (rawSize % 2) != 0) {
        UlqDebug::LogWarning("Decompress: lengths do not match the data");
        return std::nullopt;
    }
    platform::ByteView stored(framed->data() + 8, available);
    // This also handles the empty text, whose two lengths are both 0.
    if (rawSize == storedSize) return platform::Utf16LeBytesToUtf8(stored);
    if (rawSize < storedSize) {
        UlqDebug::LogWarning("Decompress: lengths do not match the data");
        return std::nullopt;
    }
    // An LZ4 block does not record its uncompressed length, which is why the header carries it.
    auto raw = platform::Lz4Decompress(stored, rawSize);
    if (!raw) {
        UlqDebug::LogWarning("Decompress: corrupt block");
        return std::nullopt;
    }
    return platform::Utf16LeBytesToUtf8(*raw);
}

// An empty result can mean a failure or a packed empty text; TryDecompress tells the two apart.
std::string CommonHelper::Decompress(std::string_view s) {
    auto text = TryDecompress(s);
    return text ? std::move(*text) : std::string{};
}

}  // namespace game
