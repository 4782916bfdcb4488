#pragma once
// The global tunables: the record of the "Other" table. One object holds the economy (energy, gem
// prices, the experience curve, exchange rates), the side modes' rewards and gates, the
// player-versus-player rules, the boss fights, daily and endless rewards, the ad pacing, the client's
// settings limits and languages, the default touch-control layout, the built-in login and bundle
// settings, and (from CombatConfig) the combat tuning. Every member is 0, false or empty on
// construction, except GemToExp (10); nothing writes a member after parsing.
//
// Lists and nested records whose key is missing read as empty / default, so a reader never meets an
// absent list; the few nested records whose absence matters (the device fonts of a language) are
// optional.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CombatConfig.h"
#include "foundation/GameEnums.h"
#include "foundation/HTTPPhanThuong.h"
#include "platform/JsonRecord.h"

namespace game {

// A gold pack of the gold shop.
struct GoldBundle {
    int Gem = 0;   // gem price
    int Gold = 0;  // gold received
    TAVIK_RECORD(GoldBundle, Gem, Gold)
};

// Battle points of one scoring event kind. The kind comes as "Type" (its number) or as the
// write-only "TypeStr" (its member name in any case); "TypeStr" is read after "Type" when both
// are given, and is never written.
struct BattlePointCfg {
    BattlePointType Type = BattlePointType::GIET_LINH;
    int Point = 0;

    // Stores the kind named by `text` (any case) into Type; a text that names no kind keeps Type
    // and logs "BattlePointCfg : Error parse TypeStr : <text> <reason>".
    void SetTypeStr(std::string_view text);

    static void JsonWriteMembers(const BattlePointCfg& v, platform::Json& j);
    static bool JsonReadMember(BattlePointCfg& v, const std::string& key, const platform::Json& value);
};

// A boss kind's fight settings and reward ranks.
struct BossConfig {
    struct Rank {
        int PercentTop = 0;  // the rank covers the players within this top percentage; 100: everyone
        int MinDamage = 0;   // the damage that must be exceeded
        HTTPPhanThuong PhanThuong;
        TAVIK_RECORD(Rank, PercentTop, MinDamage, PhanThuong)
    };

    BossType Loai = BossType::Boss1;
    int SoLanHoiSinh = 0;  // revives allowed in one fight
    int TheLuc = 10;       // energy cost of a fight
    int HourGetTop = 24;
    int ChapterIdxReq = 0;  // the story mission that must be clear before the daily boss opens
    int MissionIdxReq = 0;
    std::string SceneName;
    std::vector<Rank> ListRanks;

    // The best rank that a fight earned given the player's standing (percentage, smaller is better)
    // and the damage dealt; null when no rank was earned. A pointer into ListRanks.
    const Rank* GetHighestRankAchieve(double percentTop, int damage) const;

    TAVIK_RECORD(BossConfig, Loai, SoLanHoiSinh, TheLuc, HourGetTop, ChapterIdxReq, MissionIdxReq, SceneName,
                 ListRanks)
};

// The default position and scale of one movable touch control for one device preset ("Default",
// "iPad"). The control comes as "Type" or as the write-only "TypeStr" (as BattlePointCfg).
struct CustomUICfg {
    std::string Name;
    CustomUIType Type = CustomUIType::LOCK;
    float X = 0;
    float Y = 0;
    float S = 0;

    // As BattlePointCfg::SetTypeStr, logging "CustomUICfg : Error parse TypeStr : ...".
    void SetTypeStr(std::string_view text);

