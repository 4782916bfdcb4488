#pragma once
// The player's profile as the game server keeps it (GamerInfo), the progress record of one
// campaign chapter (ChapterInfo) and a small session record (GameSessionData). The server sends
// them inside the user data of its replies and replaces the whole profile each time; the records
// answer the questions the menus and the mission ask: unlocks, currencies, level, the farm cycle,
// the weekly event and the day's note.
//
// Lookups into the tables (chapters, farm rows, weekly events, the experience curve) go through
// ConfigManager::instance() of the current World; absent tables give the empty answer.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/GameEnums.h"
#include "foundation/HTTPPhanThuong.h"
#include "platform/DateTime.h"
#include "platform/JsonRecord.h"
#include "platform/TimeSpan.h"

namespace game {

struct WeeklyEventConfig;

class GamerInfo {
public:
    int GID = 0;  // 0: no account (offline test profile)
    std::string DeviceID;
    std::string FacebookID;
    std::string GoogleID;
    std::string AppleID;
    platform::DateTime RegisterTime;  // server time; the weekly events count from it
    platform::DateTime LastLoginTime;
    int Gem = 0;
    int GemDaNap = 0;  // while above 0, no interstitial ads
    int TheLuc = 0;    // energy
    std::string DisplayName;
    std::string GhiChuTrongNgay;  // the day's note (see the note operations below)
    int FarmIndex = 0;            // completed farm cycles
    std::int64_t FarmStatus = 0;  // bit i: farm row i cleared in the current cycle
    int BSNRankPoint = 0;
    int BsnEquippedGun = 0;  // the WeaponName equipped for base attacks
    int BsnSoLanBiCuop = 0;
    int Gold = 0;
    int DailyOpenedChest = 0;
    int DailyLostCount = 0;
    int BaseMapID = 0;
    platform::DateTime LastTimeBiCuop;
    int SoLanHoiSinhTrongMotMission = 0;  // revives used in the current mission
    std::string GameToken;
    platform::DateTime LastTimeGetTheLuc;
    std::string RemainTime1TheLuc;  // time to the next energy point, as the server states it
    int LoginConsecutively = 0;
    int BattlePoint = 0;  // the currency of the unlock trees
    std::int64_t GunBasicUnlock = 0;
    std::int64_t GunAdvanceUnlock = 0;
    std::int64_t CharacterUnlock = 0;
    int AK47Skin = 0, GlockSkin = 0, BizonSkin = 0, KS23Skin = 0, MakarovSkin = 0, AK12Skin = 0, VityazSkin = 0,
        SaigaSkin = 0, RPG32Skin = 0, P228Skin = 0, M4A1Skin = 0, UMP45Skin = 0, MossbergSkin = 0;
    int Exp = 0;    // experience within the current level
    int Level = 0;  // from 0
    PVPRankEnum PVPRank = PVPRankEnum::DONG;
    int PVPRankPoint = 0;
    int WeeklyEventIdx = 0;     // the week WeeklyEventStatus belongs to
    int WeeklyEventStatus = 0;  // bit i: mission i of that week's event cleared
    platform::DateTime UnlimitedTheLucTime;

    TAVIK_RECORD(GamerInfo, GID, DeviceID, FacebookID, GoogleID, AppleID, RegisterTime, LastLoginTime, Gem, GemDaNap,
                 TheLuc, DisplayName, GhiChuTrongNgay, FarmIndex, FarmStatus, BSNRankPoint, BsnEquippedGun,
                 BsnSoLanBiCuop, Gold, DailyOpenedChest, DailyLostCount, BaseMapID, LastTimeBiCuop,
                 SoLanHoiSinhTrongMotMission, GameToken, LastTimeGetTheLuc, RemainTime1TheLuc, LoginConsecutively,
                 BattlePoint, GunBasicUnlock, GunAdvanceUnlock, CharacterUnlock, AK47Skin, GlockSkin, BizonSkin,
                 KS23Skin, MakarovSkin, AK12Skin, VityazSkin, SaigaSkin, RPG32Skin, P228Skin, M4A1Skin, UMP45Skin,
                 MossbergSkin, Exp, Level, PVPRank, PVPRankPoint, WeeklyEventIdx, WeeklyEventStatus,
                 UnlimitedTheLucTime)

