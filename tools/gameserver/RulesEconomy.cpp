// The rules of the economy.
//
// - Energy costs "MotTheLucGem" gems a point, up to the cap (a full bar buys nothing); gold costs 1
//   gem per "GemToGold" of the gold missing to the price the player asks to hold, or a "BundleList"
//   pack; battle points for a node cost 1 gem per "GemToExp" and the node is bought at
//   once. A node needs its parent, costs its price in battle points, and can be bought only by its
//   owner; a reset costs "ResetAllUnlockTreeGem" gems and gives back the nodes' battle points.
//   A purchase of gold or battle points that would pass what the currency holds is refused.
// - A watched video pays "WatchVideoGem" gems or "WatchVideoEnergy" energy, at most
//   "LuotGetGemFromAd" times a server day; each claim id is accepted once and its digest must match.
// - The daily reward (one a day) pays the rank tier's battle points, energy or gold. The challenge
//   reward for a streak n is floor(rate × base × n × (n + 3) / 2) battle points.
#include "Rules.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <utility>

#include "LogText.h"
#include "ProfileText.h"
#include "RulesCommon.h"
#include "engine/Log.h"
#include "foundation/CommonHelper.h"
#include "foundation/MissionRewards.h"
#include "platform/Digest.h"

namespace gameserver {

using namespace game;
using namespace detail;
using platform::DateTime;
using platform::TimeSpan;

// ---- economy

Status Rules::MuaTheLuc(Session& s, const HTTPMuaTheLucRequest& rq, HTTPMuaTheLucResponse& rp) {
    auto& g = s.gamer();
    const int allowed = other().MaxTheLuc - g.TheLuc;
    if (allowed <= 0) return Refuse(rp, "The energy is full");
    if (rq.TheLucCount < 1 || rq.TheLucCount > allowed)
        return Refuse(rp, "That much energy cannot be bought");
    const std::int64_t cost = static_cast<std::int64_t>(rq.TheLucCount) * std::max(0, other().MotTheLucGem);
    if (g.Gem < cost) return Refuse(rp, "Not enough gems");
    g.Gem = Add(g.Gem, -cost);
    g.TheLuc = Add(g.TheLuc, rq.TheLucCount);
    RegenerateEnergy(s.profile, s.now);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::GetChallengeReward(Session& s, const HTTPGetChallengeRewardRequest&,
                                 HTTPGetChallengeRewardResponse& rp) {
    auto& g = s.gamer();
    const std::int64_t n = g.WinningStreak();
    if (n <= 0) return Refuse(rp, "No challenge streak to collect");
    // What the challenge popup shows stopping pays.
    AddBattlePoints(g, rewards::ChallengeStreakReward(static_cast<int>(n), other().ChallengeRewardRate,
                                                      other().ChallengeBaseReward));
    g.LostStreak();
    UpdateChapters(s.profile);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::RequestGetRewardFromWatchAd(Session& s, const HTTPGetRewardFromWatchAdRequest& rq,
                                          HTTPGetRewardFromWatchAdResponse& rp) {
    using RewardType = HTTPGetRewardFromWatchAdRequest::RewardType;
    auto& g = s.gamer();
    if (rq.Type != RewardType::THELUC && rq.Type != RewardType::GEM) return Refuse(rp, "Unknown reward");
    if (!IsLowerHex32(rq.UniqueID) ||
        rq.EncryptedKey != CommonHelper::GetEncryptedData(s.user.gid, rq.UniqueID, tables_->digest()))
        return Refuse(rp, "The claim does not check out");
    const int used = g.GetLuotGemFromAds();
    if (used >= other().LuotGetGemFromAd) return Refuse(rp, "No more video rewards today");
    if (!store_.InsertAdClaim(rq.UniqueID, s.user.gid, s.now.ticks))
        return Refuse(rp, "This claim was already paid");
    rp.Type = rq.Type;
    if (rq.Type == RewardType::GEM) {
        rp.Reward = std::max(0, other().WatchVideoGem);
        g.Gem = Add(g.Gem, rp.Reward);
    } else {
        rp.Reward = std::max(0, other().WatchVideoEnergy);
        g.TheLuc = Add(g.TheLuc, rp.Reward);
        RegenerateEnergy(s.profile, s.now);
    }
    g.UpdateGhiChuLuotGemAds(used + 1);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::RequestGetDailyRewards(Session& s, const HTTPGetDailyRewardsRequest& rq,
                                     HTTPGetDailyRewardsResponse& rp) {
    auto& g = s.gamer();
    const auto& o = other();
    if (rq.reward_index < 1 || rq.reward_index > 3) return Refuse(rp, "Unknown daily reward");
    if (g.IsGetDailyRewards()) return Refuse(rp, "The daily reward was taken today");
    int tier = 0;
    for (int threshold : o.DailyRewardsUpPoint)
        if (threshold <= g.PVPRankPoint) ++tier;
    auto amount = [&](const std::vector<int>& list) {
        const int* v = At(list, std::min(tier, static_cast<int>(list.size()) - 1));
        return v ? std::max(0, *v) : 0;
    };
    switch (rq.reward_index) {
        case 1:
            AddBattlePoints(g, amount(o.DailyRewardsExp));
            break;
        case 2:
            g.TheLuc = Add(g.TheLuc, amount(o.DailyRewardsEnergy));
            RegenerateEnergy(s.profile, s.now);
            break;
        default:
            g.Gold = Add(g.Gold, amount(o.DailyRewardsGold));
            break;
    }
    g.UpdateGhiChuDailyRewards(rq.reward_index);
    UpdateChapters(s.profile);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

namespace {

struct UnlockResult {
    int tier = 0;
    std::string name;
};

template <class E>
std::optional<std::string> BuyNode(const UnlockSystemConfig& cfg, const UnlockSystemTree<E>& tree,
                                   UnlockTreeEnum treeEnum, std::int64_t& mask, GamerInfo& g, int nodeId,
                                   UnlockResult& out) {
    const auto* node = tree.Find(static_cast<E>(nodeId));
    const int price = cfg.GetBPUnlock(treeEnum, nodeId);
    if (!node || price < 0) return "No such node";
    if (cfg.IsUnlock(treeEnum, nodeId, g)) return "The node is already unlocked";
    if (!cfg.IsParentUnlock(treeEnum, nodeId, g)) return "Unlock the node's parent first";
    if (g.BattlePoint < price) return "Not enough battle points";
    g.BattlePoint -= price;
    mask = CommonHelper::RaiseFlagLong(mask, nodeId);
    out.tier = NodeTier(cfg, tree, *node);
    out.name = node->Name;
    return std::nullopt;
}

std::optional<std::string> Unlock(const UnlockSystemConfig& cfg, GamerInfo& g, UnlockTreeEnum tree,
                                  int nodeId, UnlockResult& out) {
    switch (tree) {
        case UnlockTreeEnum::GUN_BASIC_TREE:
            return BuyNode(cfg, cfg.GunBasic_System, tree, g.GunBasicUnlock, g, nodeId, out);
        case UnlockTreeEnum::GUN_ADVANCE_TREE:
            return BuyNode(cfg, cfg.GunAdvance_System, tree, g.GunAdvanceUnlock, g, nodeId, out);
        case UnlockTreeEnum::CHARACTER_TREE:
            return BuyNode(cfg, cfg.Character_Sytem, tree, g.CharacterUnlock, g, nodeId, out);
    }
    return "No such tree";
}

// Battle points of the owned nodes of a tree (the advanced tree's start node is free and stays).
template <class E>
std::int64_t OwnedPrice(const UnlockSystemConfig& cfg, const UnlockSystemTree<E>& tree,
                        UnlockTreeEnum treeEnum, std::int64_t mask, int keep) {
    std::int64_t sum = 0;
    for (const auto& node : tree.NodeList) {
        const int id = static_cast<int>(node.GetNodeName());
        if (id != keep && CommonHelper::CheckFlagLong(mask, id))
            sum += std::max(0, cfg.GetBPUnlock(treeEnum, id));
    }
    return sum;
}

}  // namespace

Status Rules::MuaExp(Session& s, const HTTPMuaExpRequest& rq, HTTPMuaExpResponse& rp) {
    auto& g = s.gamer();
    if (rq.Exp < 1 || rq.Exp > 10'000'000) return Refuse(rp, "That many battle points cannot be bought");
    const int gems = CeilDiv(rq.Exp, other().GemToExp);
    if (gems <= 0) return Refuse(rp, "Battle points are not for sale");
    if (g.Gem < gems) return Refuse(rp, "Not enough gems");
    if (!Fits(g.BattlePoint, rq.Exp)) return Refuse(rp, "That many battle points cannot be held");
    g.Gem -= gems;
    AddBattlePoints(g, rq.Exp);
    UnlockResult result;
    if (auto why = Unlock(tables_->unlocks(), g, rq.Tree, rq.UpdateID, result)) return Refuse(rp, *why);
    UpdateChapters(s.profile);
    rp.gemsSpent = gems;
    rp.unlockTier = result.tier;
    rp.unlockNodeName = result.name;
    rp.UInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::UnlockUpdate(Session& s, const HTTPUnlockUpdateRequest& rq, HTTPUnlockUpdateResponse& rp) {
    // The token check has tied rq.GID to the requester: a player unlocks only their own nodes.
    UnlockResult result;
    if (auto why = Unlock(tables_->unlocks(), s.gamer(), rq.Tree, rq.UpdateID, result))
        return Refuse(rp, *why);
    rp.unlockTier = result.tier;
    rp.unlockNodeName = result.name;
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::ResetAllUnlockTree(Session& s, const HTTPResetAllUnlockTreeRequest&,
                                 HTTPResetAllUnlockTreeResponse& rp) {
    auto& g = s.gamer();
    const auto& cfg = tables_->unlocks();
    const int price = std::max(0, other().ResetAllUnlockTreeGem);
    if (g.Gem < price) return Refuse(rp, "Not enough gems");
    const int start = static_cast<int>(GunAdvanceUnlockEnum::GUN_ADVANCE_START);
    const std::int64_t refund =
        OwnedPrice(cfg, cfg.GunBasic_System, UnlockTreeEnum::GUN_BASIC_TREE, g.GunBasicUnlock, -1) +
        OwnedPrice(cfg, cfg.GunAdvance_System, UnlockTreeEnum::GUN_ADVANCE_TREE, g.GunAdvanceUnlock, start) +
        OwnedPrice(cfg, cfg.Character_Sytem, UnlockTreeEnum::CHARACTER_TREE, g.CharacterUnlock, -1);
    g.Gem -= price;
    g.BattlePoint = Add(g.BattlePoint, refund);
    g.GunBasicUnlock = 0;
    g.GunAdvanceUnlock = CommonHelper::RaiseFlagLong(0, start);
    g.CharacterUnlock = 0;
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::MuaGold(Session& s, const HTTPMuaGoldRequest& rq, HTTPMuaGoldResponse& rp) {
    auto& g = s.gamer();
    int gems = 0, gold = 0;
    if (rq.Type == MuaGoldType::SIMPLE) {
        // GoldCount is the whole price of what the player goes on to buy: only the gold missing
        // to it is sold (none when the player holds it already).
        if (rq.GoldCount < 1 || rq.GoldCount > 100'000'000)
            return Refuse(rp, "That much gold cannot be bought");
        gold = std::max(0, rq.GoldCount - g.Gold);
        gems = gold > 0 ? CeilDiv(gold, other().GemToGold) : 0;
        if (gold > 0 && gems <= 0) return Refuse(rp, "Gold is not for sale");
    } else if (rq.Type == MuaGoldType::BUNDLE) {
        const auto* bundle = At(other().BundleList, rq.Level);
        if (!bundle) return Refuse(rp, "No such gold bundle");
        gems = std::max(0, bundle->Gem);
        gold = std::max(0, bundle->Gold);
    } else {
        return Refuse(rp, "Unknown purchase");
    }
    if (g.Gem < gems) return Refuse(rp, "Not enough gems");
    if (!Fits(g.Gold, gold)) return Refuse(rp, "That much gold cannot be held");
    g.Gem -= gems;
    g.Gold += gold;
    rp.GemNeed = gems;
    rp.GoldNeed = gold;
    rp.Level = rq.Level;
    rp.Type = rq.Type;
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

}  // namespace gameserver
