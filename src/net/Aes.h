#pragma once
// The protocol's cipher: AES-128-CBC, PKCS#7, UTF-8 text in, Base64 text out. The client's
// instance uses one 16-byte value as both key and IV, so equal messages give equal cipher texts.
// Each call starts afresh; the object keeps no state between calls.
#include <optional>
#include <string>
#include <string_view>
#include "platform/Bytes.h"
#include "platform/Cipher.h"
#include "platform/JsonRecord.h"

namespace game {

class Aes {
public:
    // A cipher that fails every call until a key is given (see IsValid).
    Aes() = default;
    // Key and IV as Base64 texts (16 bytes each) or as bytes.
    Aes(std::string_view keyBase64, std::string_view ivBase64)
        : cipher_(platform::AesCipher::FromBase64(keyBase64, ivBase64)) {}
    Aes(platform::ByteView key, platform::ByteView iv) : cipher_(std::in_place, key, iv) {}
    // The protocol form: one Base64 key serves as key and IV.
    static Aes FromProtocolKey(std::string_view keyBase64) { return Aes(keyBase64, keyBase64); }

    bool IsValid() const { return cipher_ && cipher_->IsValid(); }

    // Base64 of the cipher bytes; none for an empty text or any failure. (A failure never hands
    // back the plain text: a caller must not send it in the clear.)
    std::optional<std::string> Encrypt(std::string_view text) const {
        if (text.empty() || !IsValid()) return std::nullopt;
        return platform::EncryptToBase64(text, *cipher_);
    }
    // The deciphered text; none for an empty text. Text that is not cipher text (not Base64, bad padding)
    // comes back unchanged, so plain JSON replies read as JSON.
    std::optional<std::string> Decrypt(std::string_view text) const {
        if (text.empty()) return std::nullopt;
        if (IsValid())
            if (auto plain = platform::DecryptFromBase64(text, *cipher_)) return plain;
        return std::string(text);
    }

private:
    std::optional<platform::AesCipher> cipher_;
};

// The reply road without the popups: decipher (plain JSON passes unchanged) and map onto the
// response record. `text` receives the deciphered text; `error` why it did not map.
template <class Response>
std::optional<Response> DecodeReply(const Aes& aes, std::string_view body, std::string* text = nullptr,
                                    std::string* error = nullptr) {
    std::string plain = aes.Decrypt(body).value_or(std::string{});
    auto record = platform::FromJsonText<Response>(plain, error);
    if (text) *text = std::move(plain);
    return record;
}

}  // namespace game
