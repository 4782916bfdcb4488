#include "net/popups/PopupText.h"

#include "platform/Text.h"

namespace game::popup_text {

namespace {
char16_t Upper(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
    if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) return static_cast<char16_t>(c - 0x20);
    if (c == 0x00FF) return 0x0178;
    // Latin Extended-A: pairs of upper (even) and lower (odd) ...
    if ((c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177))
        return (c & 1) ? static_cast<char16_t>(c - 1) : c;
    // ... and of upper (odd) and lower (even).
    if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E))
        return (c & 1) ? c : static_cast<char16_t>(c - 1);
    if (c == 0x01A1) return 0x01A0;  // o with horn
    if (c == 0x01B0) return 0x01AF;  // u with horn
    // Latin Extended Additional (the Vietnamese tone marks among them): upper even, lower odd.
    if (c >= 0x1E00 && c <= 0x1EFF) return (c & 1) ? static_cast<char16_t>(c - 1) : c;
    return c;
}
}  // namespace

std::string ToUpper(std::string_view utf8) {
    std::u16string wide = platform::Utf8ToUtf16(utf8);
    if (platform::Utf16ToUtf8(wide) != utf8) return std::string(utf8);  // ill-formed: leave it
    for (char16_t& c : wide) c = Upper(c);
    return platform::Utf16ToUtf8(wide);
}

}  // namespace game::popup_text
