/*
 * Carries the server client's requests over to the running mission, its popups and the side modes.
 * A static initialiser registers an installer, which later creates one hooks object and shares it
 * between the client and the start-up hooks. Loss counts, end reports and analytics go on to
 * missionops, while restarts, revives and pauses go to the scene's mission manager. Targets are
 * looked up on each call and not kept, so the hooks outlive scene changes. When a target is
 * absent, the call does nothing or takes a simpler way, such as loading the scene directly.
 */
#include "mission/MissionHooks.h"

#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "foundation/SettingManager.h"
#include "foundation/UlqDebug.h"
#include "mission/MissionOperations.h"
#include "missionapi/Directory.h"
#include "missionapi/IHud.h"
#include "missionapi/IMission.h"
#include "missionapi/IModes.h"
#include "missionapi/MissionNames.h"
#include "net/HTTP.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/screens/MainGUIManager.h"

namespace game {

using namespace engine;

namespace {

// The side modes' popups, which are not in this library; null (logged once) while none are
// installed.
ISideModePopups* SideModes(const char* popup, const char* fallback) {
    // The fallback text is only logged. Whoever gets null back has to carry out what the text
    // promises.
    ISideModePopups* modes = ISideModePopups::Get();
    if (!modes) LogMissingOnce(popup, fallback);
    return modes;
}

void LoadSceneBehindLoading(const std::string& sceneName) {
    if (LoadingGUIManager* loading = LoadingGUIManager::Instance())
        loading->LoadScene(sceneName);
    else
        SceneManager::LoadScene(sceneName);
}

IMissionPopups* Popups(const char* what, const char* fallback) {
    IMissionPopups* popups = IMissionPopups::Get();
    if (!popups) LogMissingOnce(what, fallback);
    return popups;
}

// Added to the start-up's installers when this library is loaded.
void InstallForStartup(World&) {
    InstallMissionHooks();
}
// Exists for its side effect: the initialiser registers the installer before anything here is
// called, and nothing reads the value. Removing it as unused would leave the hooks uninstalled.
[[maybe_unused]] const bool kInstallerAdded = StartupHooks::AddInstaller(&InstallForStartup);

}  // namespace

void InstallMissionHooks() {
    // One object serves the client in both of its roles and the start-up hooks, with shared
    // ownership. Only a client that exists at this moment receives it here. Another call builds a
    // new object and replaces the earlier one in these places.
    auto hooks = std::make_shared<MissionHooks>();
    if (HTTP* http = HTTP::Instance()) {
        http->SetMissionFlow(hooks);
        http->SetMissionScreens(hooks);
    }
    StartupHooks::Current().mission = hooks;
}

// ---- IMissionFlow

void MissionHooks::CountLossOnce() {
    missionops::CountLossOnce();
}

void MissionHooks::ReportEndOnce(bool win, std::optional<bool> x5) {
    missionops::ReportEndOnce(win, x5);
}

void MissionHooks::SendEndMission(HTTPEndMissionRequest request) {
    missionops::SendEndMission(std::move(request));
}

void MissionHooks::TrackEvent(const std::string& name, const platform::AnalyticsParams& params) {
    missionops::TrackEvent(name, params);
}

void MissionHooks::MarkTutorialDone() {
    IGUIManager* hud = IGUIManager::Instance();
    // Written only when the HUD has a tutorial manager, so finishing an ordinary mission does not
    // mark the tutorial as done. The mark is a stored preference and outlasts the scene.
    if (hud && hud->TutorialGuiManager()) PlayerPrefs::SetInt(kTutorialDonePref, 1);
}

void MissionHooks::RestartLevelLocally() {
    // Unlike the popups' fallbacks, this warning comes on each call: without a manager the restart
    // does not happen.
    if (IGameManager* gm = IGameManager::Instance())
        gm->RestartLevel();
    else
        UlqDebug::LogWarning("mission hooks: a local restart without a mission manager in the scene");
}

// Where the player comes back is the manager's choice, made from what the death left behind; it
// may also reload the scene for it.
void MissionHooks::RevivePlayer() {
    if (IGameManager* gm = IGameManager::Instance())
        gm->HoiSinhMainPlayerInStoryMode();
    else
        UlqDebug::LogWarning("mission hooks: a revive without a mission manager in the scene");
}

std::optional<MissionReplayBinaryString> MissionHooks::ReplayOfRun(bool stampEndTime) {
    return missionops::ReplayOfRun(stampEndTime);
}

// ---- IMissionScreens

void MissionHooks::PlaySound(Sound sound) {
    SettingManager* settings = SettingManager::Instance().get();
    if (!settings) {
        LogMissingOnce("SettingManager",
                       "no settings manager: the mission operations' sounds are not played");
        return;
    }
    // There is no default, so a new Sound value stays silent until it gets a case here.
    switch (sound) {
        case Sound::StartBattle:
            settings->PlaySoundStartBattle();
            break;
        case Sound::ConfirmHoiSinh:
            settings->PlaySoundConfirmHoiSinh();
            break;
    }
}

void MissionHooks::PlaySoundStartBattle() {
    PlaySound(Sound::StartBattle);
}
void MissionHooks::PlaySoundConfirmHoiSinh() {
    PlaySound(Sound::ConfirmHoiSinh);
}

bool MissionHooks::IsFarmPopupOpen() const {
    ISideModePopups* modes = ISideModePopups::Get();
    // Without side modes no farm popup can be open, so the answer is false.
    return modes && modes->IsFarmPopupOpen();
}

void MissionHooks::StopFarmRollingAt(const std::string& sceneName) {
    if (ISideModePopups* modes =
            SideModes("PopupFarmInfo", "no farm popup: the farm mission's scene loads at once"))
        modes->StopFarmRollingAt(sceneName);
    else if (!sceneName.empty())
        LoadSceneBehindLoading(sceneName);
}

void MissionHooks::CloseFarmPopup() {
    // The closing calls stay quiet without side modes, while most of the opening ones log: with no
    // popups there is nothing to close and nothing is lost.
    if (ISideModePopups* modes = ISideModePopups::Get()) modes->CloseFarmPopup();
}
void MissionHooks::CloseFarmCyclePopup() {
    if (ISideModePopups* modes = ISideModePopups::Get()) modes->CloseFarmCyclePopup();
}
void MissionHooks::ClosePvpInfoPopup() {
    if (ISideModePopups* modes = ISideModePopups::Get()) modes->ClosePvpInfoPopup();
}
void MissionHooks::CloseDailyEventPopup() {
    if (ISideModePopups* modes = ISideModePopups::Get()) modes->CloseDailyEventPopup();
}

void MissionHooks::OpenPvpPreMatch(const std::string& sceneName) {
    if (ISideModePopups* modes =
            SideModes("PopupPVPPreMatch", "no pre-match popup: the match's scene loads at once")) {
        modes->OpenPvpPreMatch(sceneName);
        return;
    }
    // Without the popup both steps are done here, the load and the switch to the in-game screen.
    // With it the method has returned already and leaves both alone.
    LoadSceneBehindLoading(sceneName);
    ShowInGameScreen();
}

void MissionHooks::ShowInGameScreen() {
    MainGUIManager::setScreen(GAME_SCREEN::ScreeenInGame);
}

void MissionHooks::OpenEnergyPopup() {
    if (ISideModePopups* modes =
            SideModes("PopupEnergy", "no energy popup: a restart without the energy for it does nothing"))
        modes->OpenEnergyPopup();
}

void MissionHooks::OpenPurchasePopup() {
    if (ISideModePopups* modes =
            SideModes("PopupPurchase", "no gems popup: a revive without the gems for it does nothing"))
        modes->OpenPurchasePopup();
}

void MissionHooks::CloseDefeatPopup() {
    // Closes what GameManager::OpenDefeatPopup opened; without popups there was none.
    if (IMissionPopups* popups = IMissionPopups::Get()) popups->PopupMissionLose_DestroyPopup();
}

void MissionHooks::OpenBossPopup(const std::optional<BossHitInfo>& boss) {
    if (ISideModePopups* modes =
            SideModes("PopupDanhBoss", "no boss fight popup: the boss information is kept only"))
        modes->OpenBossPopup(boss);
}

void MissionHooks::SetDailyEventCooldown(platform::DateTime from) {
    if (ISideModePopups* modes =
            SideModes("GUIEventButton", "no daily-event button: its cool-down is not shown"))
        modes->SetDailyEventCooldown(from);
}

// Answers the request sent by GameManager::FinishBossFight, which stopped time. Without popups the
// menu is loaded here, as nothing else would lead out of the finished fight.
void MissionHooks::OpenBossResult(const HTTPEndBossMissionResponse& reply) {
    if (IMissionPopups* popups =
            Popups("PopupHoanThanh", "no mission popups: the boss fight goes back to the menu"))
        popups->PopupHoanThanh_CreateHoanThanhBoss(reply);
    else
        LoadSceneBehindLoading(names::kSceneMain);
}

// ---- IMissionSceneHooks

bool MissionHooks::HasMissionManager() const {
    return IGameManager::Instance() != nullptr;
}

bool MissionHooks::IsPause() const {
    IGameManager* gm = IGameManager::Instance();
    // No manager reads as not paused; callers that need to tell the two apart can ask
    // HasMissionManager.
    return gm && gm->IsPause();
}

void MissionHooks::SetPause(bool pause) {
    if (IGameManager* gm = IGameManager::Instance()) gm->SetPause(pause);
}

// Tries the HUD, then the pause popup, and at last only sets the pause flag. SetPause is called
// here in that last case alone; the other two leave pausing to what they open.
void MissionHooks::ShowMenuIngamePopup() {
    if (IGUIManager* hud = IGUIManager::Instance()) {
        hud->ShowMenuIngamePopup();
        return;
    }
    LogMissingOnce("GUIManager", "no HUD in the scene: the pause popup opens by itself");
    if (IMissionPopups* popups = IMissionPopups::Get())
        popups->PopupPause_Create();
    else
        SetPause(true);
}

bool MissionHooks::TutorialPopupExists() const {
    return ITutorialPopup::instance() != nullptr;
}

// Not the same as TutorialPopupExists: a popup can exist in the scene while hidden, which gives
// true there and false here.
bool MissionHooks::TutorialPopupShowing() const {
    ITutorialPopup* tutorial = ITutorialPopup::instance();
    return tutorial && tutorial->isShowing();
}

}  // namespace game
