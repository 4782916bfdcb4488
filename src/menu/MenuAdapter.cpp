#include "menu/MenuAdapter.h"

#include "engine/Log.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/GUIContainerCampaign.h"
#include "menu/GUIContainerUnlockSystem.h"
#include "menu/GUIScreenMain.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "menu/PopupUnlockChapter.h"
#include "menu/TopGadgetPanel.h"
#include "net/HTTP.h"
#include "net/screens/MainGUIManager.h"
#include "net/services/TavikAnalytics.h"
#include "ui/UITools.h"

namespace game {

using namespace engine;

namespace {

GUI_CONTAINER_TYPE TypeOf(IMenuHubHooks::Container c) {
    switch (c) {
        case IMenuHubHooks::Container::MAIN:
            return GUI_CONTAINER_TYPE::MAIN;
        case IMenuHubHooks::Container::CAMPAIGN:
            return GUI_CONTAINER_TYPE::CAMPAIGN;
        case IMenuHubHooks::Container::UNLOCK_SYSTEM:
            return GUI_CONTAINER_TYPE::UNLOCK_SYSTEM;
        case IMenuHubHooks::Container::BASE:
            return GUI_CONTAINER_TYPE::BASE;
    }
    return GUI_CONTAINER_TYPE::BOSS;
}

CenterGadgetPanel* CenterOf(GUIScreenMain* hub) {
    return hub ? hub->centerGadgetPanel() : nullptr;
}

GUIContainerUnlockSystem* SkillTrees() {
    CenterGadgetPanel* center = CenterOf(GUIScreenMain::Instance());
    return center ? center->UnlockSystemContainer.get() : nullptr;
}

IModePopups& Modes(const char* what) {
    return MenuServices::Modes(what);
}

// Installed once for the World the start-up manager runs in.
void InstallForStartup(World& world) {
    MenuAdapter::Install(world);
}
[[maybe_unused]] const bool kInstallerAdded = StartupHooks::AddInstaller(&InstallForStartup);

}  // namespace

std::shared_ptr<MenuAdapter> MenuAdapter::Install(World& world) {
    auto adapter = std::make_shared<MenuAdapter>();
    StartupHooks& hooks = world.GetSystem<StartupHooks>();
    hooks.menu = adapter;
    hooks.welcome = adapter;
    if (HTTP* http = HTTP::Instance()) http->SetEconomyScreens(adapter);
    return adapter;
}

GUIScreenMain* MenuAdapter::Hub() {
    return dynamic_cast<GUIScreenMain*>(MainGUIManager::getScreen(GAME_SCREEN::GUIScreenMain));
}

bool MenuAdapter::HubShows(Container container) {
    CenterGadgetPanel* center = CenterOf(Hub());
    return center && center->CheckCurrentContainer(TypeOf(container));
}

void MenuAdapter::HubDisplayMain() {
    if (CenterGadgetPanel* center = CenterOf(Hub())) center->DisplayMain();
}

void MenuAdapter::HubTopBack() {
    if (GUIScreenMain* hub = Hub()) hub->OnClick_TopBack();
}

void MenuAdapter::HubQuit() {
    if (GUIScreenMain* hub = Hub()) hub->Quit();
}

bool MenuAdapter::HasHub() {
    return Hub() != nullptr;
}

void MenuAdapter::ShowSocialAvatar(const platform::SocialPicture& picture) {
    GUIScreenMain* hub = GUIScreenMain::Instance();
    if (hub && hub->topGadgetPanel()) hub->topGadgetPanel()->ChangeAvatarFromFB(picture);
}

void MenuAdapter::RefreshTopPanel() {
    GUIScreenMain* hub = GUIScreenMain::Instance();
    if (hub && hub->topGadgetPanel()) hub->topGadgetPanel()->UpdateData();
}

void MenuAdapter::OpenChapterUnlocked() {
    PopupUnlockChapterSuccess::Create();
    CenterGadgetPanel* center = CenterOf(GUIScreenMain::Instance());
    if (!center || !center->CampaignContainer) return;
    const HTTPUserInfo* user = menu::User();
    if (user && user->ChapterInfoList) center->CampaignContainer->Init(center, *user->ChapterInfoList);
}

void MenuAdapter::OpenLevelUp(int levels) {
    Modes("the level-up popup").OpenLevelUp(levels);
}

void MenuAdapter::CloseEnergyPopup() {
    Modes("the energy popup").CloseEnergyPopup();
}

void MenuAdapter::PlaySound(const std::string& name) {
    ui::UITools::PlaySound(name);
}

void MenuAdapter::ChallengeNextRandomMission() {
    Modes("the challenge popup").ChallengeNextRandomMission();
}

void MenuAdapter::HidePurchasePopup() {
    Modes("the gem shop").HidePurchasePopup();
}

void MenuAdapter::ClosePurchasePopup() {
    Modes("the gem shop").ClosePurchasePopup();
}

void MenuAdapter::RefreshPurchaseWatchAd() {
    Modes("the gem shop").RefreshPurchaseWatchAd();
}

void MenuAdapter::OpenVideoReward(int rewardType, int amount) {
    Modes("the video reward popup").OpenVideoReward(rewardType, amount);
}

void MenuAdapter::CloseDailyRewardPopup() {
    Modes("the daily reward popup").CloseDailyRewardPopup();
}

void MenuAdapter::CloseUnlockChapterPopup() {
    PopupUnlockChapter::DestroyPopup();
}

bool MenuAdapter::HasMainScreen() const {
    return GUIScreenMain::Instance() != nullptr;
}

void MenuAdapter::UnlockTreeReselectCurrentNode() {
    if (GUIContainerUnlockSystem* trees = SkillTrees()) trees->OnCurrentTierNodeClick();
}

void MenuAdapter::UnlockTreeUpdate(int unlockTier, const std::string& unlockNodeName) {
    if (GUIContainerUnlockSystem* trees = SkillTrees()) trees->UpdateFromResponse(unlockTier, unlockNodeName);
}

void MenuAdapter::UnlockTreeReset() {
    if (GUIContainerUnlockSystem* trees = SkillTrees()) trees->OnReset();
}

void MenuAdapter::CloseBuyBPPopup() {
    Modes("the battle-point purchase popup").CloseBuyBPPopup();
}

void MenuAdapter::OpenGoldBought(int level) {
    Modes("the gold shop").OpenGoldBought(level);
}

void MenuAdapter::CloseBuyGoldPopup() {
    Modes("the gold exchange popup").CloseBuyGoldPopup();
}

void MenuAdapter::UseGoldToUnlock() {
    Modes("the gold exchange popup").UseGoldToUnlock();
}

void MenuAdapter::TrackEvent(const std::string& name, const platform::AnalyticsParams& params) {
    if (TavikAnalytics* analytics = TavikAnalytics::Instance()) analytics->TavikTrackingEvent(name, params);
}

}  // namespace game
