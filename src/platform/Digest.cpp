// Computes MD5 through OpenSSL and CRC-32 through a table built at compile time, and turns bytes
// into hex text. The two macros act on the OpenSSL header, so they have to stand before its
// include.
#define OPENSSL_API_COMPAT 30000
#define OPENSSL_NO_DEPRECATED

#include "platform/Digest.h"

#include "engine/Log.h"

#include <openssl/evp.h>

#include <memory>

namespace platform {
namespace {

struct MdFree {
    void operator()(EVP_MD* m) const { EVP_MD_free(m); }
};

// Fetched once, on first use, and freed at exit. A failed fetch is remembered as null, which Md5
// checks.
const EVP_MD* Md5Algorithm() {
    static const std::unique_ptr<EVP_MD, MdFree> md(EVP_MD_fetch(nullptr, "MD5", nullptr));
    return md.get();
}

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // One step per bit, lowest first. For n = 0x80 seven shifts give 1, and the eighth step
        // gives 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr auto kCrcTable = MakeCrcTable();

}  // namespace

Md5Digest Md5(ByteView bytes) {
    Md5Digest out{};
    const EVP_MD* md = Md5Algorithm();
    unsigned int size = 0;
    if (md == nullptr || EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, md, nullptr) != 1 ||
        size != out.size()) {
        engine::Log::Error("MD5: digest failed in OpenSSL");
        // A failure gives 16 zero bytes, so Md5Hex then returns 32 zeros.
        return Md5Digest{};
    }
    return out;
}

std::string Md5Hex(ByteView bytes) {
    return HexLower(Md5(bytes));
}

std::string HexLower(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::uint32_t Crc32(ByteView bytes, std::uint32_t previous) {
    // Undoes the final inversion of the previous call, so that the sum carries on; empty input
    // returns previous unchanged.
    std::uint32_t c = ~previous;
    for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return ~c;
}

}  // namespace platform
