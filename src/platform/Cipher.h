#pragma once
// AES-128-CBC with PKCS#7 padding (OpenSSL EVP), the cipher of the game's wire format.
#include "platform/Bytes.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class AesCipher {
public:
    static constexpr std::size_t kKeySize = 16;
    static constexpr std::size_t kBlockSize = 16;

    // Key and IV of 16 bytes each. Any other size makes a cipher whose every call fails
    // (nullopt and a warning); IsValid() tells up front.
    AesCipher(ByteView key, ByteView iv);
    // The game's setting form: the key text's bytes serve as both key and IV.
    static AesCipher FromKeyText(std::string_view keyText);
    // Key and IV given as Base64 text (each must decode to 16 bytes).
    static AesCipher FromBase64(std::string_view keyBase64, std::string_view ivBase64);

    bool IsValid() const { return valid_; }

    std::optional<Bytes> Encrypt(ByteView plain) const;
    // nullopt when the length is not a positive multiple of 16 or the padding is wrong
    // (a wrong key shows as wrong padding, though about 1 in 256 wrong keys slips through).
    std::optional<Bytes> Decrypt(ByteView cipherText) const;

private:
    AesCipher() = default;
    std::array<std::uint8_t, kKeySize> key_{};
    std::array<std::uint8_t, kBlockSize> iv_{};
    bool valid_ = false;
};

// The wire helpers: text → AES → Base64, and back.
std::optional<std::string> EncryptToBase64(std::string_view plain, const AesCipher& cipher);
std::optional<std::string> DecryptFromBase64(std::string_view base64, const AesCipher& cipher);
// Same, with the key text used as key and IV.
std::optional<std::string> EncryptToBase64(std::string_view plain, std::string_view keyText);
std::optional<std::string> DecryptFromBase64(std::string_view base64, std::string_view keyText);

}  // namespace platform