    // ---- unlock masks (bit e of the tree's mask)
    bool CheckGunBasicUnlock(GunBasicUnlockEnum e) const;
    bool CheckGunAdvanceUnlock(GunAdvanceUnlockEnum e) const;
    bool CheckCharacterUnlock(CharacterUnlockEnum e) const;
    void RaiseGunBasicUnlock(GunBasicUnlockEnum e);
    void RaiseGunAdvanceUnlock(GunAdvanceUnlockEnum e);
    void RaiseCharacterUnlock(CharacterUnlockEnum e);
    // Every member of the enum owned (GUN_ADVANCE_START included for the advanced tree).
    bool CheckUnlockAllGunBasic() const;
    bool CheckUnlockAllGunAdvance() const;
    bool CheckUnlockAllCharacter() const;
    // Nothing bought yet: basic 0, advanced exactly 1 (GUN_ADVANCE_START only), character 0.
    bool DoesntUnlockAnySkill() const;

    // ---- farm cycle
    bool CheckFarmStatus(int farm_mission_index) const;
    // Sets the row's bit; when every row in play at chapterIdx is then clear, a new cycle starts.
    void RaiseFarmStatus(int index, int chapterIdx);
    // The farm rows with Chapter <= level all cleared (false when there is none).
    bool CheckClearAllFarmMission(int level) const;
    void RaiseFarmLevel();

    // ---- currencies and level
    void SetGold(int amount) { Gold = amount; }
    // Credits gems, then battle points; the level from before the call.
    int NhanThuong(const HTTPPhanThuong& pt);
    // Credits battle points and, below the top level of the experience curve, experience with the
    // level-ups it pays; the level from before the call.
    int GetBattlePoint(int addBP);
    // The experience still needed and the gems paid for reaching nextLevel.
    HTTPPhanThuong GetLevelUpTo(int nextLevel) const;

    // ---- weekly events (server times)
    int GetCurrentWeeklyEventIdx(platform::DateTime CurrentServerTime) const;
    // The "WeeklyEvent" row of the current week; null before the first week or past the table.
    std::shared_ptr<const WeeklyEventConfig> GetCurrentWeeklyEventCfg(platform::DateTime CurrentServerTime) const;
    platform::TimeSpan GetTimeToNextWeeklyEvent(platform::DateTime CurrentServerTime) const;
    bool IsNeedWaitForNextWeeklyEvent(platform::DateTime CurrentServerTime) const;
    bool IsCurrentWeeklyEventClear() const;
    // When the first weekly event starts: RegisterTime + 2 days.
    platform::DateTime FirstWeeklyEventStart() const { return RegisterTime + FirstDeplayEvent; }

    // ---- the day's note: entries of a tag, an optional value and ";" in the order written.
    static constexpr std::string_view GemAdsCodeStr = "GemAds_";              // 2 digits
    static constexpr std::string_view BossHitCodeStr = "Boss_";               // 2 digits
    static constexpr std::string_view DailyRewardsCodeStr = "DailyRewards_";  // 2 digits
    static constexpr std::string_view ChallengeScene = "ChallengeMission_";   // decimal
    static constexpr std::string_view ChallengeDone = "ChallengePassed_";     // decimal
    static constexpr std::string_view ChallengeAntiCheat = "IsInChallengeMission";  // no value
    static constexpr std::string_view EndlessDone = "EndlessDone_";           // decimal
    static constexpr std::string_view EndlessDate = "EndlessDate_";           // day of the month
    static constexpr std::string_view RevengeCodeStr = "Revenge";             // no value

