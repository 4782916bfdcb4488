// UTF-8 ⇄ UTF-16 (code units and little-endian bytes).
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TextEncoding, WellFormedTextRoundTrips) {
    struct Case {
        std::string_view utf8;
        std::u16string_view utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00E9"},                // é, two bytes
        {"\xE2\x82\xAC", u"\u20AC"},            // €, three bytes
        {"\xEF\xBF\xBF", u"\uFFFF"},            // last of the basic plane
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},  // 😀, a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},  // U+10FFFF
        {"a\xF0\x9F\x98\x80z\xC3\xA9", u"a\xD83D\xDE00z\u00E9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
        EXPECT_EQ(Utf16Length(c.utf8), c.utf16.size()) << c.utf8;
        const Bytes le = Utf8ToUtf16LeBytes(c.utf8);
        ASSERT_EQ(le.size(), 2 * c.utf16.size());
        for (std::size_t i = 0; i < c.utf16.size(); ++i) {
            EXPECT_EQ(le[2 * i], c.utf16[i] & 0xFF);
            EXPECT_EQ(le[2 * i + 1], c.utf16[i] >> 8);
        }
        EXPECT_EQ(Utf16LeBytesToUtf8(le), c.utf8);
    }
}

TEST(TextEncoding, IllFormedUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string_view utf8;
        std::u16string_view utf16;
    };
    const Case cases[] = {
        {"\x80", u"\uFFFD"},  // stray continuation byte
        {"a\xFF"
         "b",
         u"a\uFFFDb"},        // byte that never occurs
        {"\xC3", u"\uFFFD"},  // cut off at the end
        {"\xE2\x82"
         "x",
         u"\uFFFDx"},  // cut off before an ASCII byte: one U+FFFD
        {"\xF0\x9F\x98", u"\uFFFD"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong, three bytes
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << testing::PrintToString(c.utf8);
        EXPECT_EQ(Utf16Length(c.utf8), c.utf16.size());
    }
}

TEST(TextEncoding, IllFormedUtf16BecomesReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    EXPECT_EQ(Utf16ToUtf8(u"\xD83D"), fffd);  // high surrogate at the end
    EXPECT_EQ(Utf16ToUtf8(u"\xDE00"
                          "a"),
              fffd + "a");  // low surrogate alone
    EXPECT_EQ(Utf16ToUtf8(u"\xD83D"
                          "a"),
              fffd + "a");  // high surrogate without its pair
    EXPECT_EQ(Utf16ToUtf8(u"\xD83D\xD83D\xDE00"), fffd + "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16LeBytesToUtf8(Bytes{'h', 0, 'i'}), "h" + fffd);  // odd byte count
    EXPECT_EQ(Utf16LeBytesToUtf8(Bytes{0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace platform
