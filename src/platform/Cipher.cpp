// Only the non-deprecated EVP interface: the low-level AES calls would not compile here.
#define OPENSSL_API_COMPAT 30000
#define OPENSSL_NO_DEPRECATED

#include "platform/Cipher.h"

#include "engine/Log.h"
#include "platform/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace platform {
namespace {

// Deleters that let unique_ptr own the OpenSSL objects, so the early returns in Run release the
// context without cleanup code of their own.
struct CipherFree {
    void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
};
struct ContextFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Fetched once: an explicit fetch saves the implicit lookup on every initialisation.
const EVP_CIPHER* Aes128Cbc() {
    // The static is initialised once, even with several threads calling. A failed fetch is kept as
    // well: later calls get the same null pointer and do not retry, which is why Run checks for
    // it.
    static const std::unique_ptr<EVP_CIPHER, CipherFree> cipher(
        EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr));
    return cipher.get();
}

// Shared by Encrypt and Decrypt; the direction is just the flag given to OpenSSL. The key and IV
// come as bare pointers, so both must point to 16 bytes, which AesCipher ensures by calling this
// only when valid_ is set.
std::optional<Bytes> Run(bool encrypt, const std::uint8_t* key, const std::uint8_t* iv, ByteView in) {
    const EVP_CIPHER* algo = Aes128Cbc();
    if (algo == nullptr) {
        engine::Log::Error("AES: AES-128-CBC is not available from OpenSSL");
        return std::nullopt;
    }
    // EVP takes and returns lengths as int. Leaving room for one more block keeps the padded
    // output length within int too.
    if (in.size() > static_cast<std::size_t>(INT_MAX) - AesCipher::kBlockSize) {
        engine::Log::Warn("AES: input of {} bytes is too large", in.size());
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), algo, key, iv, encrypt ? 1 : 0, nullptr) != 1) {
        engine::Log::Error("AES: cipher initialisation failed");
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes when encrypting, so one extra block is enough: 16 bytes of input
    // become 32, and 20 also become 32.
    Bytes out(in.size() + AesCipher::kBlockSize);
    int head = 0;
    // Empty input skips the update and goes straight to the final step, which when encrypting
    // still emits one full block of padding.
    if (!in.empty() &&
        EVP_CipherUpdate(ctx.get(), out.data(), &head, in.data(), static_cast<int>(in.size())) != 1) {
        engine::Log::Warn("AES: {} failed", encrypt ? "encryption" : "decryption");
        return std::nullopt;
    }
    int tail = 0;
    // The final step continues where the update stopped, hence the offset by head. When
    // decrypting, OpenSSL holds the last block back until here, because the padding has to be
    // checked and removed first.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + head, &tail) != 1) {
        engine::Log::Warn("AES: {} failed (bad padding: wrong key or corrupt data)",
                          encrypt ? "encryption" : "decryption");
        return std::nullopt;
    }
    // Cuts the spare room off. Decrypting 32 bytes that hold 20 bytes of text gives head 16 and
    // tail 4.
    out.resize(static_cast<std::size_t>(head) + static_cast<std::size_t>(tail));
    return out;
}

}  // namespace

AesCipher::AesCipher(ByteView key, ByteView iv) {
    // The sizes are checked before copying because the arrays hold exactly 16 bytes. On a mismatch
    // they stay zero and valid_ stays false, so Encrypt and Decrypt refuse to run.
    if (key.size() != kKeySize || iv.size() != kBlockSize) {
        engine::Log::Warn("AES: key and IV must be 16 bytes each (got {} and {})", key.size(), iv.size());
        return;
    }
    std::copy(key.begin(), key.end(), key_.begin());
    std::copy(iv.begin(), iv.end(), iv_.begin());
    valid_ = true;
}

// The length counts bytes, not characters: a key text with non-ASCII characters in UTF-8 reaches
// 16 bytes with fewer than 16 characters.
AesCipher AesCipher::FromKeyText(std::string_view keyText) {
    return AesCipher(AsBytes(keyText), AsBytes(keyText));
}

AesCipher AesCipher::FromBase64(std::string_view keyBase64, std::string_view ivBase64) {
    const auto key = Base64Decode(keyBase64);
    const auto iv = Base64Decode(ivBase64);
    if (!key || !iv) {
        engine::Log::Warn("AES: key or IV is not valid Base64");
        // The private default constructor leaves valid_ false, so the caller gets a cipher object
        // that fails on use, not an exception.
        return AesCipher();
    }
    return AesCipher(*key, *iv);
}

std::optional<Bytes> AesCipher::Encrypt(ByteView plain) const {
    if (!valid_) {
        engine::Log::Warn("AES: encryption with an invalid key");
        return std::nullopt;
    }
    return Run(true, key_.data(), iv_.data(), plain);
}

std::optional<Bytes> AesCipher::Decrypt(ByteView cipherText) const {
    if (!valid_) {
        engine::Log::Warn("AES: decryption with an invalid key");
        return std::nullopt;
    }
    // Padded CBC output is at least one block long, so an empty input is an error here, while
    // Encrypt accepts one.
    if (cipherText.empty() || cipherText.size() % kBlockSize != 0) {
        engine::Log::Warn("AES: cipher text of {} bytes is not a whole number of blocks", cipherText.size());
        return std::nullopt;
    }
    return Run(false, key_.data(), iv_.data(), cipherText);
}

std::optional<std::string> EncryptToBase64(std::string_view plain, const AesCipher& cipher) {
    auto bytes = cipher.Encrypt(AsBytes(plain));
    if (!bytes) return std::nullopt;
    return Base64Encode(*bytes);
}

// Empty text is valid Base64 for no bytes; it passes the first check and is then refused by
// Decrypt.
std::optional<std::string> DecryptFromBase64(std::string_view base64, const AesCipher& cipher) {
    const auto bytes = Base64Decode(base64);
    if (!bytes) {
        engine::Log::Warn("AES: cipher text is not valid Base64");
        return std::nullopt;
    }
    auto plain = cipher.Decrypt(*bytes);
    if (!plain) return std::nullopt;
    return AsString(*plain);
}

// Builds a cipher for each call. A key text of the wrong length logs twice, in the constructor and
// in Encrypt, and gives nullopt.
std::optional<std::string> EncryptToBase64(std::string_view plain, std::string_view keyText) {
    return EncryptToBase64(plain, AesCipher::FromKeyText(keyText));
}

std::optional<std::string> DecryptFromBase64(std::string_view base64, std::string_view keyText) {
    return DecryptFromBase64(base64, AesCipher::FromKeyText(keyText));
}

}  // namespace platform
