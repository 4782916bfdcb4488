/*
 * Ties an operation's enum value, path text and record types together, so a mismatch in names
 * fails at compile time. The group macros pair an operation with its records and are expanded once
 * here to specialise OperationTraits, which also picks up the matching path constant. At run time
 * the enum value is the index into one path table, read forwards by OperationPath and searched by
 * OperationFromPath. ForEachOperation walks the same index range and passes the value as a type,
 * so a generic callback can reach the traits. Adding an operation means touching the enum, the
 * count, the path constant, the path table and one group macro together.
 */
#pragma once
// The operations of the game-server protocol: each is one POST to the service address followed
// by "/" and its path, carrying its request record and answered by its response record. The
// server and the client name them here once.
//
//   kPathStartMission                                  -> "StartMission"
//   OperationPath(Operation::StartMission)             -> "StartMission"
//   OperationFromPath("StartMission")                  -> Operation::StartMission
//   OperationTraits<Operation::StartMission>::Request  -> HTTPStartMissionRequest
//   ForEachOperation([](auto op) { using T = OperationTraits<decltype(op)::value>; ... });
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "net/records/BaseAttackRecords.h"
#include "net/records/BossRecords.h"
#include "net/records/EconomyRecords.h"
#include "net/records/HTTPBase.h"
#include "net/records/LoginRecords.h"
#include "net/records/MissionRecords.h"

