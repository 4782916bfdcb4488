#pragma once
// Base-attack and revenge records: finding a base to attack, buying and equipping attacker guns,
// upgrading and unlocking defending units, spawn points, waves and layouts, saving or test-running
// the player's base, the gold chest, and the revenge list (list, a target's base, its attack
// replay, removing an entry). Starting and ending a base attack are mission records.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/BattleSimulationConfig.h"
#include "foundation/GameEnums.h"
#include "foundation/MissionReplayData.h"
#include "net/records/HTTPBase.h"
#include "net/records/HTTPUserInfo.h"
#include "platform/JsonRecord.h"

namespace game {

enum class SaveMapType : int {
    SAVE = 0,
    TEST = 1,  // save and start a test run
};

// ---- requests

// Find a base to attack.
struct HTTP_BSNAttackRequest : HTTPRequestBase {
    TAVIK_RECORD_EMPTY_DERIVED(HTTP_BSNAttackRequest, HTTPRequestBase)
};

struct HTTP_BSNGunUpgradeRequest : HTTPRequestBase {
    int RequestedGunType = 0;  // the gun kind to buy or upgrade

    TAVIK_RECORD_DERIVED(HTTP_BSNGunUpgradeRequest, HTTPRequestBase, RequestedGunType)
};

struct HTTP_BSNGunEquipRequest : HTTPRequestBase {
    int RequestedGunType = 0;  // the gun kind to equip

    TAVIK_RECORD_DERIVED(HTTP_BSNGunEquipRequest, HTTPRequestBase, RequestedGunType)
};

struct HTTPGetCuuThuListRequest : HTTPRequestBase {
    TAVIK_RECORD_EMPTY_DERIVED(HTTPGetCuuThuListRequest, HTTPRequestBase)
};

struct HTTPGetCuuThuBaseRequest : HTTPRequestBase {
    int TargetGID = 0;  // the revenge target whose base is wanted

    TAVIK_RECORD_DERIVED(HTTPGetCuuThuBaseRequest, HTTPRequestBase, TargetGID)
};

struct HTTPGetCuuThuReplayRequest : HTTPRequestBase {
    int TargetGID = 0;  // the revenge target whose attack replay is wanted

    TAVIK_RECORD_DERIVED(HTTPGetCuuThuReplayRequest, HTTPRequestBase, TargetGID)
};

struct HTTPRemoveCuuThuRequest : HTTPRequestBase {
    int TargetID = 0;  // the revenge entry to remove

    TAVIK_RECORD_DERIVED(HTTPRemoveCuuThuRequest, HTTPRequestBase, TargetID)
};

struct HTTPBSNOpenChestRequest : HTTPRequestBase {
    TAVIK_RECORD_EMPTY_DERIVED(HTTPBSNOpenChestRequest, HTTPRequestBase)
};

// A new unit kind: "ID" 0, "Level" 0.
struct HTTPBSNUpgradeSoldierRequest : HTTPRequestBase {
    int ID = 0;     // the unit record
    int Type = 0;   // its kind
    int Level = 0;  // its current level

    TAVIK_RECORD_DERIVED(HTTPBSNUpgradeSoldierRequest, HTTPRequestBase, ID, Type, Level)
};

struct HTTPBSNUnlockSpawnPointRequest : HTTPRequestBase {
    int MapID = 0;
    int SlotUnlock = 0;  // the spawn point index

    TAVIK_RECORD_DERIVED(HTTPBSNUnlockSpawnPointRequest, HTTPRequestBase, MapID, SlotUnlock)
};

struct HTTPBSNUnlockWaveRequest : HTTPRequestBase {
    int MapID = 0;
    int WaveNumber = 0;  // the wave index

    TAVIK_RECORD_DERIVED(HTTPBSNUnlockWaveRequest, HTTPRequestBase, MapID, WaveNumber)
};

struct HTTPBSNUnlockMapRequest : HTTPRequestBase {
    int Layout = 0;  // the layout to unlock

    TAVIK_RECORD_DERIVED(HTTPBSNUnlockMapRequest, HTTPRequestBase, Layout)
};

struct HTTPBSNSaveMapRequest : HTTPRequestBase {
    std::optional<BSNMapInfo> Map;  // the player's map with its wave pages
    SaveMapType Type = SaveMapType::SAVE;

