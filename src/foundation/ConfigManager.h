#pragma once
// The one holder of the game's configuration tables. It parses the ten configuration texts (the
// built-in ones under "Config/", later the downloaded bundle's), keeps one record or list per text,
// and answers the lookups that several screens share.
//
//   auto& cfg = ConfigManager::instance();              // one per World
//   ConfigManager::ReadBuiltInConfigs();                 // the built-in texts, in the usual order
//   if (const auto& other = cfg.OtherCfg()) other->MaxTheLuc ...
//   auto mission = cfg.GetMissionConfigFromSceneName("C1L1");   // null when no mission uses it
//
// Tables are shared, immutable objects: a reading stores new objects and never changes the old ones,
// so a caller that keeps a table (or a row handed out by a lookup) keeps a valid, unchanged object.
// Before the first reading every table is absent (null) and IsReaded is false; lookups on absent or
// empty tables give their empty result (0, null, the empty text, an empty list).
//
// Reading is all or nothing: ReadAllConfig parses all ten texts first and replaces the tables only
// when every one of them parsed; otherwise every table and IsReaded stay as they were, and the result
// names the text that failed (a log line says the same). Nothing is thrown.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/World.h"
#include "foundation/BattleSimulationConfig.h"
#include "foundation/CampaignConfig.h"
#include "foundation/GunConfig.h"
#include "foundation/OtherConfig.h"
#include "foundation/UnlockSystemConfig.h"

namespace game {

// The outcome of a reading: ok, or the failing text's name and the reason ("Gun: ...").
struct ConfigReadResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
    static ConfigReadResult Success() { return {}; }
    static ConfigReadResult Failure(std::string why) { return {false, std::move(why)}; }
};

class ConfigManager : public engine::EngineSystem {
public:
    template <class T>
    using Table = std::shared_ptr<const T>;
    // A row handed out by a lookup; it keeps its table alive.
    template <class T>
    using Row = std::shared_ptr<const T>;

    using ChapterList = std::vector<ChapterConfig>;
    using FarmMissionList = std::vector<FarmMissionConfig>;
    using ChallengeMissionList = std::vector<ChallengeMissionConfig>;
    using WeeklyEventList = std::vector<WeeklyEventConfig>;
    using RewardInfoList = std::vector<RewardInfoConfig>;

    ConfigManager() = default;
    explicit ConfigManager(engine::World&) {}

    // The manager of the current World (created on first use, with every table absent). Without a
    // current World, one process-wide manager (and a warning, once).
    static ConfigManager& instance();

    // ---- tables (null while absent)
    const Table<OtherConfig>& OtherCfg() const { return m_OtherCfg; }
    const Table<GunConfigTable>& DicGunConfig() const { return m_DicGunConfig; }
    const Table<ChapterList>& ChapterCfgList() const { return m_ChapterCfgList; }
    const Table<UnlockSystemConfig>& UnlockSystemCfg() const { return m_UnlockSystemCfg; }
    const Table<FarmMissionList>& FarmMissionCfgList() const { return m_FarmMissionCfgList; }
    const Table<ChallengeMissionList>& ChallengeMissionCfgList() const { return m_ChallengeMissionCfgList; }
    const Table<WeeklyEventList>& WeeklyEventCfgList() const { return m_WeeklyEventCfgList; }
    const Table<RewardInfoList>& RewardInfoCfgList() const { return m_RewardInfoCfgList; }
    const Table<AchievementTargets>& AchievementCfg() const { return m_AchievementCfg; }
    void SetChapterCfgList(Table<ChapterList> t) { m_ChapterCfgList = std::move(t); }
    void SetFarmMissionCfgList(Table<FarmMissionList> t) { m_FarmMissionCfgList = std::move(t); }
    void SetChallengeMissionCfgList(Table<ChallengeMissionList> t) { m_ChallengeMissionCfgList = std::move(t); }
    void SetWeeklyEventCfgList(Table<WeeklyEventList> t) { m_WeeklyEventCfgList = std::move(t); }
    void SetRewardInfoCfgList(Table<RewardInfoList> t) { m_RewardInfoCfgList = std::move(t); }

    Table<BattleSimulationConfig> BsnCfg;  // the base-attack tables
    bool IsReaded = false;                 // a full ReadAllConfig has completed

    // ---- reading
    // Parses the ten texts (in the order Other, Gun, Chapter, UnlockSystem, FarmMission,
    // WiningChallenge, WeeklyEvent, Achievement, BattleSimulationNetwork, PVPRewardInfor, with each
    // table's step after parsing), then replaces every table and sets IsReaded, or, when any text
    // fails, keeps everything as it was and reports the first failure.
    ConfigReadResult ReadAllConfig(std::string_view otherCfgTxt, std::string_view gunCfgTxt,
                                   std::string_view chapterCfgTxt, std::string_view unlockSystemCfgTxt,
                                   std::string_view farmMissionCfgTxt, std::string_view WeeklyEventCfgTxt,
                                   std::string_view achievementCfgTxt, std::string_view PVPRewardInfoText,
                                   std::string_view challengeMissionCfgTxt, std::string_view bsnCfgTxt);

