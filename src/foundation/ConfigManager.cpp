/*
 * Parses configuration texts into typed tables, stores them in a manager and answers questions
 * about levels, gem prices, missions and random picks. Each parser builds a new object and
 * finishes it, including row indices and tree links, before the manager stores it as a pointer to
 * const. ReadBuiltInConfigs feeds the text assets to ReadAllConfig, which swaps all ten tables
 * together, while the single readers swap one. Rows returned by lookups share ownership of their
 * whole table, so a later reading does not invalidate them. The static lookups go through
 * instance(); the others use the object they are called on.
 */
#include "foundation/ConfigManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Resources.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"

namespace game {
namespace {

// The writable form of a table, used only while it is being built. Storing it in the manager
// converts it to a pointer to const, so changes to rows have to happen before that.
template <class T>
using Mutable = std::shared_ptr<T>;

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int ClampToInt(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Maps one text to its record, or names the text and the reason in `error`.
template <class T>
Mutable<T> ParseText(std::string_view text, std::string_view name, std::string& error) {
    // `error` is written only on failure. A caller that reuses one string for several parses must
    // therefore look at the returned pointer first, as the string may still hold an older message.
    std::string why;
    auto v = platform::FromJsonText<T>(text, &why);
    if (!v) {
        error = std::string(name) + ": " + why;
        return nullptr;
    }
    return std::make_shared<T>(std::move(*v));
}

// ---- the ten parsers, each with its step after parsing

Mutable<OtherConfig> ParseOther(std::string_view text, std::string& error) {
    return ParseText<OtherConfig>(text, "Other", error);
}

// The gun table has its own mapping function, so the "Gun: " prefix is added here to give the
// message the same form as those of ParseText.
Mutable<GunConfigTable> ParseGun(std::string_view text, std::string& error) {
    std::string why;
    auto table = ParseGunConfigTable(text, &why);
    if (!table) {
        error = "Gun: " + why;
        return nullptr;
    }
    return std::make_shared<GunConfigTable>(std::move(*table));
}

// Gives each mission its zero-based chapter and position, so the first mission of the second
// chapter gets SetIdx(1, 0). This needs the writable list and so cannot wait until the table is
// stored.
Mutable<ConfigManager::ChapterList> ParseChapter(std::string_view text, std::string& error) {
    auto list = ParseText<ConfigManager::ChapterList>(text, "Chapter", error);
    if (!list) return nullptr;
    for (std::size_t c = 0; c < list->size(); ++c) {
        auto& missions = (*list)[c].ListMission;
        for (std::size_t m = 0; m < missions.size(); ++m)
            missions[m].SetIdx(static_cast<int>(c), static_cast<int>(m));
    }
    return list;
}

// ParseText has already put the record in its shared allocation. Later moves of the shared_ptr do
// not move the record itself, so the links made by Init still hold once the manager owns it.
Mutable<UnlockSystemConfig> ParseUnlockSystem(std::string_view text, std::string& error) {
    auto cfg = ParseText<UnlockSystemConfig>(text, "UnlockSystem", error);
    if (cfg) cfg->Init();  // on the final object: the trees link their nodes by address
    return cfg;
}

// For flat lists whose rows take a single zero-based position; chapters need two indices and have
// their own parser.
template <class List>
Mutable<List> ParseIndexedRows(std::string_view text, std::string_view name, std::string& error) {
    auto list = ParseText<List>(text, name, error);
    if (!list) return nullptr;
    for (std::size_t i = 0; i < list->size(); ++i) (*list)[i].SetIdx(static_cast<int>(i));
    return list;
}

// Holds the new tables until all of them have parsed. Dropping this object discards them without
// touching the manager.
struct ParsedTables {
    Mutable<OtherConfig> other;
    Mutable<GunConfigTable> gun;
    Mutable<ConfigManager::ChapterList> chapter;
    Mutable<UnlockSystemConfig> unlock;
    Mutable<ConfigManager::FarmMissionList> farm;
    Mutable<ConfigManager::ChallengeMissionList> challenge;
    Mutable<ConfigManager::WeeklyEventList> weekly;
    Mutable<AchievementTargets> achievement;
    Mutable<BattleSimulationConfig> bsn;
    Mutable<ConfigManager::RewardInfoList> reward;
};

// Shared failure path of the single-table readers: the log line and the returned result carry the
// same reason.
ConfigReadResult Report(std::string_view reader, const std::string& error) {
    UlqDebug::LogError("ConfigManager." + std::string(reader) + ": " + error + "; the table is kept as it was");
    return ConfigReadResult::Failure(error);
}

// A lookup's list, or none.
template <class T>
bool Ignored(const std::vector<std::string>& ignore, const T& row) {
    // The scene name must match exactly, including case; an empty ignore list excludes nothing.
    return std::find(ignore.begin(), ignore.end(), row.SceneName) != ignore.end();
}

// The weighted pick shared by the farm and challenge lookups.
template <class RowT, class Gate>
std::shared_ptr<const RowT> WeightedPick(const std::shared_ptr<const std::vector<RowT>>& list,
                                         const std::vector<std::string>& ignore, Gate gate) {
    if (!list) return nullptr;
    // Plain pointers are enough here because `list` keeps the rows alive for the whole call.
    std::vector<const RowT*> candidates;
    long long total = 0;
    for (const RowT& row : *list) {
        if (!gate(row) || Ignored(ignore, row)) continue;
        candidates.push_back(&row);
        // Added up in 64 bits, since several large int weights could overflow an int.
        total += std::max(row.HeSoRandom, 0);
    }
    if (candidates.empty()) return nullptr;
    const int sum = ClampToInt(total);
    // With no positive weight there is no range to draw from, so r stays 0 and the loop below
    // falls through to the first candidate.
    int r = sum > 0 ? RandomHelper::Next(0, sum) : 0;
    // Walks the weights until r falls inside one. For weights 2, 0, 3 the sum is 5; r = 3 fails
    // the first row and drops to 1, fails the zero-weight row because 1 < 0 is false, and lands in
    // the third. A row of weight 0 can thus never be picked here.
    for (const RowT* row : candidates) {
        const int w = std::max(row->HeSoRandom, 0);
        // This shared_ptr constructor points at the row but shares ownership of the list, so
        // nothing is copied and the row keeps its table alive.
        if (r < w) return std::shared_ptr<const RowT>(list, row);
        r -= w;
    }
    return std::shared_ptr<const RowT>(list, candidates.front());
}

int GemsFor(int amount, int rate, std::string_view rateName) {
    if (amount <= 0) return 0;
    // Stops a division by zero or a negative price. Amounts of 0 or less have already returned, so
    // they log nothing even when the rate is bad.
    if (rate <= 0) {
        UlqDebug::LogWarning("ConfigManager: " + std::string(rateName) + " is " + std::to_string(rate) +
                             "; the gem price of " + std::to_string(amount) + " is 0");
        return 0;
    }
    // The single-precision quotient is part of the result: 250 at rate 100 gives 2.5 and so 3
    // gems, but 16777217 at rate 1 rounds to 16777216 as a float. An integer ceiling would change
    // such prices.
    const float quotient = static_cast<float>(amount) / static_cast<float>(rate);
    const double gems = std::ceil(static_cast<double>(quotient));
    // Checked before the cast because converting an out-of-range double to int is undefined. The
    // largest int at rate 1 gets here, as it rounds up to 2147483648 as a float.
    if (gems >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(gems);
}

}  // namespace

// ---- instance

ConfigManager& ConfigManager::instance() {
    // The World is looked up on each call, so the manager can differ between calls once the
    // current World changes. Tables read into the fallback manager below do not appear in a
    // World's manager.
    if (engine::World::HasCurrent()) return engine::World::Current().GetSystem<ConfigManager>();
    static ConfigManager outsideAnyWorld;
    static bool warned = false;
    if (!warned) {
        warned = true;
        UlqDebug::LogWarning("ConfigManager.instance: no current World; using one process-wide manager");
    }
    return outsideAnyWorld;
}

// ---- reading

ConfigReadResult ConfigManager::ReadAllConfig(std::string_view otherCfgTxt, std::string_view gunCfgTxt,
                                              std::string_view chapterCfgTxt, std::string_view unlockSystemCfgTxt,
                                              std::string_view farmMissionCfgTxt, std::string_view WeeklyEventCfgTxt,
                                              std::string_view achievementCfgTxt, std::string_view PVPRewardInfoText,
                                              std::string_view challengeMissionCfgTxt, std::string_view bsnCfgTxt) {
    ParsedTables t;
    std::vector<std::string> errors;
    // Stores the parsed table and notes the message only when the pointer is null. That check
    // matters because all calls share `e`, which can still hold the text of an earlier failure.
    auto check = [&](auto& slot, auto parsed, std::string& error) {
        slot = std::move(parsed);
        if (!slot) errors.push_back(error);
    };
    std::string e;
    // Parsing goes on after a failure, so one call reports all the broken texts, joined in this
    // order as "Gun: ...; Chapter: ...".
    check(t.other, ParseOther(otherCfgTxt, e), e);
    check(t.gun, ParseGun(gunCfgTxt, e), e);
    check(t.chapter, ParseChapter(chapterCfgTxt, e), e);
    check(t.unlock, ParseUnlockSystem(unlockSystemCfgTxt, e), e);
    check(t.farm, ParseIndexedRows<FarmMissionList>(farmMissionCfgTxt, "FarmMission", e), e);
    check(t.challenge, ParseIndexedRows<ChallengeMissionList>(challengeMissionCfgTxt, "WiningChallenge", e), e);
    check(t.weekly, ParseText<WeeklyEventList>(WeeklyEventCfgTxt, "WeeklyEvent", e), e);
    check(t.achievement, ParseText<AchievementTargets>(achievementCfgTxt, "Achievement", e), e);
    check(t.bsn, ParseText<BattleSimulationConfig>(bsnCfgTxt, "BattleSimulationNetwork", e), e);
    check(t.reward, ParseText<RewardInfoList>(PVPRewardInfoText, "PVPRewardInfor", e), e);

    if (!errors.empty()) {
        std::string all;
        for (const auto& err : errors) all += (all.empty() ? "" : "; ") + err;
        UlqDebug::LogError("ConfigManager.ReadAllConfig: " + all + "; every table is kept as it was");
        return ConfigReadResult::Failure(all);
    }
    // Nothing can fail from here on, since these are only pointer moves; any step that can fail
    // belongs above the error check. An old table is freed here unless a caller still holds it or
    // one of its rows.
    m_OtherCfg = std::move(t.other);
    m_DicGunConfig = std::move(t.gun);
    m_ChapterCfgList = std::move(t.chapter);
    m_UnlockSystemCfg = std::move(t.unlock);
    m_FarmMissionCfgList = std::move(t.farm);
    m_ChallengeMissionCfgList = std::move(t.challenge);
    m_WeeklyEventCfgList = std::move(t.weekly);
    m_AchievementCfg = std::move(t.achievement);
    BsnCfg = std::move(t.bsn);
    m_RewardInfoCfgList = std::move(t.reward);
    // The single-table readers do not set this flag, even if between them they have filled all the
    // tables.
    IsReaded = true;
    return ConfigReadResult::Success();
}

// The pattern of all the single readers: parse into a local, return through Report on failure, and
// assign only after success. The empty braces build a result whose `ok` is true by default.
ConfigReadResult ConfigManager::ReadOtherConfig(std::string_view otherCfgTxt) {
    std::string e;
    auto t = ParseOther(otherCfgTxt, e);
    if (!t) return Report("ReadOtherConfig", e);
    m_OtherCfg = std::move(t);
    return {};
}

ConfigReadResult ConfigManager::ReadGunConfig(std::string_view gunTxt) {
    std::string e;
    auto t = ParseGun(gunTxt, e);
    if (!t) return Report("ReadGunConfig", e);
    m_DicGunConfig = std::move(t);
    return {};
}

ConfigReadResult ConfigManager::ReadChapterConfig(std::string_view chapterCfgTxt) {
    std::string e;
    auto t = ParseChapter(chapterCfgTxt, e);
    if (!t) return Report("ReadChapterConfig", e);
    m_ChapterCfgList = std::move(t);
    return {};
}

// Init has already run inside the parser, so the manager never holds a freshly read config whose
// trees are not set up.
ConfigReadResult ConfigManager::ReadUnlockSystemConfig(std::string_view txt) {
    std::string e;
    auto t = ParseUnlockSystem(txt, e);
    if (!t) return Report("ReadUnlockSystemConfig", e);
    m_UnlockSystemCfg = std::move(t);
    return {};
}

ConfigReadResult ConfigManager::ReadFarmMissionConfig(std::string_view cfgTxt) {
    std::string e;
    auto t = ParseIndexedRows<FarmMissionList>(cfgTxt, "FarmMission", e);
    if (!t) return Report("ReadFarmMissionConfig", e);
    m_FarmMissionCfgList = std::move(t);
    return {};
}

ConfigReadResult ConfigManager::ReadChallengeMissionConfig(std::string_view cfgTxt) {
    std::string e;
    // The name in the error text follows the asset "Config/WiningChallenge", not the method, so
    // log lines lead back to the source text.
    auto t = ParseIndexedRows<ChallengeMissionList>(cfgTxt, "WiningChallenge", e);
    if (!t) return Report("ReadChallengeMissionConfig", e);
    m_ChallengeMissionCfgList = std::move(t);
    return {};
}

ConfigReadResult ConfigManager::ReadWeeklyEventConfig(std::string_view cfgTxt) {
    std::string e;
    auto t = ParseText<WeeklyEventList>(cfgTxt, "WeeklyEvent", e);
    if (!t) return Report("ReadWeeklyEventConfig", e);
    m_WeeklyEventCfgList = std::move(t);
    return {};
}

ConfigReadResult ConfigManager::ReadAchievementConfig(std::string_view achievementCfgTxt) {
    std::string e;
    auto t = ParseText<AchievementTargets>(achievementCfgTxt, "Achievement", e);
    if (!t) return Report("ReadAchievementConfig", e);
    m_AchievementCfg = std::move(t);
    return {};
}

ConfigReadResult ConfigManager::ReadBattleSimulationConfig(std::string_view cfgTxt) {
    std::string e;
    auto t = ParseText<BattleSimulationConfig>(cfgTxt, "BattleSimulationNetwork", e);
    if (!t) return Report("ReadBattleSimulationConfig", e);
    BsnCfg = std::move(t);
    return {};
}

ConfigReadResult ConfigManager::ReadRewardInfoText(std::string_view cftTxt) {
    std::string e;
    auto t = ParseText<RewardInfoList>(cftTxt, "PVPRewardInfor", e);
    if (!t) return Report("ReadRewardInfoText", e);
    m_RewardInfoCfgList = std::move(t);
    return {};
}

ConfigReadResult ConfigManager::ReadBuiltInConfigs() {
    if (!engine::World::HasCurrent()) {
        UlqDebug::LogError("GameManager.ReadAllConfigs: no current World to load the built-in tables from");
        return ConfigReadResult::Failure("no current World");
    }
    // The load order of the built-in texts; the reading order is ReadAllConfig's.
    static constexpr std::string_view kPaths[] = {
        "Config/Other",       "Config/Chapter",         "Config/UnlockSystem",
        "Config/FarmMission", "Config/WeeklyEvent",     "Config/Achievement",
        "Config/WiningChallenge", "Config/BattleSimulationNetwork", "Config/PVPRewardInfor",
        "Config/Gun"};
    // These enumerators index both kPaths and texts and must keep the order of kPaths. A new text
    // needs an entry in both lists, with Count left last.
    enum { Other, Chapter, Unlock, Farm, Weekly, Achievement, Challenge, Bsn, Reward, Gun, Count };
    engine::TextAsset* texts[Count] = {};
    std::string missing;
    // The loop does not stop at the first missing asset, so the message lists all of them.
    for (int i = 0; i < Count; ++i) {
        texts[i] = engine::Resources::Load<engine::TextAsset>(kPaths[i]);
        if (!texts[i]) missing += (missing.empty() ? "" : ", ") + std::string(kPaths[i]);
    }
    ConfigReadResult result;
    if (!missing.empty()) {
        result = ConfigReadResult::Failure("missing built-in text: " + missing);
        UlqDebug::LogError("GameManager.ReadAllConfigs: " + result.error + "; no table was touched");
    } else {
        // Here the texts change from load order to the parameter order of ReadAllConfig. The
        // function is static, so the tables go to the manager that instance() returns at this
        // moment.
        result = instance().ReadAllConfig(texts[Other]->text(), texts[Gun]->text(), texts[Chapter]->text(),
                                          texts[Unlock]->text(), texts[Farm]->text(), texts[Weekly]->text(),
                                          texts[Achievement]->text(), texts[Reward]->text(),
                                          texts[Challenge]->text(), texts[Bsn]->text());
    }
    // Runs after success and failure alike, so assets that did load are released even when another
    // was missing. It must stay after ReadAllConfig, which only receives views of the texts.
    for (auto* t : texts)
        if (t) engine::Resources::UnloadAsset(t);
    return result;
}

// ---- lookups

int ConfigManager::GetExpNeedToLevelUp(int curLevel, int curExp, int nextLevel) {
    if (curLevel >= nextLevel) return 0;
    // Binds to the manager's own pointer instead of a copy, so the table must not be replaced
    // while this function uses it.
    const auto& other = instance().OtherCfg();
    if (!other) return 0;
    const auto& maxExp = other->MaxExp;
    long long sum = 0;
    // Both ends are clamped to the table. With MaxExp 100, 200, 300, going from level 1 to level 3
    // with 30 points adds 200 and 300 and returns 470.
    const long long first = std::max(curLevel, 0);
    const long long last = std::min<long long>(nextLevel, static_cast<long long>(maxExp.size()));
    for (long long l = first; l < last; ++l) sum += maxExp[static_cast<std::size_t>(l)];
    // The result is negative when curExp exceeds the sum, for example -50 for 50 points at a level
    // past the table's end. GetGemNeedForExp turns such values into 0.
    return ClampToInt(sum - curExp);
}

// GemToExp is the amount that one gem covers: at 100, a need of 250 costs 3 gems.
int ConfigManager::GetGemNeedForExp(int exp) {
    const auto& other = instance().OtherCfg();
    if (!other || exp <= 0) return 0;
    return GemsFor(exp, other->GemToExp, "GemToExp");
}

int ConfigManager::GetGemNeedForGold(int Gold) {
    const auto& other = instance().OtherCfg();
    if (!other || Gold <= 0) return 0;
    return GemsFor(Gold, other->GemToGold, "GemToGold");
}

// Checks every chapter instead of stopping at the first locked one, so the requirements need not
// ascend. With requirements 1, 10, 5 and level 6 the answer is position 2. A result of 0 can also
// mean that no chapter qualifies or that there is no table.
int ConfigManager::GetChapterOpenByLevel(int level) const {
    if (!m_ChapterCfgList) return 0;
    int open = 0;
    for (std::size_t c = 0; c < m_ChapterCfgList->size(); ++c)
        if ((*m_ChapterCfgList)[c].levelRequireUnlock <= level) open = static_cast<int>(c);
    return open;
}

ConfigManager::Row<ChapterMissionConfig> ConfigManager::GetMissionConfigFromSceneName(
    std::string_view scene_name) const {
    if (!m_ChapterCfgList) return nullptr;
    for (const auto& chapter : *m_ChapterCfgList)
        for (const auto& mission : chapter.ListMission)
            if (mission.SceneName == scene_name) return Row<ChapterMissionConfig>(m_ChapterCfgList, &mission);
    return nullptr;
}

// Searches in the same order as GetMissionConfigFromSceneName, so a scene name used twice leads
// both to the same mission. The third mission of the second chapter gives "C2L3".
std::string ConfigManager::GetStoryMissionCodeName(std::string_view sceneName) const {
    if (!m_ChapterCfgList) return {};
    const auto& chapters = *m_ChapterCfgList;
    for (std::size_t c = 0; c < chapters.size(); ++c)
        for (std::size_t m = 0; m < chapters[c].ListMission.size(); ++m)
            if (chapters[c].ListMission[m].SceneName == sceneName)
                return "C" + std::to_string(c + 1) + "L" + std::to_string(m + 1);
    return {};
}

std::string ConfigManager::GetSceneNameFromIndex(int chapterIndex, int missionIndex) const {
    // Negative indices must be refused before the casts below, which would turn them into huge
    // unsigned values. Indices start at 0, so (1, 2) is the mission that GetStoryMissionCodeName
    // numbers C2L3.
    if (chapterIndex < 0 || missionIndex < 0 || !m_ChapterCfgList) return {};
    const auto& chapters = *m_ChapterCfgList;
    if (static_cast<std::size_t>(chapterIndex) >= chapters.size()) return {};
    const auto& missions = chapters[static_cast<std::size_t>(chapterIndex)].ListMission;
    if (static_cast<std::size_t>(missionIndex) >= missions.size()) return {};
    return missions[static_cast<std::size_t>(missionIndex)].SceneName;
}

// Draws from the same table as GetRandomFarmMission but gates on the row's level requirement
// instead of its chapter.
ConfigManager::Row<FarmMissionConfig> ConfigManager::GetRandomFarmMissionByLevel(
    int level, const std::vector<std::string>& ignore_list) const {
    return WeightedPick(m_FarmMissionCfgList, ignore_list,
                        [level](const FarmMissionConfig& r) { return r.LevelRequire <= level; });
}

ConfigManager::Row<FarmMissionConfig> ConfigManager::GetRandomFarmMission(
    int chapterIndex, const std::vector<std::string>& ignore_list) const {
    // Refused here because the gate alone would still let through a row whose Chapter is negative.
    if (chapterIndex < 0) return nullptr;
    return WeightedPick(m_FarmMissionCfgList, ignore_list,
                        [chapterIndex](const FarmMissionConfig& r) { return r.Chapter <= chapterIndex; });
}

// Follows the same rules as the chapter-based farm pick, applied to the challenge table with its
// own weights.
ConfigManager::Row<ChallengeMissionConfig> ConfigManager::GetRandomChallengeMission(
    int chapterIndex, const std::vector<std::string>& ignore_list) const {
    if (chapterIndex < 0) return nullptr;
    return WeightedPick(m_ChallengeMissionCfgList, ignore_list,
                        [chapterIndex](const ChallengeMissionConfig& r) { return r.Chapter <= chapterIndex; });
}

// For a table that came from a reader, this position is the same number that SetIdx gave the row.
std::string ConfigManager::GetFarmSceneNameFromIndex(int missionIndex) const {
    if (missionIndex < 0 || !m_FarmMissionCfgList) return {};
    if (static_cast<std::size_t>(missionIndex) >= m_FarmMissionCfgList->size()) return {};
    return (*m_FarmMissionCfgList)[static_cast<std::size_t>(missionIndex)].SceneName;
}

std::vector<ConfigManager::Row<ChapterMissionConfig>> ConfigManager::GetListPVPableMission(
    int lastChapter, int lastMission, const std::vector<std::string>& ignore_list) const {
    std::vector<Row<ChapterMissionConfig>> out;
    if (lastChapter < 0 || !m_ChapterCfgList) return out;
    const auto& chapters = *m_ChapterCfgList;
    // The size test comes first, so a lastChapter beyond the table simply ends the loop at the
    // last chapter.
    for (std::size_t c = 0; c < chapters.size() && c <= static_cast<std::size_t>(lastChapter); ++c) {
        const auto& missions = chapters[c].ListMission;
        std::size_t end = missions.size();
        // Only the last chapter is cut short. With lastChapter 1 and lastMission 2 the candidates
        // are all of chapter 0 and missions 0 and 1 of chapter 1. A negative lastMission counts as
        // 0 and takes nothing from that chapter.
        if (c == static_cast<std::size_t>(lastChapter))
            end = std::min(end, static_cast<std::size_t>(std::max(lastMission, 0)));
        for (std::size_t m = 0; m < end; ++m) {
            const auto& mission = missions[m];
            // Each row added shares ownership of the chapter table, so keeping even one of them
            // keeps the whole table in memory after a new reading.
            if (mission.PVPable && !Ignored(ignore_list, mission))
                out.emplace_back(m_ChapterCfgList, &mission);
        }
    }
    return out;
}

}  // namespace game
