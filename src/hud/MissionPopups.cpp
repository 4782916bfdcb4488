/*
 * Forwards each popup request made through IMissionPopups to the static functions of the popup
 * class concerned. The factory keeps no record of what is open; where a live popup is needed, it
 * asks the popup class for it. Loading the library installs the factory as the default service, so
 * callers need no setup call.
 */
#include "hud/MissionPopups.h"

#include "hud/BloodSpatterPopup.h"
#include "hud/IntroPopup.h"
#include "hud/MessageInGamePopup.h"
#include "hud/PopupBossRevival.h"
#include "hud/PopupHoanThanh.h"
#include "hud/PopupMissionLose.h"
#include "hud/PopupMissionVictory.h"
#include "hud/PopupPause.h"
#include "hud/TutorialPopup.h"
#include "missionapi/Directory.h"

namespace game {

namespace {
// Installed for the run as soon as the library is loaded.
[[maybe_unused]] const bool kInstalled = [] {
    // This runs during static initialization, when the order between source files is not fixed.
    // Going through Get() makes sure the factory is constructed before its address is handed out.
    SetDefaultService<IMissionPopups>(&MissionPopups::Get());
    // The value only gives the constant something to hold; the initializer is there for its side
    // effect.
    return true;
}();
}  // namespace

MissionPopups& MissionPopups::Get() {
    // A function-local static is built on first use and lives until the program ends, so the
    // registered pointer stays valid for the run.
    static MissionPopups factory;
    return factory;
}

void MissionPopups::PopupMissionVictory_Create(std::function<void()> okAction) {
    // Callbacks arrive by value and are moved on, which avoids a second copy of what they capture.
    PopupMissionVictory::Create(std::move(okAction));
}
void MissionPopups::PopupMissionVictory_DestroyPopup() {
    PopupMissionVictory::DestroyPopup();
}

void MissionPopups::PopupMissionLose_Create(int bpTrongTran, std::function<void()> backToMenuAction,
                                            std::function<void()> restartAction,
                                            std::function<void()> revivalAction, bool isHoiSinh) {
    // The three callbacks share one type, so swapping two of them would still compile. Keep the
    // order: menu, restart, revival.
    PopupMissionLose::Create(bpTrongTran, std::move(backToMenuAction), std::move(restartAction),
                             std::move(revivalAction), isHoiSinh);
}
void MissionPopups::PopupMissionLose_DestroyPopup() {
    PopupMissionLose::DestroyPopup();
}

void MissionPopups::PopupBossRevival_Create(std::function<void()> backToMenuAction) {
    PopupBossRevival::Create(std::move(backToMenuAction));
}
void MissionPopups::PopupBossRevival_DestroyPopup() {
    PopupBossRevival::DestroyPopup();
}

// The three overloads differ in argument count: five here, eight with the enemy count, reward and
// gem, six with gold in front. Most arguments are plain integers, so the compiler will not catch
// two in the wrong order.
void MissionPopups::PopupHoanThanh_Create(MISSION_TYPE missionType, int bpTrongTran, int bpThuong, int bpTong,
                                          int exp) {
    PopupHoanThanh::Create(missionType, bpTrongTran, bpThuong, bpTong, exp);
}
void MissionPopups::PopupHoanThanh_Create(MISSION_TYPE missionType, int bpTrongTran, int bpThuong, int bpTong,
                                          int exp, int enemyCount, int reward, int gem) {
    PopupHoanThanh::Create(missionType, bpTrongTran, bpThuong, bpTong, exp, enemyCount, reward, gem);
}
void MissionPopups::PopupHoanThanh_Create(int gold, MISSION_TYPE missionType, int bpTrongTran, int bpThuong,
                                          int bpTong, int exp) {
    PopupHoanThanh::Create(gold, missionType, bpTrongTran, bpThuong, bpTong, exp);
}
void MissionPopups::PopupHoanThanh_CreateHoanThanhBoss(const HTTPEndBossMissionResponse& endBossResponse) {
    PopupHoanThanh::CreateHoanThanhBoss(endBossResponse);
}
void MissionPopups::PopupHoanThanh_DestroyPopup() {
    PopupHoanThanh::DestroyPopup();
}

void MissionPopups::PopupPause_Create() {
    PopupPause::Create();
}
void MissionPopups::PopupPause_DestroyPopup() {
    PopupPause::DestroyPopup();
}

void MissionPopups::IntroPopup_Create(int index) {
    IntroPopup::Create(index);
}
void MissionPopups::IntroPopup_DestroyPopup() {
    IntroPopup::DestroyPopup();
}

void MissionPopups::MessageInGamePopup_Create(const MessageInGame& message, bool shouldBlink) {
    // The returned box is dropped and no line is visible yet; the first appears with
    // MessageInGamePopup_ShowNextMessageInGame.
    MessageInGamePopup::Create(message, shouldBlink);
}
void MissionPopups::MessageInGamePopup_ShowNextMessageInGame(bool ignoreMissionType) {
    // Unlike the scene trigger, this does not create a missing box: with none live, the request is
    // ignored.
    if (MessageInGamePopup* box = MessageInGamePopup::instance())
        box->ShowNextMessageInGame(ignoreMissionType);
}
void MissionPopups::MessageInGamePopup_Release() {
    // Does nothing when no box is live.
    MessageInGamePopup::Release();
}

void MissionPopups::BloodSpatterPopup_Create() {
    BloodSpatterPopup::Create();
}
void MissionPopups::BloodSpatterPopup_DestroyPopup() {
    BloodSpatterPopup::DestroyPopup();
}
engine::GameObject* MissionPopups::BloodSpatterPopup_Instance() const {
    // Callers get the plain game object, or null when there is no popup, and so need not know the
    // popup class. They do not own it.
    BloodSpatterPopup* p = BloodSpatterPopup::Instance().get();
    return p ? p->gameObject() : nullptr;
}

void MissionPopups::TutorialPopup_Create(const std::string& tutName) {
    TutorialPopup::Create(tutName);
}
void MissionPopups::TutorialPopup_Release() {
    // This popup and the speaker box close through Release, the others through DestroyPopup.
    TutorialPopup::Release();
}

}  // namespace game