    TAVIK_RECORD_DERIVED(HTTPBSNSaveMapRequest, HTTPRequestBase, Map, Type)
};

// ---- responses (the user data is "updateUserInfo" in lower case in the first two)

struct HTTP_BSNAttackResponse : HTTPResponseBase {
    int potentialGold = 0;  // the gold at stake
    std::string defenderDisplayName;
    std::optional<HTTPUserInfo> updateUserInfo;
    std::optional<BSNMapInfo> mapDef;  // the defender's map

    TAVIK_RECORD_DERIVED(HTTP_BSNAttackResponse, HTTPResponseBase, potentialGold, defenderDisplayName,
                         updateUserInfo, mapDef)
};

struct HTTP_BSNGunUpgradeResponse : HTTPResponseBase {
    bool Success = false;
    int RequestedGunType = 0;
    std::optional<HTTPUserInfo> updateUserInfo;

    TAVIK_RECORD_DERIVED(HTTP_BSNGunUpgradeResponse, HTTPResponseBase, Success, RequestedGunType,
                         updateUserInfo)
};

struct HTTP_BSNGunEquipResponse : HTTPResponseBase {
    int RequestedGunType = 0;
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTP_BSNGunEquipResponse, HTTPResponseBase, RequestedGunType, UpdateUserInfo)
};

struct HTTPGetCuuThuListResponse : HTTPResponseBase {
    std::vector<CuuThuInfo> CuuThuList;
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPGetCuuThuListResponse, HTTPResponseBase, CuuThuList, UpdateUserInfo)
};

struct HTTPGetCuuThuBaseResponse : HTTPResponseBase {
    std::optional<BSNMapInfo> TargetBase;
    int TargetUserGold = 0;
    std::string TargetName;
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPGetCuuThuBaseResponse, HTTPResponseBase, TargetBase, TargetUserGold, TargetName,
                         UpdateUserInfo)
    void JsonAfterWrite(platform::Json& j) const { NullWhenEmpty(j, "TargetName", TargetName); }
};

struct HTTPGetCuuThuReplayResponse : HTTPResponseBase {
    std::optional<MissionReplayBinaryString> Replay;
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPGetCuuThuReplayResponse, HTTPResponseBase, Replay, UpdateUserInfo)
};

struct HTTPRemoveCuuThuResponse : HTTPResponseBase {
    std::vector<CuuThuInfo> CuuThuList;
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPRemoveCuuThuResponse, HTTPResponseBase, CuuThuList, UpdateUserInfo)
};

struct HTTPBSNOpenChestResponse : HTTPResponseBase {
    int RewardGold = 0;
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPBSNOpenChestResponse, HTTPResponseBase, RewardGold, UpdateUserInfo)
};

struct HTTPBSNUpgradeSoldierResponse : HTTPResponseBase {
    int ID = 0;
    int Type = 0;
    int Level = 0;
    bool isUnlock = false;
    int UsedGold = 0;  // gold spent
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPBSNUpgradeSoldierResponse, HTTPResponseBase, ID, Type, Level, isUnlock, UsedGold,
                         UpdateUserInfo)
};

struct HTTPBSNUnlockSpawnPointResponse : HTTPResponseBase {
    int MapID = 0;
    int SlotUnlock = 0;
    int UnlockStatus = 0;
    int UsedGold = 0;
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPBSNUnlockSpawnPointResponse, HTTPResponseBase, MapID, SlotUnlock, UnlockStatus,
                         UsedGold, UpdateUserInfo)
};

struct HTTPBSNUnlockWaveResponse : HTTPResponseBase {
    int MapID = 0;
    int WaveUnlock = 0;
    int WaveNumber = 0;
    int UsedGold = 0;
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPBSNUnlockWaveResponse, HTTPResponseBase, MapID, WaveUnlock, WaveNumber, UsedGold,
                         UpdateUserInfo)
};

struct HTTPBSNUnlockMapResponse : HTTPResponseBase {
    int Layout = 0;
    int UsedGold = 0;
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPBSNUnlockMapResponse, HTTPResponseBase, Layout, UsedGold, UpdateUserInfo)
};

struct HTTPBSNSaveMapResponse : HTTPResponseBase {
    std::optional<BSNMapInfo> Map;
    SaveMapType Type = SaveMapType::SAVE;
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPBSNSaveMapResponse, HTTPResponseBase, Map, Type, UpdateUserInfo)
};

template <>
struct EnumNames<SaveMapType> {
    static constexpr std::string_view list[] = {"SAVE", "TEST"};
    static constexpr std::size_t count = 2;
};

}  // namespace game