    static void JsonWriteMembers(const CustomUICfg& v, platform::Json& j);
    static bool JsonReadMember(CustomUICfg& v, const std::string& key, const platform::Json& value);
};

// Limits of the settings sliders.
struct VideoQualityCfg {
    int MaxHeight = 0;             // screen height in pixels above which the resolution is scaled down
    int MinResolutionPercent = 0;  // lowest value of the resolution slider
    int MaxFrameLimit = 0;
    int MinFrameLimit = 0;
    float MinSensitivity = 0;
    float MaxSensitivity = 0;
    float iPadSensitivityExtra = 0;
    TAVIK_RECORD(VideoQualityCfg, MaxHeight, MinResolutionPercent, MaxFrameLimit, MinFrameLimit, MinSensitivity,
                 MaxSensitivity, iPadSensitivityExtra)
};

// A font installed on the device, for the labels of one size.
struct SysFontCfg {
    std::string Name;
    int Size = 0;
    bool IsBold = true;
    float FontScale = 1;
    int MinSpacingX = -1;  // -1 keeps the label's own spacing
    int MinSpacingY = -1;
    TAVIK_RECORD(SysFontCfg, Name, Size, IsBold, FontScale, MinSpacingX, MinSpacingY)
};

// One language of the menu.
struct LanguageCfg {
    std::string LanguageName;  // as the platform names system languages ("English")
    std::string Prefix;        // prefix of its localization texts ("en-")
    bool UseSysFont = false;
    std::optional<SysFontCfg> iOSSmallFont;
    std::optional<SysFontCfg> iOSBigFont;
    std::optional<SysFontCfg> androidSmallFont;
    std::optional<SysFontCfg> androidBigFont;
    TAVIK_RECORD(LanguageCfg, LanguageName, Prefix, UseSysFont, iOSSmallFont, iOSBigFont, androidSmallFont,
                 androidBigFont)
};

// The built-in login and bundle settings (the login reply carries the same record).
struct LoginConfig {
    int version = 0;
    std::string androidUrl;
    std::string appstoreUrl;
    std::string cfgAndroidUrl;
    std::uint32_t cfgAndroidCRC = 0;
    std::string cfgIOSUrl;
    std::uint32_t cfgIOSCRC = 0;
    int cfgVer = 0;
    TAVIK_RECORD(LoginConfig, version, androidUrl, appstoreUrl, cfgAndroidUrl, cfgAndroidCRC, cfgIOSUrl, cfgIOSCRC,
                 cfgVer)
};

// Energy, gems, experience, revives, result multipliers and player versus player.
struct OtherEconomyTunables : CombatConfig {
    // Energy ("TheLuc").
    int MaxTheLuc = 0;
    int SoPhutHoiTheLuc = 0;  // minutes per regained point
    int StoryMissionTheLuc = 0;
    int FarmMissionTheLuc = 0;
    int WeeklyEventTheLuc = 0;
    int PVPTheLuc = 0;
    int ChallengeTheLuc = 0;
    int EndlessTheLuc = 0;
    int BSNTheLuc = 0;
    int RestartStoryMissionTheLuc = 0;
    int RestartFarmMissionTheLuc = 0;
    int RestartWeeklyEventTheLuc = 0;
    int MotTheLucGem = 0;  // gem price of one energy point
    int WatchVideoEnergy = 0;

    // Gems, gold and experience.
    int GemToExp = 10;  // experience per gem
    int GemToGold = 0;  // gold per gem
    std::vector<int> MaxExp;  // MaxExp[L]: experience that level L needs to reach level L + 1
    int GemThuongLenLevel = 0;
    std::vector<BattlePointCfg> BattlePoint;
    int MaxBattlePointReward = 0;
    int ResetAllUnlockTreeGem = 0;
    int OpenUnlockChapter = 0;
    int LuotGetGemFromAd = 0;
    int WatchVideoGem = 0;

    // Revives and result multipliers.
    int StoryMissionHoiSinhGem = 0;
    int FarmMissionHoiSinhGem = 0;
    int WeeklyEventHoiSinhGem = 0;
    int PVPHoiSinhGem = 0;
    int BSNHoiSinhGem = 0;
    int NhanKetQuaHeso = 0;
    int StoryMissionNhanKetQuaGem = 0;
    int FarmMissionNhanKetQuaGem = 0;
    int PVPNhanKetQuaGem = 0;
    int BSNNhanKetQuaGem = 0;

    // Player versus player.
    std::vector<int> PvPRankUpPoint;  // indexed by PVPRankEnum
    int PvPWinPoint = 0;
    int PVPLosePoint = 0;
    int PVPWinBP = 0;
    int PVPChapterOpenRequite = 0;
    int PVPMissionOpenRequite = 0;
    int LosePvPMode = 0;
    int MinPvPLoseLength = 0;
    int MaxPvpLoseLength = 0;

    TAVIK_RECORD_DERIVED(OtherEconomyTunables, CombatConfig, MaxTheLuc, SoPhutHoiTheLuc, StoryMissionTheLuc,
                         FarmMissionTheLuc, WeeklyEventTheLuc, PVPTheLuc, ChallengeTheLuc, EndlessTheLuc,
                         BSNTheLuc, RestartStoryMissionTheLuc, RestartFarmMissionTheLuc,
                         RestartWeeklyEventTheLuc, MotTheLucGem, WatchVideoEnergy, GemToExp, GemToGold, MaxExp,
                         GemThuongLenLevel, BattlePoint, MaxBattlePointReward, ResetAllUnlockTreeGem,
                         OpenUnlockChapter, LuotGetGemFromAd, WatchVideoGem, StoryMissionHoiSinhGem,
                         FarmMissionHoiSinhGem, WeeklyEventHoiSinhGem, PVPHoiSinhGem, BSNHoiSinhGem,
                         NhanKetQuaHeso, StoryMissionNhanKetQuaGem, FarmMissionNhanKetQuaGem, PVPNhanKetQuaGem,
                         BSNNhanKetQuaGem, PvPRankUpPoint, PvPWinPoint, PVPLosePoint, PVPWinBP,
                         PVPChapterOpenRequite, PVPMissionOpenRequite, LosePvPMode, MinPvPLoseLength,
                         MaxPvpLoseLength)
};

// The record of the "Other" table.
struct OtherConfig : OtherEconomyTunables {
    using GoldBundle = game::GoldBundle;

