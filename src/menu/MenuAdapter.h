#pragma once
// The menu's run-long adapter for the hooks that the server client and the start-up declare: the
// hub screen as the back-key chain, the social login and the user-data merge reach it, the welcome
// popups of the menu scene, and the menu screens and popups of the economy replies (those of the
// side modes are handed on to them, see MenuServices). It holds no scene object: every call finds
// the hub and its containers afresh, so no unloaded scene is ever called.
//
// The start-up installs it once for its World (the menu library registers its installer when it is
// loaded); tests call Install themselves.
#include <memory>

#include "engine/World.h"
#include "net/NetHooks.h"
#include "net/startup/StartupHooks.h"

namespace game {

class GUIScreenMain;

class MenuAdapter final : public IMenuHubHooks, public IMenuWelcomeHooks, public IEconomyScreens {
public:
    // Into the World's start-up hooks and its server client.
    static std::shared_ptr<MenuAdapter> Install(engine::World& world);

    // IMenuHubHooks
    bool HubShows(Container container) override;
    void HubDisplayMain() override;
    void HubTopBack() override;
    void HubQuit() override;
    bool HasHub() override;
    void ShowSocialAvatar(const platform::SocialPicture& picture) override;
    void RefreshTopPanel() override;

    // IMenuWelcomeHooks and IEconomyScreens (the same two operations for both): the chapter-unlocked
    // popup (and the campaign container rebuilt when the hub stands), the level-up popup.
    void OpenChapterUnlocked() override;
    void OpenLevelUp(int levels) override;

    // IEconomyScreens
    void CloseEnergyPopup() override;
    void PlaySound(const std::string& name) override;
    void ChallengeNextRandomMission() override;
    void HidePurchasePopup() override;
    void ClosePurchasePopup() override;
    void RefreshPurchaseWatchAd() override;
    void OpenVideoReward(int rewardType, int amount) override;
    void CloseDailyRewardPopup() override;
    void CloseUnlockChapterPopup() override;
    bool HasMainScreen() const override;
    void UnlockTreeReselectCurrentNode() override;
    void UnlockTreeUpdate(int unlockTier, const std::string& unlockNodeName) override;
    void UnlockTreeReset() override;
    void CloseBuyBPPopup() override;
    void OpenGoldBought(int level) override;
    void CloseBuyGoldPopup() override;
    void UseGoldToUnlock() override;
    void TrackEvent(const std::string& name, const platform::AnalyticsParams& params) override;

private:
    // The hub of the scene, asked of the screen manager (which loads it when missing).
    static GUIScreenMain* Hub();
};

}  // namespace game
