// Base64, AES-128-CBC, MD5, CRC-32 and LZ4.
#include "engine/Log.h"
#include "platform/Base64.h"
#include "platform/Cipher.h"
#include "platform/Compression.h"
#include "platform/Digest.h"

#include <gtest/gtest.h>

#include <random>

namespace platform {
namespace {

// Sixteen characters, which is exactly one AES-128 key.
constexpr std::string_view kKey = "0123456789abcdef";

// The same seed gives the same bytes on each run and platform, as the standard fixes the output of
// mt19937.
Bytes Noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<std::uint8_t>(rng());
    return b;
}

TEST(Base64, Rfc4648VectorsBothWays) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(Base64Encode(plain), text);
        const auto decoded = Base64Decode(text);
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(AsString(*decoded), plain);
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    // The sizes cover each remainder of a division by 3, and with it each padding: 255 leaves 0,
    // 256 leaves 1 and 257 leaves 2.
    for (std::size_t n : {1u, 2u, 3u, 255u, 256u, 257u}) {
        Bytes all(n);
        // Counts down from 255, and at i = 256 starts over with 255, so the two larger sizes hold
        // each byte value.
        for (std::size_t i = 0; i < n; ++i) all[i] = static_cast<std::uint8_t>(255 - i % 256);
        const std::string text = Base64Encode(all);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(Base64Decode(text), all) << n;
    }
}

TEST(Base64, RejectsMalformedText) {
    // Covers missing, surplus and misplaced '=', text after the padding, the '-' and '_' of the
    // URL alphabet, whitespace and bytes outside ASCII. The decoder has to refuse these, not skip
    // them.
    for (std::string_view bad : {"Zg=", "Zg", "Z", "Z===", "====", "=Zg=", "Zg==Zg==", "Zm=v", "Zm9v====",
                                 "Zm9-", "Zm9_", "Zm9v\n", " Zm9v", "Zm 9v", "Zm9v\xff\xff\xff\xff"}) {
        EXPECT_EQ(Base64Decode(bad), std::nullopt) << bad;
    }
}

TEST(Aes, KnownAnswerWithKeyAsIv) {
    // The 11 bytes of text are padded to one block of 16, which makes 24 Base64 characters.
    EXPECT_EQ(EncryptToBase64("hello world", kKey), "wem0Upqsl5MBD0Z39jWO/g==");
    EXPECT_EQ(DecryptFromBase64("wem0Upqsl5MBD0Z39jWO/g==", kKey), "hello world");
    // The same key given as Base64 for key and IV.
    const auto fromB64 = AesCipher::FromBase64("MDEyMzQ1Njc4OWFiY2RlZg==", "MDEyMzQ1Njc4OWFiY2RlZg==");
    ASSERT_TRUE(fromB64.IsValid());
    EXPECT_EQ(EncryptToBase64("hello world", fromB64), "wem0Upqsl5MBD0Z39jWO/g==");
}

TEST(Aes, RoundTripsAndPadsToWholeBlocks) {
    const AesCipher cipher(Noise(16, 1), Noise(16, 2));
    ASSERT_TRUE(cipher.IsValid());
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 1000u}) {
        const Bytes plain = Noise(n, static_cast<unsigned>(n));
        const auto sealed = cipher.Encrypt(plain);
        ASSERT_TRUE(sealed) << n;
        // Padding is always added, so a length that already fills its blocks gains a whole one: 15
        // gives 16, but 16 gives 32.
        EXPECT_EQ(sealed->size(), (n / 16 + 1) * 16) << n;
        EXPECT_EQ(cipher.Decrypt(*sealed), plain) << n;
    }
}

