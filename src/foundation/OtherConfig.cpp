/*
 * Reads and writes two records whose kind can arrive as a number or as a name, picks the reward
 * rank a boss fight earned, and searches the lists of the parsed settings. A JsonReadMember gets
 * one key with its value; a name passes through ReadTypeStr and SetTypeStr to ParseTypeStr, which
 * sets the same field as the numeric key. The list searches are linear in table order, and those
 * that return a record give a pointer into the config's own vectors, so it must not outlive the
 * config or a change to that list.
 */
#include "foundation/OtherConfig.h"

#include <algorithm>

#include "foundation/UlqDebug.h"

namespace game {
namespace {

// Reads a write-only enum-name member: the text is mapped by the usual rules (a non-text value
// fails the record), then handed to the setter.
template <class Rec>
void ReadTypeStr(Rec& v, const platform::Json& value) {
    std::string text;
    platform::json_detail::Read(value, text, "TypeStr");
    v.SetTypeStr(text);
}

// Both callers drop the returned flag, so an unknown name costs a warning but does not fail the
// record, which goes on with the kind it had.
template <class E>
bool ParseTypeStr(std::string_view text, E& type, std::string_view who, std::string_view enumName) {
    if (auto e = ParseEnum<E>(text, true)) {
        type = *e;
        return true;
    }
    UlqDebug::LogWarning(std::string(who) + " : Error parse TypeStr : " + std::string(text) + " " +
                         "Requested value '" + std::string(text) + "' was not found in " + std::string(enumName) +
                         ".");
    return false;
}

// Shifts the letters a to z only, independent of the locale: "c1l3" becomes "C1L3", and digits and
// non-ASCII bytes pass unchanged.
std::string ToUpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

// ---- BattlePointCfg

void BattlePointCfg::SetTypeStr(std::string_view text) {
    ParseTypeStr(text, Type, "BattlePointCfg", "BattlePointType");
}

void BattlePointCfg::JsonWriteMembers(const BattlePointCfg& v, platform::Json& j) {
    platform::json_detail::Write(j["Type"], v.Type);
    platform::json_detail::Write(j["Point"], v.Point);
}

bool BattlePointCfg::JsonReadMember(BattlePointCfg& v, const std::string& key, const platform::Json& value) {
    if (key == "Type") {
        platform::json_detail::Read(value, v.Type, "Type");
    } else if (key == "TypeStr") {
        ReadTypeStr(v, value);
    } else if (key == "Point") {
        platform::json_detail::Read(value, v.Point, "Point");
    } else {
        // False reports a key this record does not know; v is unchanged then.
        return false;
    }
    return true;
}

// ---- CustomUICfg

void CustomUICfg::SetTypeStr(std::string_view text) {
    ParseTypeStr(text, Type, "CustomUICfg", "CustomUIType");
}

void CustomUICfg::JsonWriteMembers(const CustomUICfg& v, platform::Json& j) {
    platform::json_detail::Write(j["Name"], v.Name);
    platform::json_detail::Write(j["Type"], v.Type);
    platform::json_detail::Write(j["X"], v.X);
    platform::json_detail::Write(j["Y"], v.Y);
    platform::json_detail::Write(j["S"], v.S);
}

bool CustomUICfg::JsonReadMember(CustomUICfg& v, const std::string& key, const platform::Json& value) {
    if (key == "Name") {
        platform::json_detail::Read(value, v.Name, "Name");
    } else if (key == "Type") {
        platform::json_detail::Read(value, v.Type, "Type");
    } else if (key == "TypeStr") {
        ReadTypeStr(v, value);
    } else if (key == "X") {
        platform::json_detail::Read(value, v.X, "X");
    } else if (key == "Y") {
        platform::json_detail::Read(value, v.Y, "Y");
    } else if (key == "S") {
        platform::json_detail::Read(value, v.S, "S");
    } else {
        return false;
    }
    return true;
}

// ---- BossConfig

const BossConfig::Rank* BossConfig::GetHighestRankAchieve(double percentTop, int damage) const {
    // Example with ranks (PercentTop, MinDamage) of (10, 5000), (50, 1000) and (100, 0): standing
    // 5 with damage 2000 misses the first rank on damage and earns the 50 rank.
    const Rank* widest = nullptr;  // the largest PercentTop that is not 100
    const Rank* best = nullptr;    // the earned rank with the smallest PercentTop
    for (const Rank& r : ListRanks) {
        if (r.PercentTop != 100 && (!widest || r.PercentTop > widest->PercentTop)) widest = &r;
        // The standing bound is inclusive and the damage bound is not: standing 10 is still within
        // a top 10 rank, while damage equal to MinDamage earns nothing.
        const bool earned = static_cast<double>(r.PercentTop) >= percentTop && r.MinDamage < damage;
        if (earned && (!best || r.PercentTop < best->PercentTop)) best = &r;
    }
    // Without an earned rank the fallback below is not tried, so a player outside every percentage
    // gets null however high the damage.
    if (!best) return nullptr;
    if (!widest) return best;
    // Only a 100 rank can be wider than `widest` here. Its holder moves up to the widest limited
    // rank on damage alone: in the example above, standing 80 with damage 2000 gets the 50 rank,
    // but with damage 800 keeps the 100 rank.
    if (best->PercentTop > widest->PercentTop && widest->MinDamage < damage) return widest;
    return best;
}

// ---- OtherConfig lookups

const BattlePointCfg* OtherConfig::GetBattlePointCfg(BattlePointType type) const {
    for (const auto& b : BattlePoint)
        if (b.Type == type) return &b;
    return nullptr;
}

const BossConfig* OtherConfig::GetBossConfig(BossType loai) const {
    for (const auto& b : Bosses)
        if (b.Loai == loai) return &b;
    return nullptr;
}

const CustomUICfg* OtherConfig::GetCustomUICfg(std::string_view presetName, CustomUIType type) const {
    for (const auto& c : CustomUI)
        if (c.Name == presetName && c.Type == type) return &c;
    return nullptr;
}

const LanguageCfg* OtherConfig::GetLanguageCfg(std::string_view languageName) const {
    for (const auto& l : ListLanguage)
        if (l.LanguageName == languageName) return &l;
    return nullptr;
}

bool OtherConfig::IsStoryMissionProtectWeapon(std::string_view codeName) const {
    return std::find(StoryMissionProtectWeapon.begin(), StoryMissionProtectWeapon.end(), codeName) !=
           StoryMissionProtectWeapon.end();
}

bool OtherConfig::IsFarmMissionProtectWeapon(std::string_view sceneName) const {
    // Only the argument is capitalised, so a list entry must itself be in capitals to match.
    const std::string upper = ToUpperAscii(sceneName);
    return std::find(FarmMissionProtectWeapon.begin(), FarmMissionProtectWeapon.end(), upper) !=
           FarmMissionProtectWeapon.end();
}

}  // namespace game
