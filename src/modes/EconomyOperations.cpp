/*
 * Sends the economy's purchases and reward claims to the server and applies each accepted reply to
 * the user data and the popups. Every request function follows one path: find the server client,
 * fill the request, and hand it over with a reply handler and, for some, a failure handler. The
 * handlers capture nothing and look up the client and popups again when they run. Replies that
 * carry user data go through Merge, whose result tells the battle-point purchase which popups to
 * open.
 */
#include "modes/EconomyOperations.h"

#include "engine/Log.h"
#include "menu/GUIContainerUnlockSystem.h"
#include "menu/GUIScreenMain.h"
#include "menu/MenuHelpers.h"
#include "menu/PopupUnlockChapter.h"
#include "modes/EconomyHelpers.h"
#include "modes/PopupBuyBPToUnlock.h"
#include "modes/PopupBuyGoldToUnlock.h"
#include "modes/PopupDailyReward.h"
#include "modes/PopupEnergy.h"
#include "modes/PopupGoldPurchaseSuccess.h"
#include "modes/PopupPurchase.h"
#include "modes/PopupUpLevel.h"
#include "modes/PopupVideoReward.h"
#include "net/HTTP.h"
#include "platform/DateTime.h"
#include "ui/UITools.h"

namespace game::economy {

using RewardType = HTTPGetRewardFromWatchAdResponse::RewardType;

namespace {

// With no server client left when the reply arrives, nothing is merged and the empty result
// reports no level-up and no unlocked chapter.
UserInfoUpdateResult Merge(const std::optional<HTTPUserInfo>& data) {
    HTTP* http = HTTP::Existing();
    return http ? http->ApplyUserData(data) : UserInfoUpdateResult{};
}

}  // namespace

void ShowVideoReward(RewardType type, int amount) {
    // The reply hid the gem shop for any reward; an energy reward is not the shop's, so it shows
    // again at once (a gem reward brings it back when its popup closes).
    HTTPGetRewardFromWatchAdResponse reward;
    reward.Type = type;
    reward.Reward = amount;
    const bool known = type == RewardType::THELUC || type == RewardType::GEM;
    // A known kind with amount 0 is treated like an unknown kind: a warning is logged and no popup
    // opens.
    if (!known || amount <= 0) {
        // Nothing received to show: the hidden gem shop comes back instead.
        engine::Log::Warn("PopupVideoReward: the reward reply brings nothing to show (kind {}, amount {})",
                          static_cast<int>(type), amount);
        PopupPurchase::ShowAgain();
        return;
    }
    // Create runs first for both kinds. If it fails for a gem reward, no popup will close later to
    // bring the shop back, so the shop has to return here.
    if (!PopupVideoReward::Create(reward) || type == RewardType::THELUC) PopupPurchase::ShowAgain();
}

bool RequestMuaTheLuc(int soluong) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    HTTPMuaTheLucRequest request;
    request.TheLucCount = soluong;
    return http->Send<Operation::MuaTheLuc>(std::move(request), [](HTTPMuaTheLucResponse& r) {
        PopupEnergy::DestroyPopup();
        Merge(r.UpdateUserInfo);
        ui::UITools::PlaySound("BuyTheLuc");
        Track("TheLucBuyFullSuccess");
    });
}

bool RequestGetRewardWatchAd(HTTPGetRewardFromWatchAdRequest::RewardType rewardType) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    // The current time goes into the claim, so two claims made at different moments differ.
    auto request = http->MakeWatchAdClaim(rewardType, platform::DateTime::Now().ticks);
    return http->Send<Operation::RequestGetRewardFromWatchAd>(
        std::move(request), [](HTTPGetRewardFromWatchAdResponse& r) {
            // Hiding comes before ShowVideoReward, which may call ShowAgain; the other way round,
            // the shop would stay hidden after an energy reward.
            PopupPurchase::Hide();
            ShowVideoReward(r.Type, r.Reward);
            Merge(r.UpdateUserInfo);
            // The shop may have gone while the request was under way, so its instance is looked up
            // and tested here.
            if (PopupPurchase* shop = PopupPurchase::instance().get()) shop->CheckWatchAd();
        });
}

bool RequestGetDailyReward(HTTPGetDailyRewardsRequest request) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    HTTP::OperationOptions o;
    // The status is ignored, so the popup closes on a transport failure as well as on a refusal.
    o.onFailure = [](std::optional<HTTP_STATUS_CODE>) { PopupDailyReward::DestroyPopup(); };
    return http->Send<Operation::RequestGetDailyRewards>(
        std::move(request),
        [](HTTPGetDailyRewardsResponse& r) {
            Merge(r.UpdateUserInfo);
            PopupDailyReward::DestroyPopup();
        },
        std::move(o));
}

bool RequestMuaExp(int exp, UnlockTreeEnum treeEnum, int updateID) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    HTTPMuaExpRequest request;
    request.Exp = exp;
    request.Tree = treeEnum;
    request.UpdateID = updateID;
    HTTP::OperationOptions o;
    o.onFailure = [](std::optional<HTTP_STATUS_CODE> status) {
        // After the transport check the gem shop closes whatever the reply holds.
        if (status) PopupPurchase::DestroyPopup();
    };
    return http->Send<Operation::MuaExp>(
        std::move(request),
        [](HTTPMuaExpResponse& r) {
            PopupPurchase::DestroyPopup();
            Track("UnlockSystemUp", {{"Name", r.unlockNodeName}});
            Track("TieuGemMuaExpTrongAmory", {{"GemsSpent", r.gemsSpent}});
            // Merged before the hub check, so the purchase reaches the user data even when the hub
            // is not up. The result is kept because the popups below depend on it.
            const auto update = Merge(r.UInfo);
            PopupUnlockChapter::DestroyPopup();
            if (!GUIScreenMain::Instance()) return;
            // The gain can be absent or 0, and neither opens the popup; a gain of 2 opens it with
            // 2.
            if (update.levelUp && *update.levelUp > 0) PopupUpLevel::Create(*update.levelUp);
            if (update.chapterUnlocked) menu::ShowChapterUnlocked();
            if (GUIContainerUnlockSystem* trees = menu::SkillTrees()) {
                // The click handler runs before the trees take the unlocked tier and node from the
                // reply; keep this order.
                trees->OnCurrentTierNodeClick();
                trees->UpdateFromResponse(r.unlockTier, r.unlockNodeName);
            }
            ui::UITools::PlaySound("UnlockSkill");
            PopupBuyBPToUnlock::DestroyPopup();
        },
        std::move(o));
}

bool RequestMuaGold(HTTPMuaGoldRequest request) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    return http->Send<Operation::MuaGold>(std::move(request), [](HTTPMuaGoldResponse& r) {
        Merge(r.UpdateUserInfo);
        // A bundle is finished once its gold is merged, so only its success popup is left to show.
        // In the other case the exchange was opened to pay for something else, and UseGoldToUnlock
        // carries on with that after the merge.
        if (r.Type == MuaGoldType::BUNDLE) {
            PopupGoldPurchaseSuccess::Create(r.Level);
            PopupBuyGoldToUnlock::DestroyPopup();
        } else {
            // The wait closes first, so the held purchase can open its own.
            if (HTTP* h = HTTP::Existing()) h->CloseNetworkWait();
            if (PopupBuyGoldToUnlock* exchange = PopupBuyGoldToUnlock::instance().get())
                exchange->UseGoldToUnlock();
        }
    });
}

}  // namespace game::economy
