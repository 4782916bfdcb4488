// The side modes' side of the modes adapter: player versus player, challenge, farm and its cycles,
// the weekly event, the daily event and boss fight, endless.
#include "engine/Scene.h"
#include "missionapi/Directory.h"
#include "modes/ModesAdapter.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/screens/MainGUIManager.h"

namespace game {

using namespace engine;

namespace {

void NotBuilt(const char* popup) {
    LogMissingOnce(popup, "not built yet: nothing opens");
}

void LoadSceneBehindLoading(const std::string& sceneName) {
    if (LoadingGUIManager* loading = LoadingGUIManager::Instance())
        loading->LoadScene(sceneName);
    else
        SceneManager::LoadScene(sceneName);
}

}  // namespace

void ModesAdapter::OpenChallengeInfo() {
    NotBuilt("PopupChallengeInfo");
}
void ModesAdapter::OpenUpCycle() {
    NotBuilt("PopupUpCycle");
}
void ModesAdapter::OpenPVPShowReward() {
    NotBuilt("PopupPVPShowReward");
}
void ModesAdapter::OpenCycleInfo() {
    NotBuilt("PopupCycleInfo");
}
void ModesAdapter::OpenFarmInfo(int) {
    NotBuilt("PopupFarmInfo");
}
void ModesAdapter::OpenWeeklyEventInfo() {
    NotBuilt("PopupWeeklyEventInfo");
}
void ModesAdapter::OpenPVPInfo() {
    NotBuilt("PopupPVPInfo");
}
void ModesAdapter::OpenDailyEvent() {
    NotBuilt("PopupDailyEvent");
}
void ModesAdapter::OpenEndlessInfo() {
    NotBuilt("PopupEndlessInfo");
}
void ModesAdapter::ChallengeNextRandomMission() {
    NotBuilt("PopupChallengeInfo");
}

void ModesAdapter::PopupPVPMissionResult_Create(bool, const std::string&, std::function<void()> action) {
    // Without the result popup its button's action runs at once.
    NotBuilt("PopupPVPMissionResult");
    if (action) action();
}
bool ModesAdapter::IsFarmPopupOpen() const {
    return false;
}
void ModesAdapter::StopFarmRollingAt(const std::string& sceneName) {
    NotBuilt("PopupFarmInfo");
    if (!sceneName.empty()) LoadSceneBehindLoading(sceneName);
}
void ModesAdapter::CloseFarmPopup() {}
void ModesAdapter::CloseFarmCyclePopup() {}
void ModesAdapter::OpenPvpPreMatch(const std::string& sceneName) {
    NotBuilt("PopupPVPPreMatch");
    LoadSceneBehindLoading(sceneName);
    MainGUIManager::setScreen(GAME_SCREEN::ScreeenInGame);
}
void ModesAdapter::ClosePvpInfoPopup() {}
void ModesAdapter::RefreshChallengePopup() {
    NotBuilt("PopupChallengeInfo");
}
void ModesAdapter::OpenBossPopup(const std::optional<BossHitInfo>&) {
    NotBuilt("PopupDanhBoss");
}
void ModesAdapter::SetDailyEventCooldown(platform::DateTime) {
    NotBuilt("GUIEventButton");
}
void ModesAdapter::CloseDailyEventPopup() {}

}  // namespace game
