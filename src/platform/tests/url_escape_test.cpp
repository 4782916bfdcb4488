// The form-field escape and form encoding.
#include "platform/UrlEscape.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// UrlEscape leaves ASCII letters and digits alone and writes every other byte as a percent sign
// and two lowercase hex digits. It works on bytes, not characters, so é takes two escapes, and a
// space becomes %20 rather than a plus.
TEST(UrlEscape, KeepsOnlyLettersAndDigits) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"abcXYZ0189", "abcXYZ0189"},
        {"a b", "a%20b"},
        {"a+b=c&d", "a%2bb%3dc%26d"},
        {"-_.~*", "%2d%5f%2e%7e%2a"},
        {"/?#%", "%2f%3f%23%25"},
        {"\xC3\xA9", "%c3%a9"},
        {std::string_view("\0\n\xFF", 3), "%00%0a%ff"},
        {"wem0Upqsl5MBD0Z39jWO/g==", "wem0Upqsl5MBD0Z39jWO%2fg%3d%3d"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(UrlEscape(text), escaped) << text;
}

// Decoding accepts more than UrlEscape writes: a plus as a space, and hex digits in either case. A
// percent sign without two hex digits after it stays as it is, so in "%%41" the first one is kept
// and the rest becomes A.
TEST(UrlEscape, UnescapeIsLenient) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a%20b", "a b"}, {"a+b", "a b"},     {"%C3%A9", "\xC3\xA9"}, {"%c3%a9", "\xC3\xA9"},
        {"%zz", "%zz"},   {"%4", "%4"},       {"100%", "100%"},       {"%%41", "%A"},
        {"%2B", "+"},     {"plain", "plain"},
    };
    for (const auto& [text, plain] : cases) EXPECT_EQ(UrlUnescape(text), plain) << text;

    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(UrlUnescape(UrlEscape(all)), all);
}

TEST(UrlEscape, FormEncodingBothWays) {
    const FormFields fields = {{"data", "a b&c=d/\xC3\xA9"}, {"k", "v"}, {"empty", ""}};
    const std::string body = FormEncode(fields);
    EXPECT_EQ(body, "data=a%20b%26c%3dd%2f%c3%a9&k=v&empty=");
    EXPECT_EQ(FormDecode(body), fields);
    // Empty segments are dropped, a name without "=" gets an empty value, and only the first "="
    // splits.
    EXPECT_EQ(FormDecode("a=1&&b&c=&d=x=y"), (FormFields{{"a", "1"}, {"b", ""}, {"c", ""}, {"d", "x=y"}}));
    EXPECT_TRUE(FormDecode("").empty());
}

}  // namespace
}  // namespace platform
