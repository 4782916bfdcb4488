// One request's wire codec per payload size: encode (JSON text → AES → Base64 → URL escape) and
// decode (unescape → Base64 → AES decrypt), beside OpenSSL's bare AES-128-CBC of the same bytes.
#define OPENSSL_API_COMPAT 30000
#define OPENSSL_NO_DEPRECATED

#include "platform/Cipher.h"
#include "platform/UrlEscape.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace {

// Sixteen characters, because AES-128 takes a 16-byte key; BM_RawAesEncrypt also passes these
// bytes as the IV, which CBC mode needs at one block, again 16 bytes.
constexpr std::string_view kKey = "0123456789abcdef";

// A JSON reply-like text of about `kib` KiB.
std::string Payload(std::int64_t kib) {
    const std::size_t size = static_cast<std::size_t>(kib) * 1024;
    std::string json = R"({"uid":"u-1029384756","token":"a1b2c3d4e5","items":[)";
    // Stops 64 bytes short so that an item never overshoots the size: with a three-digit id an
    // item is 33 + 2 * 3 = 39 characters, so the final resize pads and does not cut.
    for (int i = 0; json.size() + 64 < size; ++i)
        json +=
            R"({"id":)" + std::to_string(i) + R"(,"name":"item )" + std::to_string(i) + R"(","count":3},)";
    // Overwrites the comma left by the last item, which needs at least one item; from 1 KiB up the
    // loop adds some. The padding after the closing brace is spaces, which JSON permits.
    json.back() = ']';
    json += '}';
    json.resize(size, ' ');
    return json;
}

void BM_RequestEncode(benchmark::State& state) {
    const std::string json = Payload(state.range(0));
    // Built once, so making the cipher from the key text is not in the time.
    const auto cipher = platform::AesCipher::FromKeyText(kKey);
    for (auto _ : state) {
        std::string field = platform::UrlEscape(*platform::EncryptToBase64(json, cipher));
        benchmark::DoNotOptimize(field.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(json.size()));
}

void BM_RequestDecode(benchmark::State& state) {
    const std::string json = Payload(state.range(0));
    const auto cipher = platform::AesCipher::FromKeyText(kKey);
    const std::string field = platform::UrlEscape(*platform::EncryptToBase64(json, cipher));
    for (auto _ : state) {
        auto plain = platform::DecryptFromBase64(platform::UrlUnescape(field), cipher);
        if (!plain || plain->size() != json.size()) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(plain->data());
    }
    // Counts the JSON bytes, not the longer escaped field, so the rate compares directly with
    // encoding and with the raw cipher.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(json.size()));
}

// The cipher alone: a fresh context per message, as the codec does, into a buffer made up front.
void BM_RawAesEncrypt(benchmark::State& state) {
    const std::string json = Payload(state.range(0));
    EVP_CIPHER* algo = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    const auto* key = reinterpret_cast<const unsigned char*>(kKey.data());
    // The block padding adds 1 to 16 bytes; 1,024 bytes are already whole blocks and grow by a
    // full one, to 1,040.
    std::vector<unsigned char> out(json.size() + 16);
    for (auto _ : state) {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int head = 0, tail = 0;
        EVP_CipherInit_ex2(ctx, algo, key, key, 1, nullptr);
        EVP_CipherUpdate(ctx, out.data(), &head, reinterpret_cast<const unsigned char*>(json.data()),
                         static_cast<int>(json.size()));
        EVP_CipherFinal_ex(ctx, out.data() + head, &tail);
        EVP_CIPHER_CTX_free(ctx);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    EVP_CIPHER_free(algo);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(json.size()));
}

BENCHMARK(BM_RequestEncode)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(BM_RequestDecode)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(BM_RawAesEncrypt)->Arg(1)->Arg(4)->Arg(16);

}  // namespace
