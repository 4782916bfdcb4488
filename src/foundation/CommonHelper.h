#pragma once
// Bit masks, digests and text compression shared by the game.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bytes.h"
#include "platform/JsonRecord.h"

namespace game {

// The two values the game server shares with the client for the reward digest. They are read from
// the asset "Settings/Digest.json" ({"Prefix": text, "Addend": 64-bit number}) and never logged.
struct DigestSettings {
    std::string Prefix;
    std::int64_t Addend = 0;
    TAVIK_RECORD(DigestSettings, Prefix, Addend)
};

class CommonHelper {
public:
    CommonHelper() = delete;

    // Bit flags. The bit number is taken modulo the width (low 5 bits for 32-bit masks, low 6 bits
    // for 64-bit masks), so every bit number is valid: CheckFlagLong(v, -1) tests bit 63.
    static int RaiseFlag(int giatri, int flag_idx);
    static int DownFlag(int giatri, int flag_idx);
    static bool CheckFlag(int giatri, int flag_idx);
    static std::int64_t RaiseFlagLong(std::int64_t giatri, int flag_idx);
    static std::int64_t DownFlagLong(std::int64_t giatri, int flag_idx);
    static bool CheckFlagLong(std::int64_t giatri, int flag_idx);

    // MD5 of the UTF-8 bytes of `data` as 32 lower-case hex digits.
    static std::string md5(std::string_view data);
    // md5(prefix + decimal(gid + addend) + data), the addition in wrapping 64-bit arithmetic, with
    // the settings of Settings/Digest.json (DigestSettingsInUse).
    static std::string GetEncryptedData(std::int64_t gid, std::string_view data);
    static std::string GetEncryptedData(std::int64_t gid, std::string_view data, const DigestSettings& settings);

    // The digest settings, read once from "Settings/Digest.json" of the current World's asset
    // root (read again only when the asset root changes). A missing or unreadable file gives the
    // default settings (empty prefix, addend 0) and a warning that names no value.
    static const DigestSettings& DigestSettingsInUse();
    // Reads a settings text; none (with a warning naming no value) when it does not map.
    static std::optional<DigestSettings> ParseDigestSettings(std::string_view text);

    // Base64 of: uncompressed length (u32 LE), stored length (u32 LE), then the LZ4 block of the
    // text's UTF-16LE bytes, or those bytes themselves when compressing would not make them
    // shorter (both lengths equal then). The empty text gives the 8-byte header of zeros.
    static std::string Compress(std::string_view s);
    // The reverse. A text that is not such a frame (not Base64, short header, lengths that do not
    // match the data, corrupt block) gives the empty text and a warning.
    static std::string Decompress(std::string_view s);
    // The same with the failure as a value.
    static std::optional<std::string> TryDecompress(std::string_view s);

private:
    // The raw 16-byte MD5 of the UTF-8 bytes of `data`.
    static platform::Bytes encryptData(std::string_view data);
};

}  // namespace game
