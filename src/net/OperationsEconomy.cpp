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
        if (economyScreens()) economyScreens()->CloseEnergyPopup();
        ApplyUserData(r.UpdateUserInfo);
        if (economyScreens()) {
            economyScreens()->PlaySound("BuyTheLuc");
            economyScreens()->TrackEvent("TheLucBuyFullSuccess", {});
        }
    });
}

void HTTP::RequestGetChallengeReward() {
    // The reply's user data is not applied: the next random mission brings it.
    Send<Operation::GetChallengeReward>(HTTPGetChallengeRewardRequest{}, [this](HTTPGetChallengeRewardResponse&) {
        if (economyScreens()) economyScreens()->ChallengeNextRandomMission();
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
    // The gem shop hides only behind a granted reward, whose popup shows it again when it closes;
    // after a refusal it stays in view under the server's message.
    Send<Operation::RequestGetRewardFromWatchAd>(
        std::move(request), [this](HTTPGetRewardFromWatchAdResponse& r) {
            if (economyScreens()) {
                economyScreens()->HidePurchasePopup();
                economyScreens()->OpenVideoReward(static_cast<int>(r.Type), r.Reward);
            }
            ApplyUserData(r.UpdateUserInfo);
            if (economyScreens()) economyScreens()->RefreshPurchaseWatchAd();
        });
}

void HTTP::RequestGetDailyReward(HTTPGetDailyRewardsRequest request) {
    OperationOptions o;
    o.onFailure = [this](std::optional<HTTP_STATUS_CODE>) {
        if (economyScreens()) economyScreens()->CloseDailyRewardPopup();
    };
    Send<Operation::RequestGetDailyRewards>(std::move(request), [this](HTTPGetDailyRewardsResponse& r) {
        ApplyUserData(r.UpdateUserInfo);
        if (economyScreens()) economyScreens()->CloseDailyRewardPopup();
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
        if (status && economyScreens()) economyScreens()->ClosePurchasePopup();
    };
    Send<Operation::MuaExp>(std::move(request), [this](HTTPMuaExpResponse& r) {
        auto* s = economyScreens();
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
        if (economyScreens()) economyScreens()->TrackEvent("UnlockSystemUp", {{"Name", r.unlockNodeName}});
        const auto update = ApplyUserData(r.UpdateUserInfo);
        auto* s = economyScreens();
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
        if (economyScreens()) economyScreens()->TrackEvent("UnlockSystemResetAll", {});
        ApplyUserData(r.UpdateUserInfo);
        auto* s = economyScreens();
        if (!s || !s->HasMainScreen()) return;
        s->UnlockTreeReset();
        s->PlaySound("ResetSkill");
    }, std::move(o));
}

void HTTP::RequestMuaGold(HTTPMuaGoldRequest request) {
    Send<Operation::MuaGold>(std::move(request), [this](HTTPMuaGoldResponse& r) {
        ApplyUserData(r.UpdateUserInfo);
        if (!economyScreens()) return;
        if (r.Type == MuaGoldType::BUNDLE) {
            economyScreens()->OpenGoldBought(r.Level);
            economyScreens()->CloseBuyGoldPopup();
        } else {
            // The wait closes first, so the held purchase can open its own.
            CloseNetworkWait();
            economyScreens()->UseGoldToUnlock();
        }
    });
}

}  // namespace game