    // One reader per text: parses it and, when it parsed, replaces that table (otherwise the table
    // stays and the result says why).
    ConfigReadResult ReadOtherConfig(std::string_view otherCfgTxt);
    ConfigReadResult ReadGunConfig(std::string_view gunTxt);            // Name of each row from its key
    ConfigReadResult ReadChapterConfig(std::string_view chapterCfgTxt);  // SetIdx(chapter, mission)
    ConfigReadResult ReadUnlockSystemConfig(std::string_view txt);      // Init() of the trees
    ConfigReadResult ReadFarmMissionConfig(std::string_view cfgTxt);    // SetIdx(row)
    ConfigReadResult ReadChallengeMissionConfig(std::string_view cfgTxt);  // SetIdx(row)
    ConfigReadResult ReadWeeklyEventConfig(std::string_view cfgTxt);
    ConfigReadResult ReadAchievementConfig(std::string_view achievementCfgTxt);
    ConfigReadResult ReadBattleSimulationConfig(std::string_view cfgTxt);
    ConfigReadResult ReadRewardInfoText(std::string_view cftTxt);

    // The built-in tables: loads the text assets "Config/Other", "Config/Chapter",
    // "Config/UnlockSystem", "Config/FarmMission", "Config/WeeklyEvent", "Config/Achievement",
    // "Config/WiningChallenge", "Config/BattleSimulationNetwork", "Config/PVPRewardInfor" and
    // "Config/Gun" (in this order), hands them to instance().ReadAllConfig and releases them. A
    // missing asset fails before any table is touched. (The game calls this GameManager.ReadAllConfigs;
    // the mission manager's class forwards to it.)
    static ConfigReadResult ReadBuiltInConfigs();

    // ---- lookups
    // Experience still needed from level curLevel with curExp points to level nextLevel: the sum of
    // MaxExp[curLevel … nextLevel - 1] minus curExp; 0 when curLevel >= nextLevel. Levels outside
    // MaxExp add nothing.
    static int GetExpNeedToLevelUp(int curLevel, int curExp, int nextLevel);
    // Gems for an amount of experience (gold): amount ÷ GemToExp (GemToGold) in single precision,
    // rounded up; 0 for an amount of 0 or less, and 0 with a log line when the rate is 0 or less.
    static int GetGemNeedForExp(int exp);
    static int GetGemNeedForGold(int Gold);

    // The highest chapter position whose levelRequireUnlock is at most `level`; 0 when none.
    int GetChapterOpenByLevel(int level) const;
    // The first mission (chapters in order) whose SceneName is exactly `scene_name`; null when none.
    Row<ChapterMissionConfig> GetMissionConfigFromSceneName(std::string_view scene_name) const;
    // "C{chapter + 1}L{mission + 1}" of that mission ("C1L1" for the first); empty when none.
    std::string GetStoryMissionCodeName(std::string_view sceneName) const;
    // The scene of that mission; empty for indices outside the table.
    std::string GetSceneNameFromIndex(int chapterIndex, int missionIndex) const;
    // Weighted random picks by HeSoRandom among the rows whose gate is met (LevelRequire <= level, or
    // Chapter <= chapterIndex) and whose scene is not ignored; the first candidate when every weight
    // is 0; null when there is no candidate (or chapterIndex < 0). Negative weights count as 0.
    Row<FarmMissionConfig> GetRandomFarmMissionByLevel(int level, const std::vector<std::string>& ignore_list) const;
    Row<FarmMissionConfig> GetRandomFarmMission(int chapterIndex, const std::vector<std::string>& ignore_list) const;
    Row<ChallengeMissionConfig> GetRandomChallengeMission(int chapterIndex,
                                                          const std::vector<std::string>& ignore_list) const;
    // The scene of the farm row at that position; empty outside the table.
    std::string GetFarmSceneNameFromIndex(int missionIndex) const;
    // The PVPable missions before mission lastMission of chapter lastChapter (campaign order), whose
    // scene is not ignored. A lastChapter past the table takes every chapter whole; below 0, none.
    std::vector<Row<ChapterMissionConfig>> GetListPVPableMission(int lastChapter, int lastMission,
                                                                 const std::vector<std::string>& ignore_list) const;

private:
    Table<OtherConfig> m_OtherCfg;
    Table<GunConfigTable> m_DicGunConfig;
    Table<ChapterList> m_ChapterCfgList;
    Table<UnlockSystemConfig> m_UnlockSystemCfg;
    Table<FarmMissionList> m_FarmMissionCfgList;
    Table<ChallengeMissionList> m_ChallengeMissionCfgList;
    Table<WeeklyEventList> m_WeeklyEventCfgList;
    Table<RewardInfoList> m_RewardInfoCfgList;
    Table<AchievementTargets> m_AchievementCfg;
};

}  // namespace game
