#pragma once
// Economy, reward and unlock records: buying energy, battle points and gold with gems, the
// challenge, daily and watch-a-video rewards, and buying or resetting unlock-tree nodes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/GameEnums.h"
#include "net/records/HTTPBase.h"
#include "net/records/HTTPUserInfo.h"
#include "platform/JsonRecord.h"

namespace game {

// The kind of a gold purchase.
enum class MuaGoldType : int {
    SIMPLE = 0,  // "GoldCount" gold
    BUNDLE = 1,  // the gold bundle "Level"
};

// ---- requests

struct HTTPMuaTheLucRequest : HTTPRequestBase {
    int TheLucCount = 0;  // energy to buy with gems

    TAVIK_RECORD_DERIVED(HTTPMuaTheLucRequest, HTTPRequestBase, TheLucCount)
};

// Stop the challenge streak and take its reward.
struct HTTPGetChallengeRewardRequest : HTTPRequestBase {
    TAVIK_RECORD_EMPTY_DERIVED(HTTPGetChallengeRewardRequest, HTTPRequestBase)
};

struct HTTPGetRewardFromWatchAdRequest : HTTPRequestBase {
    enum class RewardType : int {
        THELUC = 0,  // energy
        GEM = 1,
    };

    RewardType Type = RewardType::THELUC;
    std::string UniqueID;      // 32 lowercase hexadecimal digits: the id of this claim
    std::string EncryptedKey;  // 32 lowercase hexadecimal digits: the digest that proves the claim

    TAVIK_RECORD_DERIVED(HTTPGetRewardFromWatchAdRequest, HTTPRequestBase, Type, UniqueID, EncryptedKey)
    void JsonAfterWrite(platform::Json& j) const {
        NullWhenEmpty(j, "UniqueID", UniqueID);
        NullWhenEmpty(j, "EncryptedKey", EncryptedKey);
    }
};

struct HTTPGetDailyRewardsRequest : HTTPRequestBase {
    int reward_index = 0;  // 1 battle points, 2 energy, 3 gold

    TAVIK_RECORD_DERIVED(HTTPGetDailyRewardsRequest, HTTPRequestBase, reward_index)
};

struct HTTPMuaExpRequest : HTTPRequestBase {
    int Exp = 0;  // battle points to buy with gems
    UnlockTreeEnum Tree = UnlockTreeEnum::GUN_BASIC_TREE;
    int UpdateID = 0;  // the node to unlock with them

    TAVIK_RECORD_DERIVED(HTTPMuaExpRequest, HTTPRequestBase, Exp, Tree, UpdateID)
};

// "GID" and "AccessToken" are filled by the caller.
struct HTTPUnlockUpdateRequest : HTTPRequestBase {
    UnlockTreeEnum Tree = UnlockTreeEnum::GUN_BASIC_TREE;
    int UpdateID = 0;  // the node to unlock

    TAVIK_RECORD_DERIVED(HTTPUnlockUpdateRequest, HTTPRequestBase, Tree, UpdateID)
};

// "GID" and "AccessToken" are filled by the caller.
struct HTTPResetAllUnlockTreeRequest : HTTPRequestBase {
    TAVIK_RECORD_EMPTY_DERIVED(HTTPResetAllUnlockTreeRequest, HTTPRequestBase)
};

struct HTTPMuaGoldRequest : HTTPRequestBase {
    int GoldCount = 0;  // SIMPLE: the whole price to be paid (the server sells the gold missing to it)
    int Level = 0;      // BUNDLE: the gold bundle
    MuaGoldType Type = MuaGoldType::SIMPLE;

    TAVIK_RECORD_DERIVED(HTTPMuaGoldRequest, HTTPRequestBase, GoldCount, Level, Type)
};

// ---- responses

struct HTTPMuaTheLucResponse : HTTPResponseBase {
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPMuaTheLucResponse, HTTPResponseBase, UpdateUserInfo)
};

struct HTTPGetChallengeRewardResponse : HTTPResponseBase {
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPGetChallengeRewardResponse, HTTPResponseBase, UpdateUserInfo)
};

struct HTTPGetRewardFromWatchAdResponse : HTTPResponseBase {
    using RewardType = HTTPGetRewardFromWatchAdRequest::RewardType;

    RewardType Type = RewardType::THELUC;  // the reward's kind
    int Reward = 0;                        // the amount given
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPGetRewardFromWatchAdResponse, HTTPResponseBase, Type, Reward, UpdateUserInfo)
};

struct HTTPGetDailyRewardsResponse : HTTPResponseBase {
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPGetDailyRewardsResponse, HTTPResponseBase, UpdateUserInfo)
};

struct HTTPMuaExpResponse : HTTPResponseBase {
    int gemsSpent = 0;
    int unlockTier = 0;                 // tier of the unlocked node
    std::string unlockNodeName;         // name of the unlocked node
    std::optional<HTTPUserInfo> UInfo;  // the user's data (named so here)

    TAVIK_RECORD_DERIVED(HTTPMuaExpResponse, HTTPResponseBase, gemsSpent, unlockTier, unlockNodeName, UInfo)
};

struct HTTPUnlockUpdateResponse : HTTPResponseBase {
    int unlockTier = 0;
    std::string unlockNodeName;
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPUnlockUpdateResponse, HTTPResponseBase, unlockTier, unlockNodeName,
                         UpdateUserInfo)
};

struct HTTPResetAllUnlockTreeResponse : HTTPResponseBase {
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPResetAllUnlockTreeResponse, HTTPResponseBase, UpdateUserInfo)
};

struct HTTPMuaGoldResponse : HTTPResponseBase {
    int GemNeed = 0;   // gems taken
    int GoldNeed = 0;  // gold given
    int Level = 0;     // the bundle bought
    MuaGoldType Type = MuaGoldType::SIMPLE;
    std::optional<HTTPUserInfo> UpdateUserInfo;

    TAVIK_RECORD_DERIVED(HTTPMuaGoldResponse, HTTPResponseBase, GemNeed, GoldNeed, Level, Type,
                         UpdateUserInfo)
};

// ---- member names of the enumerations above (as GameEnums.h gives them for the shared ones)

template <>
struct EnumNames<HTTPGetRewardFromWatchAdRequest::RewardType> {
    static constexpr std::string_view list[] = {"THELUC", "GEM"};
    static constexpr std::size_t count = 2;
};
template <>
struct EnumNames<MuaGoldType> {
    static constexpr std::string_view list[] = {"SIMPLE", "BUNDLE"};
    static constexpr std::size_t count = 2;
};

}  // namespace game
