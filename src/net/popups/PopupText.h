#pragma once
// Text helpers of the popups.
#include <string>
#include <string_view>

namespace game::popup_text {

// Upper case of UTF-8 text: ASCII, Latin-1, Latin Extended-A and the Vietnamese letters (with
// horn and the tone marks of Latin Extended Additional); other characters stay as they are.
// Invalid UTF-8 is returned unchanged.
std::string ToUpper(std::string_view utf8);

}  // namespace game::popup_text
