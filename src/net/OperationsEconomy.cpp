// Economy, reward and unlock-tree operations.
#include <fmt/format.h>

#include "engine/Log.h"
#include "foundation/CommonHelper.h"
#include "net/HTTP.h"
#include "platform/DateTime.h"

namespace game {

using namespace engine;
using RewardType = HTTPGetRewardFromWatchAdRequest::RewardType;

void HTTP::RequestMuaTheLuc(int soluong) {
    HTTPMuaTheLucRequest request;
    request.TheLucCount = soluong;
    Send<Operation::MuaTheLuc>(std::move(request), [this](HTTPMuaTheLucResponse& r) {
        if (economyScreens_) economyScreens_->CloseEnergyPopup();
        ApplyUserData(r.UpdateUserInfo);
        if (economyScreens_) {
            economyScreens_->PlaySound("BuyTheLuc");
            economyScreens_->TrackEvent("TheLucBuyFullSuccess", {});
        }
    });
}

void HTTP::RequestGetChallengeReward() {
    // The reply's user data is not applied: the next random mission brings it.
    Send<Operation::GetChallengeReward>(HTTPGetChallengeRewardRequest{}, [this](HTTPGetChallengeRewardResponse&) {
        if (economyScreens_) economyScreens_->ChallengeNextRandomMission();
    });
}

HTTPGetRewardFromWatchAdRequest HTTP::MakeWatchAdClaim(RewardType rewardType, std::int64_t deviceTicks) const {
    HTTPGetRewardFromWatchAdRequest request;
    request.Type = rewardType;
    const char* kind = rewardType == RewardType::GEM ? "GEM" : "THELUC";
    request.UniqueID = CommonHelper::md5(fmt::format("{}-{}-{}", userInfo.GID, deviceTicks, kind));
    request.EncryptedKey = CommonHelper::GetEncryptedData(userInfo.GID, request.UniqueID);
    return request;
}

void HTTP::RequestGetRewardWatchAd(RewardType rewardType) {
    auto request = MakeWatchAdClaim(rewardType, platform::DateTime::Now().ticks);
    OperationOptions o;
    o.onFailure = [this](std::optional<HTTP_STATUS_CODE> status) {
        if (status && economyScreens_) economyScreens_->HidePurchasePopup();
    };
    Send<Operation::RequestGetRewardFromWatchAd>(std::move(request), [this](HTTPGetRewardFromWatchAdResponse& r) {
        if (economyScreens_) {
            economyScreens_->HidePurchasePopup();
            economyScreens_->OpenVideoReward(static_cast<int>(r.Type), r.Reward);
        }
        ApplyUserData(r.UpdateUserInfo);
        if (economyScreens_) economyScreens_->RefreshPurchaseWatchAd();
    }, std::move(o));
}

void HTTP::RequestGetDailyReward(HTTPGetDailyRewardsRequest request) {
    OperationOptions o;
    o.onFailure = [this](std::optional<HTTP_STATUS_CODE>) {
        if (economyScreens_) economyScreens_->CloseDailyRewardPopup();
    };
    Send<Operation::RequestGetDailyRewards>(std::move(request), [this](HTTPGetDailyRewardsResponse& r) {
        ApplyUserData(r.UpdateUserInfo);
        if (economyScreens_) economyScreens_->CloseDailyRewardPopup();
    }, std::move(o));
}

void HTTP::RequestMuaExp(int exp, UnlockTreeEnum treeEnum, int updateID) {
    HTTPMuaExpRequest request;
    request.Exp = exp;
    request.Tree = treeEnum;
    request.UpdateID = updateID;
    OperationOptions o;
    o.onFailure = [this](std::optional<HTTP_STATUS_CODE> status) {
        // After the transport check the gems popup closes whatever the reply holds.
        if (status && economyScreens_) economyScreens_->ClosePurchasePopup();
    };
    Send<Operation::MuaExp>(std::move(request), [this](HTTPMuaExpResponse& r) {
        auto* s = economyScreens_.get();
        if (s) {
            s->ClosePurchasePopup();
            s->TrackEvent("UnlockSystemUp", {{"Name", r.unlockNodeName}});
            s->TrackEvent("TieuGemMuaExpTrongAmory", {{"GemsSpent", r.gemsSpent}});
        }
        const auto update = ApplyUserData(r.UInfo);
        if (!s) return;
        s->CloseUnlockChapterPopup();
        if (!s->HasMainScreen()) return;
        if (update.levelUp && *update.levelUp > 0) s->OpenLevelUp(*update.levelUp);
        if (update.chapterUnlocked) s->OpenChapterUnlocked();
        s->UnlockTreeReselectCurrentNode();
        s->UnlockTreeUpdate(r.unlockTier, r.unlockNodeName);
        s->PlaySound("UnlockSkill");
        s->CloseBuyBPPopup();
    }, std::move(o));
}

bool HTTP::RequestUpdateSkill(std::optional<HTTPUnlockUpdateRequest> request) {
    if (!request || request->GID != userInfo.GID) {
        Log::Warn("net: unlock request dropped (not the user's)");
        return false;
    }
    OperationOptions o;
    o.stamp = false;  // the caller fills them
    return Send<Operation::UnlockUpdate>(std::move(*request), [this](HTTPUnlockUpdateResponse& r) {
        if (economyScreens_) economyScreens_->TrackEvent("UnlockSystemUp", {{"Name", r.unlockNodeName}});
        const auto update = ApplyUserData(r.UpdateUserInfo);
        auto* s = economyScreens_.get();
        if (!s || !s->HasMainScreen()) return;
        s->UnlockTreeUpdate(r.unlockTier, r.unlockNodeName);
        s->PlaySound("UnlockSkill");
        if (update.chapterUnlocked) s->OpenChapterUnlocked();
    }, std::move(o));
}

bool HTTP::RequestResetSkill(std::optional<HTTPResetAllUnlockTreeRequest> request) {
    if (!request || request->GID <= 0 || request->GID != userInfo.GID) {
        Log::Warn("net: unlock reset dropped (not the user's)");
        return false;
    }
    OperationOptions o;
    o.stamp = false;
    return Send<Operation::ResetAllUnlockTree>(std::move(*request), [this](HTTPResetAllUnlockTreeResponse& r) {
        if (economyScreens_) economyScreens_->TrackEvent("UnlockSystemResetAll", {});
        ApplyUserData(r.UpdateUserInfo);
        auto* s = economyScreens_.get();
        if (!s || !s->HasMainScreen()) return;
        s->UnlockTreeReset();
        s->PlaySound("ResetSkill");
    }, std::move(o));
}

void HTTP::RequestMuaGold(HTTPMuaGoldRequest request) {
    Send<Operation::MuaGold>(std::move(request), [this](HTTPMuaGoldResponse& r) {
        ApplyUserData(r.UpdateUserInfo);
        if (!economyScreens_) return;
        if (r.Type == MuaGoldType::BUNDLE) {
            economyScreens_->OpenGoldBought(r.Level);
            economyScreens_->CloseBuyGoldPopup();
        } else {
            // The wait closes first, so the held purchase can open its own.
            CloseNetworkWait();
            economyScreens_->UseGoldToUnlock();
        }
    });
}

}  // namespace game