    std::vector<GoldBundle> BundleList;  // the gold shop's packs, in shop order
    std::vector<BossConfig> Bosses;

    // Challenge streak: n wins pay floor(ChallengeRewardRate × ChallengeBaseReward × n × (n + 3) / 2).
    int ChallengeBaseReward = 0;
    float ChallengeRewardRate = 0;

    // Daily rewards, one entry per tier (tier chosen by the rank points).
    std::vector<int> DailyRewardsUpPoint;
    std::vector<int> DailyRewardsExp;
    std::vector<int> DailyRewardsEnergy;
    std::vector<int> DailyRewardsGold;
    std::vector<int> DailyRewardsGem;

    // Endless mode: parallel lists, one entry per kill band.
    std::vector<int> EndlessKillLevel;
    std::vector<int> EndlessRewardBP;
    std::vector<int> EndlessRewardKC;
    std::string EndlessSceneName;

    // Interstitial ad pacing.
    float AndroidInitialVideoAdsFactor = 0;
    float AndroidVideoAdsFactorPerWin = 0;
    float AndroidVideoAdsFactorPerLose = 0;
    int AndroidVideoAdsMinLevel = 0;
    float IOSInitialVideoAdsFactor = 0;
    float IOSVideoAdsFactorPerWin = 0;
    float IOSVideoAdsFactorPerLose = 0;
    int IOSVideoAdsMinLevel = 0;
    int isOnUnityAds = 0;

    // Missions in which the base-attack gun is not used: story code names ("C1L3") and farm or
    // challenge scene names in capitals.
    std::vector<std::string> StoryMissionProtectWeapon;
    std::vector<std::string> FarmMissionProtectWeapon;

    // Service and client settings.
    int NetworkTimeout = 0;  // seconds
    LoginConfig LoginCfg;
    std::string ReportBugEmail;
    std::vector<std::string> HighGraphicGPU;  // chip names in lower case
    VideoQualityCfg VideoQuality;
    std::vector<LanguageCfg> ListLanguage;  // in menu order
    bool OnlyShow2Languages = false;
    std::vector<CustomUICfg> CustomUI;
    bool ShowSwipeTutorial = false;

    TAVIK_RECORD_DERIVED(OtherConfig, OtherEconomyTunables, BundleList, Bosses, ChallengeBaseReward,
                         ChallengeRewardRate, DailyRewardsUpPoint, DailyRewardsExp, DailyRewardsEnergy,
                         DailyRewardsGold, DailyRewardsGem, EndlessKillLevel, EndlessRewardBP, EndlessRewardKC,
                         EndlessSceneName, AndroidInitialVideoAdsFactor, AndroidVideoAdsFactorPerWin,
                         AndroidVideoAdsFactorPerLose, AndroidVideoAdsMinLevel, IOSInitialVideoAdsFactor,
                         IOSVideoAdsFactorPerWin, IOSVideoAdsFactorPerLose, IOSVideoAdsMinLevel, isOnUnityAds,
                         StoryMissionProtectWeapon, FarmMissionProtectWeapon, NetworkTimeout, LoginCfg,
                         ReportBugEmail, HighGraphicGPU, VideoQuality, ListLanguage, OnlyShow2Languages,
                         CustomUI, ShowSwipeTutorial)

    // ---- lookups (null when the table has no such entry)
    const BattlePointCfg* GetBattlePointCfg(BattlePointType type) const;  // the first row of that kind
    const BossConfig* GetBossConfig(BossType loai) const;                 // the first entry of that kind
    // The first preset record with this Name and Type.
    const CustomUICfg* GetCustomUICfg(std::string_view presetName, CustomUIType type) const;
    // The first language with this LanguageName.
    const LanguageCfg* GetLanguageCfg(std::string_view languageName) const;
    // Whether the base-attack gun stays unused in a story mission (by its code name, exact) or in a
    // farm or challenge mission (by its scene name, turned to capitals before the lookup).
    bool IsStoryMissionProtectWeapon(std::string_view codeName) const;
    bool IsFarmMissionProtectWeapon(std::string_view sceneName) const;
};

}  // namespace game
