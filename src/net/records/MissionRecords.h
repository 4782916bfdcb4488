#pragma once
// Mission records: the challenge draw, starting, restarting and ending a mission of any mode, the
// revive, and the start of the boss fight (the boss-information and end-of-boss replies carry the
// boss fight record and live in BossRecords.h).
#include <optional>
#include <string>

#include "foundation/BattleSimulationConfig.h"
#include "foundation/GameEnums.h"
#include "foundation/MissionReplayData.h"
#include "net/records/HTTPBase.h"
#include "net/records/HTTPUserInfo.h"
#include "platform/JsonRecord.h"

namespace game {

// ---- requests

struct HTTPRandomMissionRequest : HTTPRequestBase {
    int ChapterIdx = 0;    // the user's latest cleared chapter
    bool Cheated = false;  // the profile's challenge flag

    TAVIK_RECORD_DERIVED(HTTPRandomMissionRequest, HTTPRequestBase, ChapterIdx, Cheated)
};

// Also the restart request (base members only) and the boss start ("Type" BOSS, "LoaiBoss").
struct HTTPStartMissionRequest : HTTPRequestBase {
    int ChapterIdx = 0;  // chapter (story) or the weekly event's index
    int MissionIdx = 0;  // mission in the chapter, farm mission or challenge mission
    MISSION_TYPE Type = MISSION_TYPE::STORY;
    BossType LoaiBoss = BossType::Boss1;
    std::optional<BSNMapInfo> MapDef;  // base attack: the defender's map

    TAVIK_RECORD_DERIVED(HTTPStartMissionRequest, HTTPRequestBase, ChapterIdx, MissionIdx, Type, LoaiBoss,
                         MapDef)
};

struct HTTPEndMissionRequest : HTTPRequestBase {
    std::string GameKey;  // the start reply's game key
    bool IsWin = false;
    int BP = 0;                 // battle points of the run (0 on a loss)
    bool IsUseMultiBP = false;  // gems paid to multiply the rewards
    int AddLoseBP = 0;          // battle points of earlier failed or restarted attempts
    int GEM = 0;                // endless: gem reward
    int EnemyKills = 0;         // endless: kills
    std::optional<MissionReplayBinaryString> Replay;
    float heSoGold = 0;    // base attack: the gold weight the attacker earned
    int DefenderGold = 0;  // base attack: the defender's gold at stake
    int DefenderID = 0;    // base attack: the defender's game id
    float Weight = 0;      // base attack: the total weight of the defender's map

    TAVIK_RECORD_DERIVED(HTTPEndMissionRequest, HTTPRequestBase, GameKey, IsWin, BP, IsUseMultiBP, AddLoseBP,
                         GEM, EnemyKills, Replay, heSoGold, DefenderGold, DefenderID, Weight)
    void JsonAfterWrite(platform::Json& j) const { NullWhenEmpty(j, "GameKey", GameKey); }
};

struct HTTPHoiSinhRequest : HTTPRequestBase {
    TAVIK_RECORD_EMPTY_DERIVED(HTTPHoiSinhRequest, HTTPRequestBase)
};

struct HTTPEndBossMissionRequest : HTTPRequestBase {
    std::string GameKey;  // the boss start reply's game key
    int TotalDamage = 0;  // damage dealt to the boss
    BossType LoaiBoss = BossType::Boss1;

    TAVIK_RECORD_DERIVED(HTTPEndBossMissionRequest, HTTPRequestBase, GameKey, TotalDamage, LoaiBoss)
    void JsonAfterWrite(platform::Json& j) const { NullWhenEmpty(j, "GameKey", GameKey); }
};

// ---- responses

struct HTTPRandomMissionResponse : HTTPResponseBase {
    std::string GameKey;
    std::string SceneName;
    int MisionIdx = 0;  // (spelled so)
    int ChapterIdx = 0;
    std::optional<MissionReplayBinaryString> Replay;
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPRandomMissionResponse, HTTPResponseBase, GameKey, SceneName, MisionIdx,
                         ChapterIdx, Replay, UpdateUserInfo)
    void JsonAfterWrite(platform::Json& j) const {
        NullWhenEmpty(j, "GameKey", GameKey);
        NullWhenEmpty(j, "SceneName", SceneName);
    }
};

// Also the restart and boss start replies.
struct HTTPStartMissionResponse : HTTPResponseBase {
    std::string GameKey;    // identifies this mission on the server; its end request echoes it
    std::string SceneName;  // the mission scene to load
    int ChapterIdx = 0;
    int MissionIdx = 0;
    MISSION_TYPE Type = MISSION_TYPE::STORY;
    BossType LoaiBoss = BossType::Boss1;
    std::optional<MissionReplayBinaryString> Replay;  // player versus player: the opponent's run
    std::optional<HTTPUserInfo> UpdateUserInfo;
    std::optional<BSNMapInfo> MapDef;  // base attack: the defender's map

    TAVIK_RECORD_DERIVED(HTTPStartMissionResponse, HTTPResponseBase, GameKey, SceneName, ChapterIdx,
                         MissionIdx, Type, LoaiBoss, Replay, UpdateUserInfo, MapDef)
    void JsonAfterWrite(platform::Json& j) const {
        NullWhenEmpty(j, "GameKey", GameKey);
        NullWhenEmpty(j, "SceneName", SceneName);
    }
};

struct HTTPEndMissionResponse : HTTPResponseBase {
    MISSION_TYPE Type = MISSION_TYPE::STORY;  // the mode that ended
    int ChapterIdx = 0;
    int MissionIdx = 0;
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPEndMissionResponse, HTTPResponseBase, Type, ChapterIdx, MissionIdx,
                         UpdateUserInfo)
};

struct HTTPHoiSinhResponse : HTTPResponseBase {
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPHoiSinhResponse, HTTPResponseBase, UpdateUserInfo)
};

}  // namespace game
