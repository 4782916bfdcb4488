/*
 * Keeps a player's daily records as tagged text in one string, GhiChuTrongNgay, and reads them
 * back by searching for the tags. The free functions find, cut, parse and replace pieces of such a
 * string; the GamerInfo methods pair them with builders of entry text. Values are read from the
 * first occurrence of a tag, so an old entry has to be replaced or removed before a new value
 * counts. Builder and reader must agree on the format: two fixed characters, or digits up to the
 * semicolon.
 */
#include "foundation/DailyNote.h"

#include <limits>

#include "foundation/ConfigManager.h"
#include "foundation/GamerInfo.h"
#include "platform/NumberFormat.h"

namespace game {

namespace daily_note {

bool Contains(std::string_view note, std::string_view tag) { return note.find(tag) != std::string_view::npos; }

std::optional<std::string_view> TwoCharValue(std::string_view note, std::string_view tag) {
    const std::size_t at = note.find(tag);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t from = at + tag.size();
    // The tag was found in full, so from is at most note.size() and the unsigned subtraction
    // cannot wrap.
    if (note.size() - from < 2) return std::nullopt;
    return note.substr(from, 2);
}

std::optional<std::string_view> DecimalValue(std::string_view note, std::string_view tag) {
    const std::size_t at = note.find(tag);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t from = at + tag.size();
    const std::size_t end = note.find(';', from);
    if (end == std::string_view::npos) return std::nullopt;
    return note.substr(from, end - from);
}

std::string EntryText(std::string_view note, std::string_view tag) {
    const std::size_t at = note.find(tag);
    if (at == std::string_view::npos) return {};
    // Starting one past the tag's first character keeps a tag that begins with a semicolon from
    // ending its own entry; RemoveFirstEntry does the same.
    const std::size_t end = note.find(';', at + 1);
    if (end == std::string_view::npos) return {};
    return std::string(note.substr(at, end - at + 1));
}

std::optional<int> ParseInt(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t i = 0, n = text.size();
    while (i < n && blank(text[i])) ++i;
    while (n > i && blank(text[n - 1])) --n;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == n) return std::nullopt;
    std::int64_t v = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        // Checking after each digit keeps v far from 64-bit overflow, however long the text. The
        // bound is one above the int maximum so that "-2147483648" passes: its digits reach
        // 2147483648 and negation gives the int minimum. Without the minus, the final range test
        // rejects the same digits.
        if (v > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

bool RemoveFirstEntry(std::string& note, std::string_view tag) {
    // An empty tag would match at position 0 and erase unrelated entries; RemoveAllEntries also
    // needs this false to stop.
    if (tag.empty()) return false;
    const std::size_t at = note.find(tag);
    if (at == std::string::npos) return false;
    const std::size_t end = note.find(';', at + 1);
    if (end == std::string::npos) note.erase(at);  // an entry without ";" runs to the end
    else note.erase(at, end - at + 1);
    return true;
}

void RemoveAllEntries(std::string& note, std::string_view tag) {
    while (RemoveFirstEntry(note, tag)) {
    }
}

void RemoveAllTagAndNextChar(std::string& note, std::string_view tag) {
    if (tag.empty()) return;
    // Each search restarts at the beginning, because an erase joins the text on both sides and may
    // form the tag anew.
    for (std::size_t at = note.find(tag); at != std::string::npos; at = note.find(tag))
        note.erase(at, tag.size() + 1);  // erase clamps at the end of the text
}

void ReplaceAll(std::string& note, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    // The next search starts behind the inserted text, so a replacement that contains `from` is
    // not matched again and the loop ends.
    for (std::size_t at = note.find(from); at != std::string::npos; at = note.find(from, at + to.size()))
        note.replace(at, from.size(), to);
}

}  // namespace daily_note

using namespace daily_note;

// ---- entry texts

std::string GamerInfo::GetGhiChuStrFromGemAds(int luot) {
    // Padded because TwoCharValue takes exactly two characters: 3 is stored as 03, while a bare 3
    // would be read together with the semicolon and not parse.
    return std::string(GemAdsCodeStr) + platform::FormatPadded(luot, 2) + ";";
}
std::string GamerInfo::GetGhiChuStrFromLuotBoss(int luot) {
    return std::string(BossHitCodeStr) + platform::FormatPadded(luot, 2) + ";";
}
std::string GamerInfo::GetGhiChuStrFromDailyRewards(int type) {
    return std::string(DailyRewardsCodeStr) + platform::FormatPadded(type, 2) + ";";
}
std::string GamerInfo::GetGhiChuStrFromChallengeMission(int idx) {
    return std::string(ChallengeScene) + std::to_string(idx) + ";";
}
std::string GamerInfo::GetGhiChuStrFromChallengePass(int idx) {
    return std::string(ChallengeDone) + std::to_string(idx) + ";";
}
std::string GamerInfo::GetGhiChuStrFromChallengeAntiCheat() { return std::string(ChallengeAntiCheat) + ";"; }
std::string GamerInfo::GetGhiChuStrFromEndlessDone(int idx) {
    return std::string(EndlessDone) + std::to_string(idx) + ";";
}
std::string GamerInfo::GetGhiChuStrFromEndlessDate(platform::DateTime date) {
    return std::string(EndlessDate) + std::to_string(date.Day()) + ";";
}
std::string GamerInfo::GetGhiChuStrFromRevenge() { return std::string(RevengeCodeStr) + ";"; }

// oldEntry is matched as literal text, semicolon included, so it must come from the same builder
// that wrote it.
void GamerInfo::ReplaceOrAppend(const std::string& oldEntry, const std::string& newEntry) {
    if (Contains(GhiChuTrongNgay, oldEntry)) ReplaceAll(GhiChuTrongNgay, oldEntry, newEntry);
    else GhiChuTrongNgay += newEntry;
}

// ---- video gems and boss fights (2-digit counters)

int GamerInfo::GetLuotGemFromAds() const {
    if (!Contains(GhiChuTrongNgay, GemAdsCodeStr)) return 0;
    const auto two = TwoCharValue(GhiChuTrongNgay, GemAdsCodeStr);
    if (!two) return 0;
    // Two characters that are not a number count as the configured LuotGetGemFromAd, or as 0 when
    // OtherCfg() gives nothing.
    if (auto v = ParseInt(*two)) return *v;
    const auto& other = ConfigManager::instance().OtherCfg();
    return other ? other->LuotGetGemFromAd : 0;
}

// Rebuilds the current entry from the count it reads, to know the exact text to replace: going
// from 3 to 4 turns 03 into 04. Without an entry the count is 0, no 00 entry is found, and the new
// one is appended.
void GamerInfo::UpdateGhiChuLuotGemAds(int luot) {
    ReplaceOrAppend(GetGhiChuStrFromGemAds(GetLuotGemFromAds()), GetGhiChuStrFromGemAds(luot));
}

int GamerInfo::GetLuotBoss() const {
    if (!Contains(GhiChuTrongNgay, BossHitCodeStr)) return 0;
    const auto two = TwoCharValue(GhiChuTrongNgay, BossHitCodeStr);
    if (!two) return 0;
    if (auto v = ParseInt(*two)) return *v;
    // Unreadable characters count as 2, whereas a missing or cut-off entry counts as 0.
    return 2;
}

void GamerInfo::UpdateGhiChuLuotBoss(int luot) {
    ReplaceOrAppend(GetGhiChuStrFromLuotBoss(GetLuotBoss()), GetGhiChuStrFromLuotBoss(luot));
}

// ---- daily reward

bool GamerInfo::IsGetDailyRewards() const { return Contains(GhiChuTrongNgay, DailyRewardsCodeStr); }

void GamerInfo::UpdateGhiChuDailyRewards(int type) { GhiChuTrongNgay += GetGhiChuStrFromDailyRewards(type); }

// ---- challenge streak

bool GamerInfo::MissionFirstInit() const { return Contains(GhiChuTrongNgay, ChallengeScene); }

int GamerInfo::ChallengeMission() const {
    const auto text = DecimalValue(GhiChuTrongNgay, ChallengeScene);
    const auto v = text ? ParseInt(*text) : std::nullopt;
    return v ? *v : 0;
}

void GamerInfo::UpdateGhiChuChallengeFromMission(int idx) {
    // Old entries go first, since ChallengeMission reads the first one and would otherwise keep
    // returning the old index.
    RemoveAllEntries(GhiChuTrongNgay, ChallengeScene);
    GhiChuTrongNgay += GetGhiChuStrFromChallengeMission(idx);
}

int GamerInfo::WinningStreak() const {
    const auto text = DecimalValue(GhiChuTrongNgay, ChallengeDone);
    const auto v = text ? ParseInt(*text) : std::nullopt;
    return v ? *v : 0;
}

void GamerInfo::UpdateGhiChuChallengeFromPassed(int idx) {
    RemoveAllEntries(GhiChuTrongNgay, ChallengeDone);
    GhiChuTrongNgay += GetGhiChuStrFromChallengePass(idx);
}

void GamerInfo::LostStreak() { RemoveAllEntries(GhiChuTrongNgay, ChallengeDone); }

void GamerInfo::UpdateGhiChuChallengeStartMission() { GhiChuTrongNgay += GetGhiChuStrFromChallengeAntiCheat(); }

bool GamerInfo::ChallengeCheated() const { return Contains(GhiChuTrongNgay, ChallengeAntiCheat); }

// The marker is the tag and a semicolon without a value, so the tag and its next character are the
// whole entry. Repeated starts append several markers, and all of them go.
void GamerInfo::DoneChallenge() { RemoveAllTagAndNextChar(GhiChuTrongNgay, ChallengeAntiCheat); }

// ---- endless mode

void GamerInfo::UpdateGhiChuEndlessDone(int idx, platform::DateTime date) {
    // Both removals must precede the appends; in the opposite order, a note without old entries
    // would lose the ones just written.
    RemoveFirstEntry(GhiChuTrongNgay, EndlessDone);
    RemoveFirstEntry(GhiChuTrongNgay, EndlessDate);
    GhiChuTrongNgay += GetGhiChuStrFromEndlessDone(idx);
    GhiChuTrongNgay += GetGhiChuStrFromEndlessDate(date);
}

bool GamerInfo::isDoneEndless(platform::DateTime serverTime) const {
    const auto text = DecimalValue(GhiChuTrongNgay, EndlessDate);
    const auto v = text ? ParseInt(*text) : std::nullopt;
    return v && *v == serverTime.Day();
}

int GamerInfo::EndlessResult() const {
    const auto text = DecimalValue(GhiChuTrongNgay, EndlessDone);
    const auto v = text ? ParseInt(*text) : std::nullopt;
    return v ? *v : 0;
}

// Keeps the semicolons and the order that UpdateGhiChuEndlessDone writes, so the result is itself
// valid note text.
std::string GamerInfo::TempGhiChuEndless(platform::DateTime serverTime) const {
    if (!isDoneEndless(serverTime)) return {};
    return EntryText(GhiChuTrongNgay, EndlessDone) + EntryText(GhiChuTrongNgay, EndlessDate);
}

// ---- revenge notice

bool GamerInfo::IsHaveNotiRevenge() const { return Contains(GhiChuTrongNgay, RevengeCodeStr); }

void GamerInfo::UpdateGhiChuRevenge() { GhiChuTrongNgay += GetGhiChuStrFromRevenge(); }

// UpdateGhiChuRevenge appends without checking for an earlier notice, so all must go before
// IsHaveNotiRevenge turns false.
void GamerInfo::RemoveGhiChuRevenge() { RemoveAllEntries(GhiChuTrongNgay, RevengeCodeStr); }

}  // namespace game