TEST(Aes, GarbageAndWrongKeysFailWithoutLeakingTheKey) {
    // Opened first so that it catches the messages of all the failures below, which the last loop
    // searches for the key.
    engine::LogCapture log;
    const AesCipher cipher = AesCipher::FromKeyText(kKey);
    const Bytes sealed = *cipher.Encrypt(AsBytes("a secret reply of some length"));

    EXPECT_EQ(cipher.Decrypt({}), std::nullopt);
    // The sealed text is 32 bytes, so cuts of 15 and 17 fall on either side of a block boundary
    // and are not whole blocks.
    EXPECT_EQ(cipher.Decrypt(ByteView(sealed).first(15)), std::nullopt);
    EXPECT_EQ(cipher.Decrypt(ByteView(sealed).first(17)), std::nullopt);
    // The sealed size leaves no room for a checksum, so a wrong key shows up through the padding.
    // Key and text are fixed, which makes the outcome the same on each run.
    EXPECT_EQ(AesCipher::FromKeyText("fedcba9876543210").Decrypt(sealed), std::nullopt);
    Bytes tampered = sealed;
    tampered.back() ^= 0x5A;
    EXPECT_EQ(cipher.Decrypt(tampered), std::nullopt);

    // Lengths 0, 5, 15 and 17: a key is neither filled up nor cut to 16.
    for (std::string_view badKey : {"", "short", "0123456789abcde", "0123456789abcdef0"}) {
        const AesCipher bad = AesCipher::FromKeyText(badKey);
        EXPECT_FALSE(bad.IsValid()) << badKey;
        EXPECT_EQ(bad.Encrypt(AsBytes("x")), std::nullopt);
        EXPECT_EQ(bad.Decrypt(sealed), std::nullopt);
    }
    // Valid Base64, but it decodes to only 3 bytes.
    EXPECT_FALSE(AesCipher::FromBase64("MDEy", "MDEy").IsValid());
    EXPECT_FALSE(AesCipher::FromBase64("not base64!", "MDEyMzQ1Njc4OWFiY2RlZg==").IsValid());
    EXPECT_EQ(DecryptFromBase64("not base64!", kKey), std::nullopt);
    // Without its last four characters the text still decodes, to 15 bytes, which is not a whole
    // block.
    EXPECT_EQ(DecryptFromBase64("wem0Upqsl5MBD0Z39jWO", kKey), std::nullopt);
    EXPECT_EQ(EncryptToBase64("x", "too short"), std::nullopt);

    // Makes sure that something was logged, as the loop below would pass on an empty log.
    EXPECT_TRUE(log.Contains("AES", engine::LogLevel::Warn));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
}

TEST(Md5, KnownAnswers) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const auto& [text, hex] : cases) EXPECT_EQ(Md5Hex(text), hex) << text;
    const Md5Digest raw = Md5("abc");
    // Ties the raw digest to the hex form: the first byte matches the leading "90" and the last
    // one the closing "72".
    EXPECT_EQ(raw.front(), 0x90);
    EXPECT_EQ(raw.back(), 0x72);
    EXPECT_EQ(HexLower(raw), Md5Hex("abc"));
}

TEST(Crc32, KnownAnswersAndIncrementalForm) {
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    const std::string_view fox = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(Crc32(fox), 0x414FA339u);
    // Passes the checksum of the first part as the start value for the second. The cuts at 0 and
    // at the full length make one part empty, which must not change the result.
    for (std::size_t cut = 0; cut <= fox.size(); ++cut)
        EXPECT_EQ(Crc32(fox.substr(cut), Crc32(fox.substr(0, cut))), 0x414FA339u) << cut;
}

TEST(Lz4, RoundTrips) {
    Bytes repetitive(22000);
    for (std::size_t i = 0; i < repetitive.size(); ++i)
        repetitive[i] = static_cast<std::uint8_t>("abcd"[i % 4]);
    for (const Bytes& original : {Bytes{}, Bytes{42}, repetitive, Noise(5000, 7)}) {
        const Bytes packed = Lz4Compress(original);
        // Even empty input packs to at least one byte, which fits the decoder's refusal of an
        // empty block.
        ASSERT_FALSE(packed.empty());
        EXPECT_EQ(Lz4Decompress(packed, original.size()), original) << original.size();
    }
    EXPECT_LT(Lz4Compress(repetitive).size(), 500u);
}

TEST(Lz4, CorruptInputOrSizeFails) {
    Bytes text(4000);
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<std::uint8_t>("tavik "[i % 6]);
    const Bytes packed = Lz4Compress(text);

    EXPECT_EQ(Lz4Decompress({}, 0), std::nullopt);
    EXPECT_EQ(Lz4Decompress(ByteView(packed).first(packed.size() / 2), text.size()), std::nullopt);
    // The size must be exact: one byte less or more than the original is an error, not a shorter
    // or padded result.
    EXPECT_EQ(Lz4Decompress(packed, text.size() - 1), std::nullopt);
    EXPECT_EQ(Lz4Decompress(packed, text.size() + 1), std::nullopt);
    EXPECT_EQ(Lz4Decompress(packed, std::size_t{1} << 40), std::nullopt);
    // Asks for 510 bytes from a single one, above the 255 that LZ4 can reach per input byte.
    EXPECT_EQ(Lz4Decompress(Bytes{0xFF}, 255 * 2), std::nullopt);  // more than one byte can expand to
    for (unsigned seed = 0; seed < 200; ++seed) {
        // Junk of 1 to 64 bytes, from a different seed each time.
        const Bytes junk = Noise(1 + seed % 64, seed);
        const auto result = Lz4Decompress(junk, 4096);  // must not crash or overrun
        // Junk may happen to be a valid block, so success is allowed, but only with exactly the
        // size asked for.
        if (result) {
            EXPECT_EQ(result->size(), 4096u);
        }
    }
}

}  // namespace
}  // namespace platform
