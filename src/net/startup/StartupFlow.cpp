/*
 * Passes calls from the server client, the settings manager and the replay data on to the start-up
 * manager, the popups, the loading screen and the service wrappers. Install registers this one
 * object with all of its callers and Uninstall withdraws it. The class has no fields: targets are
 * looked up at the time of the call, so one that is absent then may be found by the next call. The
 * login configuration lives in the start-up manager's LoginResponse, which SetLoginConfig fills
 * and ConfigBundle later reads through GetLoginConfig.
 */
#include "net/startup/StartupFlow.h"

#include "engine/Log.h"
#include "engine/render/RenderSettings.h"
#include "net/HTTP.h"
#include "net/popups/PopupRating.h"
#include "net/popups/PopupReplaceAccount.h"
#include "net/popups/PopupSetting.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/screens/MainGUIManager.h"
#include "net/services/FacebookLoginManager.h"
#include "net/services/PushNotificationManager.h"
#include "net/services/TavikGPGS.h"
#include "net/startup/MainGameManager.h"
#include "net/startup/ScreenLogin.h"
#include "net/startup/StartupHooks.h"
#include "platform/Services.h"

namespace game {

using namespace engine;

void StartupFlow::Install() {
    if (HTTP* http = HTTP::Instance()) {
        // Needs a shared_ptr that already owns this object, otherwise it throws std::bad_weak_ptr;
        // the start-up manager's flow_ is such an owner.
        auto self = shared_from_this();
        http->SetLoginFlow(self);
        http->SetAccountScreens(self);
        http->SetUserDataListener(self);
        http->SetSceneLoader(self);
    }
    // These two registrations pass a plain pointer, which does not keep the object alive, so
    // Uninstall has to run before it is destroyed.
    SettingManager::SetHost(this);
    MissionReplayData::SetAvatarUrlSource(this);
}

void StartupFlow::Uninstall() {
    // Cleared only while they still point here, so a flow installed later keeps its own
    // registration. Both checks come before the World test and therefore also run when no World is
    // left.
    if (SettingManager::Host() == this) SettingManager::SetHost(nullptr);
    if (MissionReplayData::AvatarUrlSource() == this) MissionReplayData::SetAvatarUrlSource(nullptr);
    if (!World::HasCurrent()) return;
    // The client outlives no World; it is only told when it is still there.
    if (HTTP* http = HTTP::Instance()) {
        http->SetLoginFlow(nullptr);
        http->SetAccountScreens(nullptr);
        http->SetUserDataListener(nullptr);
        http->SetSceneLoader(nullptr);
    }
}

// ---- login road

void StartupFlow::OnLoginFailed() {
    ScreenLogin* login = nullptr;
    if (MainGUIManager* gui = MainGUIManager::instance())
        login = dynamic_cast<ScreenLogin*>(gui->GetScreen(GAME_SCREEN::ScreenLogin, false));
    // Lets StartLogin accept the next press. The cast gives null for a missing screen or one of
    // another type, and then there is no latch to lower.
    if (login) login->IsLogging = false;
}

void StartupFlow::SetLoginConfig(const LoginConfig& config) {
    if (MainGameManager* m = MainGameManager::Instance()) m->LoginResponse = config;
}

const LoginConfig* StartupFlow::GetLoginConfig() const {
    MainGameManager* m = MainGameManager::Instance();
    // The pointer aims into the manager's own optional, so use it at once: a new login
    // configuration overwrites what it points to.
    return m && m->LoginResponse ? &*m->LoginResponse : nullptr;
}

void StartupFlow::OnLoginAccepted(const HTTPUserInfo& user) {
    Log::Info("login: accepted; downloading the configuration bundle");
    // The follow-ups from here on are independent, and a missing manager or wrapper skips its own
    // step without stopping the others.
    if (MainGameManager* m = MainGameManager::Instance()) m->DownloadAndCachAssetsBundle();
    if (TavikGPGS* gpgs = TavikGPGS::Instance()) {
        // The consecutive-login count needs the reply's Gamer; the chapter achievements on the
        // next line are processed with or without it.
        if (user.Gamer) gpgs->ProcessLoginConsecutively(user.Gamer->LoginConsecutively);
        gpgs->ProcessClearChapterAchievements();
    }
    if (PushNotificationManager* push = PushNotificationManager::Instance()) push->SetPushComeBackData();
    // Just raises a mark; the direct request for the picture is LoadSocialAvatar.
    if (FacebookLoginManager* social = FacebookLoginManager::Instance()) social->isNeedToLoadFBAvar = true;
}

void StartupFlow::OpenUrl(const std::string& url) { platform::Services::Current().urlOpener->OpenURL(url); }

// ---- account popups

void StartupFlow::CloseSettingsPopup() { PopupSetting::DestroyPopup(); }

void StartupFlow::CloseConflictPopup() { PopupReplaceAccount::DestroyPopup(); }

void StartupFlow::OpenConflictPopup(const GamerInfo& device, const GamerInfo& server,
                                    const HTTPCheckAndLinkRequest& request,
                                    std::function<void(bool isChoiceServer)> resolve) {
    // Holds its own copy of resolve, so the popup can answer after this function has returned. An
    // empty resolve is tested first because calling one would throw.
    auto choose = [resolve](HTTPResolveLinkConflictRequest answer) {
        if (resolve) resolve(answer.IsChoiceServer);
    };
    // The same callback fills both slots, so whichever the popup calls, the choice is read from
    // IsChoiceServer.
    PopupReplaceAccount::Create(device, server, request, choose, choose);
}

void StartupFlow::LoadSocialAvatar() {
    if (FacebookLoginManager* social = FacebookLoginManager::Instance()) social->LoadAvatarFb();
}

// ---- after a merge of user data

void StartupFlow::SetLevelUp(int levels) {
    // Stored for the menu to pick up later, not shown here. The value replaces the earlier one: 2
    // followed by 1 leaves 1, not 3.
    if (LoadingGUIManager* l = LoadingGUIManager::Instance()) l->level_up = levels;
}

void StartupFlow::SetFarmCycleUp(int cycles) {
    if (LoadingGUIManager* l = LoadingGUIManager::Instance()) l->cycle_level_up = cycles;
}

void StartupFlow::RaiseChapterUnlocked() {
    if (LoadingGUIManager* l = LoadingGUIManager::Instance()) l->isUnlockNewChapter = true;
}

void StartupFlow::RefreshTopPanel() {
    if (IMenuHubHooks* menu = StartupHooks::Current().menu.get()) menu->RefreshTopPanel();
}

void StartupFlow::UpdateTimeTheLuc(const HTTPUserInfo&) {
    // The user data passed in is ignored; the manager is called without it.
    if (MainGameManager* m = MainGameManager::Instance()) m->UpdateTimeTheLuc();
}

void StartupFlow::ReportBattlePoints(int battlePoint) {
    TavikGPGS* gpgs = TavikGPGS::Instance();
    if (!gpgs) return;
    // Every code receives the full amount, not a share: 300 battle points are reported as 300 to
    // each of the five.
    for (AchievementCode code : {AchievementCode::Collector_1, AchievementCode::Collector_2, AchievementCode::Collector_3,
                                 AchievementCode::Collector_4, AchievementCode::Collector_5})
        gpgs->IncrementAchievement(code, battlePoint, true);
}

// ---- scenes

void StartupFlow::LoadScene(const std::string& sceneName) {
    if (LoadingGUIManager* l = LoadingGUIManager::Instance()) l->LoadScene(sceneName);
    else Log::Error("start-up: no loading-screen manager to load {}", sceneName);
}

// ---- settings manager

void StartupFlow::SetShaderLevel(int level) { Shader::SetGlobalMaximumLOD(level); }

const std::vector<ChapterInfo>* StartupFlow::UserChapters() const {
    HTTP* http = HTTP::Instance();
    if (!http || !http->UserInfo().ChapterInfoList) return nullptr;
    // Points into the client's user data, so read it at once and do not keep it across a change of
    // that data.
    return &*http->UserInfo().ChapterInfoList;
}

void StartupFlow::OpenRatingPopup() { PopupRating::Create(); }

void StartupFlow::LoadSceneLogin() { LoadScene(HTTP::kSceneLogin); }

std::optional<ConfigBundleInfo> StartupFlow::ConfigBundle() const {
    const LoginConfig* cfg = GetLoginConfig();
    if (!cfg) return std::nullopt;
    // Filled by position: address, version, checksum. The version becomes an unsigned 32-bit
    // number, so it keeps its value only when it is not negative.
    return ConfigBundleInfo{cfg->cfgAndroidUrl, static_cast<std::uint32_t>(cfg->cfgVer), cfg->cfgAndroidCRC};
}

// ---- replays

std::string StartupFlow::GetAvatarUrl() const {
    TavikGPGS* gpgs = TavikGPGS::Instance();
    return gpgs ? gpgs->GetAvatarUrl() : std::string();
}

}  // namespace game