    int GetLuotGemFromAds() const;
    void UpdateGhiChuLuotGemAds(int luot);
    int GetLuotBoss() const;
    void UpdateGhiChuLuotBoss(int luot);
    bool IsGetDailyRewards() const;
    void UpdateGhiChuDailyRewards(int type);
    bool MissionFirstInit() const;
    int ChallengeMission() const;
    void UpdateGhiChuChallengeFromMission(int idx);
    int WinningStreak() const;
    void UpdateGhiChuChallengeFromPassed(int idx);
    void LostStreak();
    void UpdateGhiChuChallengeStartMission();
    bool ChallengeCheated() const;
    void DoneChallenge();
    void UpdateGhiChuEndlessDone(int idx, platform::DateTime date);
    bool isDoneEndless(platform::DateTime serverTime) const;
    int EndlessResult() const;
    std::string TempGhiChuEndless(platform::DateTime serverTime) const;
    bool IsHaveNotiRevenge() const;
    void UpdateGhiChuRevenge();
    void RemoveGhiChuRevenge();

private:
    void GetGem(int addGem);

    static std::string GetGhiChuStrFromGemAds(int luot);
    static std::string GetGhiChuStrFromLuotBoss(int luot);
    static std::string GetGhiChuStrFromDailyRewards(int type);
    static std::string GetGhiChuStrFromChallengeMission(int idx);
    static std::string GetGhiChuStrFromChallengePass(int idx);
    static std::string GetGhiChuStrFromChallengeAntiCheat();
    static std::string GetGhiChuStrFromEndlessDone(int idx);
    static std::string GetGhiChuStrFromEndlessDate(platform::DateTime date);
    static std::string GetGhiChuStrFromRevenge();
    // Replaces every occurrence of `oldEntry` by `newEntry`, or appends `newEntry` when absent.
    void ReplaceOrAppend(const std::string& oldEntry, const std::string& newEntry);

    platform::TimeSpan FirstDeplayEvent = platform::TimeSpan::FromTicks(2 * platform::TimeSpan::kTicksPerDay);
};

enum class ChapterStatusEnum : int { LOCK = 0, OPEN = 1, CLEAR = 2 };

// The player's progress in one campaign chapter.
struct ChapterInfo {
    int ID = 0;
    int ChapterIdx = 0;  // position in the "Chapter" table
    ChapterStatusEnum Status = ChapterStatusEnum::LOCK;
    int UnlockValue0 = 0, UnlockValue1 = 0, UnlockValue2 = 0, UnlockValue3 = 0, UnlockValue4 = 0, UnlockValue5 = 0;
    int MissionStatus = 0;  // bit m: mission m cleared

    TAVIK_RECORD(ChapterInfo, ID, ChapterIdx, Status, UnlockValue0, UnlockValue1, UnlockValue2, UnlockValue3,
                 UnlockValue4, UnlockValue5, MissionStatus)

    bool IsMissionClear(int idx) const;
    // CLEAR: true; LOCK: false; OPEN: every mission of the chapter's row cleared (false, with a
    // warning, when the table has no such chapter).
    bool IsChapterClear() const;
    bool IsChapterLock() const { return Status == ChapterStatusEnum::LOCK; }
    // The mission to play next: from the last mission down to 1, the first whose previous one is
    // cleared; 0 when none (or the table has no such chapter).
    int GetLatestMission() const;
};

// A session record; no feature creates one at present.
struct GameSessionData {
    std::string RandomToken;
    int ChapterIdx = 0;
    int MissionIdx = 0;
    std::string SceneName;
    MISSION_TYPE Type = MISSION_TYPE::FARM;
    platform::DateTime CreatedDate = platform::DateTime::Now();

    TAVIK_RECORD(GameSessionData, RandomToken, ChapterIdx, MissionIdx, SceneName, Type, CreatedDate)

    // Same token, chapter, mission and type (scene and date are not compared).
    bool IsSame(const GameSessionData& other) const;
};

}  // namespace game
