#pragma once
// Text operations on the day's note (GamerInfo::GhiChuTrongNgay): a concatenation of entries,
// each a tag, an optional value and ";". The GamerInfo note operations are built on these.
#include <optional>
#include <string>
#include <string_view>

namespace game::daily_note {

// The tag occurs anywhere in the note.
bool Contains(std::string_view note, std::string_view tag);
// The two characters after the first occurrence of the tag; none when the tag is absent or fewer
// than two characters follow it.
std::optional<std::string_view> TwoCharValue(std::string_view note, std::string_view tag);
// The text from the end of the first occurrence of the tag up to the next ";"; none when the tag is
// absent or no ";" follows.
std::optional<std::string_view> DecimalValue(std::string_view note, std::string_view tag);
// The whole first entry of the tag with its ";" (empty when absent or without ";").
std::string EntryText(std::string_view note, std::string_view tag);
// A whole number as the runtime's int.Parse reads it: optional blanks around, an optional sign,
// decimal digits, within the int range. None otherwise.
std::optional<int> ParseInt(std::string_view text);

// Removes the first entry of the tag: from the tag's first character up to and including the next
// ";" after it, or to the end of the note when no ";" follows. False when the tag is absent.
bool RemoveFirstEntry(std::string& note, std::string_view tag);
// Removes entries of the tag until it no longer occurs (always ends: each step removes the tag).
void RemoveAllEntries(std::string& note, std::string_view tag);
// Removes each occurrence of the tag with the one character after it (as far as there is one),
// until the tag no longer occurs.
void RemoveAllTagAndNextChar(std::string& note, std::string_view tag);
// Replaces every occurrence of `from` (not empty) by `to`.
void ReplaceAll(std::string& note, std::string_view from, std::string_view to);

}  // namespace game::daily_note
