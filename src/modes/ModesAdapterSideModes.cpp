// The side modes' side of the modes adapter: player versus player, challenge, farm and its cycles,
// the weekly event, the daily event and boss fight, endless. Every call finds the popup's
// class-level instance afresh.
#include "engine/World.h"
#include "menu/GUIEventButton.h"
#include "modes/ModesAdapter.h"
#include "modes/PopupChallengeInfo.h"
#include "modes/PopupCycleInfo.h"
#include "modes/PopupDailyEvent.h"
#include "modes/PopupDanhBoss.h"
#include "modes/PopupEndlessInfo.h"
#include "modes/PopupFarmInfo.h"
#include "modes/PopupPVPInfo.h"
#include "modes/PopupPVPMissionResult.h"
#include "modes/PopupPVPPreMatch.h"
#include "modes/PopupPVPShowReward.h"
#include "modes/PopupUpCycle.h"
#include "modes/PopupWeeklyEventInfo.h"

namespace game {

using namespace engine;

// The menus' open calls are plain forwards to the popups' static functions. They return nothing,
// so a menu cannot learn from the call whether a popup opened.
void ModesAdapter::OpenChallengeInfo() {
    PopupChallengeInfo::Create();
}
void ModesAdapter::OpenUpCycle() {
    PopupUpCycle::Create();
}
void ModesAdapter::OpenPVPShowReward() {
    PopupPVPShowReward::Create();
}
void ModesAdapter::OpenCycleInfo() {
    PopupCycleInfo::Create();
}
// The chapter is passed on unchecked; any range check is up to the popup.
void ModesAdapter::OpenFarmInfo(int chapter) {
    PopupFarmInfo::Create(chapter);
}
void ModesAdapter::OpenWeeklyEventInfo() {
    PopupWeeklyEventInfo::Create();
}
void ModesAdapter::OpenPVPInfo() {
    PopupPVPInfo::Create();
}
void ModesAdapter::OpenDailyEvent() {
    PopupDailyEvent::Create();
}
void ModesAdapter::OpenEndlessInfo() {
    PopupEndlessInfo::Create();
}
// Calls Init instead of Create, unlike the open calls above.
void ModesAdapter::ChallengeNextRandomMission() {
    PopupChallengeInfo::Init();
}

void ModesAdapter::PopupPVPMissionResult_Create(bool isMainWin, const std::string& message,
                                                std::function<void()> action) {
    // The action is moved into the call, so the parameter must not be used after this line.
    PopupPVPMissionResult::Create(isMainWin, message, std::move(action));
}
// Tests only that an instance exists, so a popup that exists but is hidden still counts as open.
bool ModesAdapter::IsFarmPopupOpen() const {
    return PopupFarmInfo::instance().get() != nullptr;
}
// Does nothing when no farm popup exists, so the mission may call it without asking
// IsFarmPopupOpen first.
void ModesAdapter::StopFarmRollingAt(const std::string& sceneName) {
    if (PopupFarmInfo* p = PopupFarmInfo::instance().get()) p->StopRollingAnimAtMission(sceneName);
}
void ModesAdapter::CloseFarmPopup() {
    PopupFarmInfo::DestroyPopup();
}
void ModesAdapter::CloseFarmCyclePopup() {
    PopupCycleInfo::DestroyPopup();
}
void ModesAdapter::OpenPvpPreMatch(const std::string& sceneName) {
    PopupPVPPreMatch::Create(sceneName);
}
void ModesAdapter::ClosePvpInfoPopup() {
    PopupPVPInfo::DestroyPopup();
}
// An empty boss value is passed on as it is; the popup has to handle a call without hit data.
void ModesAdapter::OpenBossPopup(const std::optional<BossHitInfo>& boss) {
    PopupDanhBoss::Create(boss);
}
void ModesAdapter::SetDailyEventCooldown(platform::DateTime from) {
    // Each daily event button that has a countdown label gets the same start time. Buttons of
    // other types and those without the label are skipped, and with no match the call does
    // nothing.
    for (GUIEventButton* button : FindObjectsOfType<GUIEventButton>(true))
        if (button->Type == GUIButtonType::DAILYEVENT && button->lblTimeCD) button->SetTimeCoolDown(from);
}
void ModesAdapter::CloseDailyEventPopup() {
    PopupDailyEvent::DestroyPopup();
}

}  // namespace game
