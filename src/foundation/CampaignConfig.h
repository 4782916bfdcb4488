#pragma once
// Rows of the campaign and side-mode tables: the chapters with their missions ("Chapter"), the farm
// missions ("FarmMission"), the challenge missions ("WiningChallenge"), the weekly events
// ("WeeklyEvent"), the display of the player-versus-player reward weapons ("PVPRewardInfor") and
// the achievement targets ("Achievement"). The profile refers to rows by their positions, which the
// table readers hand to each row (SetIdx) after parsing.
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "foundation/GameEnums.h"
#include "platform/JsonRecord.h"

namespace game {

// One story mission.
class ChapterMissionConfig {
public:
    std::string IconImg;    // picture under "GUI/Texture/MissionIcon/"
    std::string AvatarImg;
    std::string SceneName;  // the mission's scene; scenes map back to missions by it
    std::string MusicLow;   // clips under "Sounds/Music/"; a MusicHigh shorter than 3 characters:
    std::string MusicHigh;  // the mission plays MusicLow only
    float MusicVolume = 0.3f;
    int BP = 3000;          // battle points of the first win
    bool PVPable = false;   // a won run is recorded for player-versus-player matches

    void SetIdx(int chap, int miss) {
        m_ChapterIdx = chap;
        m_MissionIdx = miss;
    }
    int GetChapterIdx() const { return m_ChapterIdx; }
    int GetMissionIdx() const { return m_MissionIdx; }

    TAVIK_RECORD(ChapterMissionConfig, IconImg, AvatarImg, SceneName, MusicLow, MusicHigh, MusicVolume, BP, PVPable)

private:
    int m_ChapterIdx = 0;
    int m_MissionIdx = 0;
};

// One campaign chapter; its position in the list is the chapter index (from 0).
struct ChapterConfig {
    std::string BackgroundImg;
    int levelRequireUnlock = 0;  // the player level from which the chapter can be unlocked
    std::vector<ChapterMissionConfig> ListMission;  // in play order
    TAVIK_RECORD(ChapterConfig, BackgroundImg, levelRequireUnlock, ListMission)
};

// One farm mission; its position is the row index and its bit in the profile's FarmStatus.
class FarmMissionConfig {
public:
    std::string SceneName;
    std::string MusicLow;
    std::string MusicHigh;
    float MusicVolume = 0.3f;
    int Chapter = 0;         // the lowest chapter index at which the row is in play
    int HeSoRandom = 100;    // weight in weighted random picks
    int BP = 0;              // battle points of a win
    int LevelRequire = 0;    // the player level from which the row is available

    void SetIdx(int _i) { Idx = _i; }
    int GetIdx() const { return Idx; }

    TAVIK_RECORD(FarmMissionConfig, SceneName, MusicLow, MusicHigh, MusicVolume, Chapter, HeSoRandom, BP,
                 LevelRequire)

private:
    int Idx = 0;
};

// One challenge mission: the same members, defaults and meanings as a farm mission.
class ChallengeMissionConfig {
public:
    std::string SceneName;
    std::string MusicLow;
    std::string MusicHigh;
    float MusicVolume = 0.3f;
    int Chapter = 0;
    int HeSoRandom = 100;
    int BP = 0;
    int LevelRequire = 0;

    void SetIdx(int _i) { Idx = _i; }
    int GetIdx() const { return Idx; }

    TAVIK_RECORD(ChallengeMissionConfig, SceneName, MusicLow, MusicHigh, MusicVolume, Chapter, HeSoRandom, BP,
                 LevelRequire)

private:
    int Idx = 0;
};

// One weekly event; its position is the week number.
struct WeeklyEventConfig {
    WEEKLY_EVENT EventType = WEEKLY_EVENT::GRENADE_ONLY;
    int RequireChapter = 0;
    std::vector<std::string> ListSceneName;  // mission i is clear when bit i of WeeklyEventStatus is set
    int BPPerWin = 0;
    int GemPerWin = 0;
    TAVIK_RECORD(WeeklyEventConfig, EventType, RequireChapter, ListSceneName, BPPerWin, GemPerWin)
};

// A 3D vector as tables write it: {"x": .., "y": .., "z": ..}.
struct ConfigVector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    engine::Vector3 ToVector3() const { return {x, y, z}; }
    TAVIK_RECORD(ConfigVector3, x, y, z)
};

// How one reward weapon is shown on the player-versus-player information popup.
struct RewardInfoConfig {
    std::string CodeName;  // the WeaponName member name; title key "Golden_" + CodeName
    float LocalScale = 0;
    ConfigVector3 LocalPos;
    TAVIK_RECORD(RewardInfoConfig, CodeName, LocalScale, LocalPos)
};

// Achievement targets: AchievementCode member name -> the amount that completes it.
using AchievementTargets = std::map<std::string, int, std::less<>>;

// The percentage a progress-style achievement reports: 100 × amount ÷ target, rounded down, capped at
// 100; 0 for a target of 0 or less (with a log line) or an amount of 0 or less.
int AchievementPercent(long long amount, int target);

}  // namespace game