namespace game {

// X(operation, request record, response record), by group. The two boss operations are
// listed apart (TAVIK_NET_BOSS_OPERATIONS) because their records need the boss fight record.
#define TAVIK_NET_OPERATIONS_LOGIN(X)                                                                   \
    X(Login, HTTPLoginRequest, HTTPLoginResponse)                                                       \
    X(ChangeDisplayName, HTTPChangeDisplayNameRequest, HTTPChangeDisplayNameResponse)                   \
    X(CheckAndLinkGoogleAppleID, HTTPCheckAndLinkRequest, HTTPCheckAndLinkResponse)                     \
    X(CheckAndLinkFacebookID, HTTPCheckAndLinkRequest, HTTPCheckAndLinkResponse)                        \
    X(ResolveConflictLinkGoogleAppleID, HTTPResolveLinkConflictRequest, HTTPResolveLinkConlictResponse) \
    X(ResolveConflictLinkFacebookID, HTTPResolveLinkConflictRequest, HTTPResolveLinkConlictResponse)    \
    X(UpdateUserInfo, HTTPUpdateUserInfoRequest, HTTPUpdateUserInfoResponse)

// RestartMission and StartBossMission reuse the StartMission records, so a record type does not
// identify its operation; code that needs to know which one was called must carry the Operation or
// its path.
#define TAVIK_NET_OPERATIONS_MISSION(X)                                   \
    X(RandomMission, HTTPRandomMissionRequest, HTTPRandomMissionResponse) \
    X(StartMission, HTTPStartMissionRequest, HTTPStartMissionResponse)    \
    X(RestartMission, HTTPStartMissionRequest, HTTPStartMissionResponse)  \
    X(MissionHoiSinh2, HTTPHoiSinhRequest, HTTPHoiSinhResponse)           \
    X(EndMission, HTTPEndMissionRequest, HTTPEndMissionResponse)          \
    X(StartBossMission, HTTPStartMissionRequest, HTTPStartMissionResponse)

// GetBossHitInfo uses the plain HTTPRequestBase as its request, having no members of its own to
// add. Leaving this group unexpanded removes only the two traits: the enum values and paths of
// both operations remain.
#define TAVIK_NET_BOSS_OPERATIONS(X)                         \
    X(GetBossHitInfo, HTTPRequestBase, HTTPBossInfoResponse) \
    X(EndBossMission, HTTPEndBossMissionRequest, HTTPEndBossMissionResponse)

// The first argument of a row must be spelled exactly like the enumerator and like the part of the
// path constant after kPath, because the traits macro builds both names from it.
#define TAVIK_NET_OPERATIONS_ECONOMY(X)                                                               \
    X(MuaTheLuc, HTTPMuaTheLucRequest, HTTPMuaTheLucResponse)                                         \
    X(GetChallengeReward, HTTPGetChallengeRewardRequest, HTTPGetChallengeRewardResponse)              \
    X(RequestGetRewardFromWatchAd, HTTPGetRewardFromWatchAdRequest, HTTPGetRewardFromWatchAdResponse) \
    X(RequestGetDailyRewards, HTTPGetDailyRewardsRequest, HTTPGetDailyRewardsResponse)                \
    X(MuaExp, HTTPMuaExpRequest, HTTPMuaExpResponse)                                                  \
    X(UnlockUpdate, HTTPUnlockUpdateRequest, HTTPUnlockUpdateResponse)                                \
    X(ResetAllUnlockTree, HTTPResetAllUnlockTreeRequest, HTTPResetAllUnlockTreeResponse)              \
    X(MuaGold, HTTPMuaGoldRequest, HTTPMuaGoldResponse)

// Row order within a group has no effect on iteration, since the rows only produce independent
// specialisations. The enum sets the order.
#define TAVIK_NET_OPERATIONS_BASE_ATTACK(X)                                                 \
    X(RequestBSNAttack, HTTP_BSNAttackRequest, HTTP_BSNAttackResponse)                      \
    X(RequestBSNGunUpgrade, HTTP_BSNGunUpgradeRequest, HTTP_BSNGunUpgradeResponse)          \
    X(RequestBSNEquippingGun, HTTP_BSNGunEquipRequest, HTTP_BSNGunEquipResponse)            \
    X(RequestGetCuuThuList, HTTPGetCuuThuListRequest, HTTPGetCuuThuListResponse)            \
    X(RequestGetCuuThuBase, HTTPGetCuuThuBaseRequest, HTTPGetCuuThuBaseResponse)            \
    X(RequestGetCuuThuReplay, HTTPGetCuuThuReplayRequest, HTTPGetCuuThuReplayResponse)      \
    X(RequestRemoveCuuThu, HTTPRemoveCuuThuRequest, HTTPRemoveCuuThuResponse)               \
    X(BSNOpenChest, HTTPBSNOpenChestRequest, HTTPBSNOpenChestResponse)                      \
    X(BSNUpgradeSoldier, HTTPBSNUpgradeSoldierRequest, HTTPBSNUpgradeSoldierResponse)       \
    X(BSNUnlockSpawnPoint, HTTPBSNUnlockSpawnPointRequest, HTTPBSNUnlockSpawnPointResponse) \
    X(BSNUnlockWave, HTTPBSNUnlockWaveRequest, HTTPBSNUnlockWaveResponse)                   \
    X(BSNUnlockMap, HTTPBSNUnlockMapRequest, HTTPBSNUnlockMapResponse)                      \
    X(BSNSaveMap, HTTPBSNSaveMapRequest, HTTPBSNSaveMapResponse)

// The 36 operations in the order of the protocol's list.
enum class Operation : int {
    // Starts at 0 and the rest follow without gaps, which the casts between Operation and table
    // index rely on. An explicit value or a gap here would shift lookups away from their paths.
    Login,
    ChangeDisplayName,
    CheckAndLinkGoogleAppleID,
    CheckAndLinkFacebookID,
    ResolveConflictLinkGoogleAppleID,
    ResolveConflictLinkFacebookID,
    UpdateUserInfo,
    RandomMission,
    StartMission,
    RestartMission,
    MissionHoiSinh2,
    EndMission,
    // Has value 12, between EndMission (11) and StartBossMission (13), although the macros list it
    // in the separate boss group. The path table has to follow this order, not the grouping of the
    // macros.
    GetBossHitInfo,
    StartBossMission,
    EndBossMission,
    MuaTheLuc,
    GetChallengeReward,
    RequestGetRewardFromWatchAd,
    RequestGetDailyRewards,
    MuaExp,
    UnlockUpdate,
    ResetAllUnlockTree,
    MuaGold,
    RequestBSNAttack,
    RequestBSNGunUpgrade,
    RequestBSNEquippingGun,
    RequestGetCuuThuList,
    RequestGetCuuThuBase,
    RequestGetCuuThuReplay,
    RequestRemoveCuuThu,
    BSNOpenChest,
    BSNUpgradeSoldier,
    BSNUnlockSpawnPoint,
    BSNUnlockWave,
    BSNUnlockMap,
    // Value 35, the last one. Operations.cpp asserts that this value plus 1 equals
    // kOperationCount, so an operation appended after it must also take its place in that
    // assertion.
    BSNSaveMap,
};

inline constexpr std::size_t kOperationCount = 36;

// The paths (without the leading "/").
inline constexpr std::string_view kPathLogin = "Login";
// The identifier has to be kPath plus the enumerator, since the traits macro pastes it together.
// The text is what lookups compare, so changing it changes the protocol even though the identifier
// stays the same.
inline constexpr std::string_view kPathChangeDisplayName = "ChangeDisplayName";
inline constexpr std::string_view kPathCheckAndLinkGoogleAppleID = "CheckAndLinkGoogleAppleID";
inline constexpr std::string_view kPathCheckAndLinkFacebookID = "CheckAndLinkFacebookID";
inline constexpr std::string_view kPathResolveConflictLinkGoogleAppleID = "ResolveConflictLinkGoogleAppleID";
inline constexpr std::string_view kPathResolveConflictLinkFacebookID = "ResolveConflictLinkFacebookID";
inline constexpr std::string_view kPathUpdateUserInfo = "UpdateUserInfo";
inline constexpr std::string_view kPathRandomMission = "RandomMission";
inline constexpr std::string_view kPathStartMission = "StartMission";
inline constexpr std::string_view kPathRestartMission = "RestartMission";
inline constexpr std::string_view kPathMissionHoiSinh2 = "MissionHoiSinh2";
inline constexpr std::string_view kPathEndMission = "EndMission";
inline constexpr std::string_view kPathGetBossHitInfo = "GetBossHitInfo";
inline constexpr std::string_view kPathStartBossMission = "StartBossMission";
inline constexpr std::string_view kPathEndBossMission = "EndBossMission";
inline constexpr std::string_view kPathMuaTheLuc = "MuaTheLuc";
inline constexpr std::string_view kPathGetChallengeReward = "GetChallengeReward";
inline constexpr std::string_view kPathRequestGetRewardFromWatchAd = "RequestGetRewardFromWatchAd";
inline constexpr std::string_view kPathRequestGetDailyRewards = "RequestGetDailyRewards";
inline constexpr std::string_view kPathMuaExp = "MuaExp";
inline constexpr std::string_view kPathUnlockUpdate = "UnlockUpdate";
inline constexpr std::string_view kPathResetAllUnlockTree = "ResetAllUnlockTree";
inline constexpr std::string_view kPathMuaGold = "MuaGold";
inline constexpr std::string_view kPathRequestBSNAttack = "RequestBSNAttack";
inline constexpr std::string_view kPathRequestBSNGunUpgrade = "RequestBSNGunUpgrade";
inline constexpr std::string_view kPathRequestBSNEquippingGun = "RequestBSNEquippingGun";
inline constexpr std::string_view kPathRequestGetCuuThuList = "RequestGetCuuThuList";
inline constexpr std::string_view kPathRequestGetCuuThuBase = "RequestGetCuuThuBase";
inline constexpr std::string_view kPathRequestGetCuuThuReplay = "RequestGetCuuThuReplay";
inline constexpr std::string_view kPathRequestRemoveCuuThu = "RequestRemoveCuuThu";
inline constexpr std::string_view kPathBSNOpenChest = "BSNOpenChest";
inline constexpr std::string_view kPathBSNUpgradeSoldier = "BSNUpgradeSoldier";
inline constexpr std::string_view kPathBSNUnlockSpawnPoint = "BSNUnlockSpawnPoint";
inline constexpr std::string_view kPathBSNUnlockWave = "BSNUnlockWave";
inline constexpr std::string_view kPathBSNUnlockMap = "BSNUnlockMap";
inline constexpr std::string_view kPathBSNSaveMap = "BSNSaveMap";

// Indexed by Operation.
inline constexpr std::array<std::string_view, kOperationCount> kOperationPaths = {
    kPathLogin,
    kPathChangeDisplayName,
    kPathCheckAndLinkGoogleAppleID,
    kPathCheckAndLinkFacebookID,
    kPathResolveConflictLinkGoogleAppleID,
    kPathResolveConflictLinkFacebookID,
    kPathUpdateUserInfo,
    kPathRandomMission,
    kPathStartMission,
    kPathRestartMission,
    kPathMissionHoiSinh2,
    kPathEndMission,
    kPathGetBossHitInfo,
    kPathStartBossMission,
    kPathEndBossMission,
    kPathMuaTheLuc,
    kPathGetChallengeReward,
    kPathRequestGetRewardFromWatchAd,
    kPathRequestGetDailyRewards,
    kPathMuaExp,
    kPathUnlockUpdate,
    kPathResetAllUnlockTree,
    kPathMuaGold,
    kPathRequestBSNAttack,
    kPathRequestBSNGunUpgrade,
    kPathRequestBSNEquippingGun,
    kPathRequestGetCuuThuList,
    kPathRequestGetCuuThuBase,
    kPathRequestGetCuuThuReplay,
    kPathRequestRemoveCuuThu,
    kPathBSNOpenChest,
    kPathBSNUpgradeSoldier,
    kPathBSNUnlockSpawnPoint,
    kPathBSNUnlockWave,
    kPathBSNUnlockMap,
    kPathBSNSaveMap,
};

// StartMission has value 8, so this returns entry 8 of the table, "StartMission". The result views
// a string literal and stays valid for the whole run.
constexpr std::string_view OperationPath(Operation op) {
    // The unsigned conversion lets one comparison cover both ends: a negative value cast to
    // Operation becomes a huge index and fails the check below.
    const auto i = static_cast<std::size_t>(op);
    // An out-of-range value gives an empty view rather than a read past the table. No real path is
    // empty, so callers can tell the two apart.
    return i < kOperationCount ? kOperationPaths[i] : std::string_view{};
}

// The operation of a path (exact, case-sensitive, no leading "/"); none for any other text.
constexpr std::optional<Operation> OperationFromPath(std::string_view path) {
    // A linear search over 36 short strings that returns the first match. The answer is
    // unambiguous because PathsRoundTrip rejects duplicate paths at compile time.
    for (std::size_t i = 0; i < kOperationCount; ++i)
        if (kOperationPaths[i] == path) return static_cast<Operation>(i);
    // Also reached for empty text, as no table entry is empty, and for "/Login", where the slash
    // makes the comparison fail. Callers must strip the slash first.
    return std::nullopt;
}

// The records of an operation: Request, Response and path.
template <Operation Op>
struct OperationTraits;

// For StartMission this specialises OperationTraits<Operation::StartMission> with path =
// kPathStartMission. The path comes from the constant directly and not through the table, so it
// does not depend on table order.
#define TAVIK_NET_DECLARE_TRAITS(Name, Req, Resp)               \
    template <>                                                 \
    struct OperationTraits<Operation::Name> {                   \
        using Request = Req;                                    \
        using Response = Resp;                                  \
        static constexpr Operation operation = Operation::Name; \
        static constexpr std::string_view path = kPath##Name;   \
    };
// These expansions must come before any use that would instantiate the traits, because a
// specialisation declared after that is ill-formed. If TAVIK_NET_HAS_BOSS_RECORDS is undefined or
// 0, the boss pair is skipped and its two operations keep the undefined primary template.
TAVIK_NET_OPERATIONS_LOGIN(TAVIK_NET_DECLARE_TRAITS)
TAVIK_NET_OPERATIONS_MISSION(TAVIK_NET_DECLARE_TRAITS)
#if TAVIK_NET_HAS_BOSS_RECORDS
TAVIK_NET_BOSS_OPERATIONS(TAVIK_NET_DECLARE_TRAITS)
#endif
TAVIK_NET_OPERATIONS_ECONOMY(TAVIK_NET_DECLARE_TRAITS)
TAVIK_NET_OPERATIONS_BASE_ATTACK(TAVIK_NET_DECLARE_TRAITS)
#undef TAVIK_NET_DECLARE_TRAITS

// Whether the operation's records are declared (all 36 once the boss fight record exists).
template <Operation Op>
concept DeclaredOperation = requires {
    typename OperationTraits<Op>::Response;
};

// Calls f(std::integral_constant<Operation, Op>{}) for every declared operation, in order.
template <class F>
constexpr void ForEachOperation(F&& f) {
    // The index sequence 0 to 35 is deduced as the pack I, and the comma fold runs one inner
    // lambda per index from left to right, which gives the enum order. f is called as the same
    // object each time and not forwarded, so state it gathers carries over between calls.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                // Must be constexpr, since op is used as a template argument on the next line.
                constexpr auto op = static_cast<Operation>(I);
                // An operation without traits fails the concept and its call is discarded at
                // compile time, so f is never instantiated for it. Without the two boss
                // specialisations f is called 34 times instead of 36.
                if constexpr (DeclaredOperation<op>) f(std::integral_constant<Operation, op>{});
            }(),
            ...);
    }
    (std::make_index_sequence<kOperationCount>{});
}

}  // namespace game
