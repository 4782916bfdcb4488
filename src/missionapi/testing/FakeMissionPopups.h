/*
 * Stands in for two popup interfaces by logging the calls it gets and keeping the callbacks it is
 * handed, so that a test can check what was shown and then play the user's part. Data comes in
 * through the overrides, which log first and then update public fields; a test reads those fields
 * or calls a Press operation, which runs the callback stored last. Install has to come before the
 * code under test asks for the service. Closing a popup lowers its open flag and leaves its
 * callbacks and values in place, and pressing a button closes nothing by itself.
 */
#pragma once
// For tests only: recording popup factories of the HUD (IMissionPopups) and of the side modes
// (ISideModePopups). `Install()` puts one on a new object and makes it this World's service, so
// IMissionPopups::Get() answers with it while it lives. The actions handed to a popup are kept, and
// the Press* operations run them as the popup's buttons would.
//
//   auto* popups = FakeMissionPopups::Install();
//   gm->OnMainPlayDie(nullptr, false);
//   ASSERT_EQ(popups->log.Count("PopupMissionLose_Create"), 1);
//   popups->PressLoseRevive();
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "missionapi/Directory.h"
#include "missionapi/IHud.h"
#include "missionapi/IModes.h"
#include "missionapi/MissionTypes.h"
#include "missionapi/testing/CallRecorder.h"

namespace game::testing {

// Being a Behaviour lets it live as a component on an engine object, while the IMissionPopups side
// is what gets installed as the service.
class FakeMissionPopups : public engine::Behaviour, public IMissionPopups {
public:
    CallRecorder log;

    // The live popups (true between a creator and its DestroyPopup).
    bool victoryOpen = false, loseOpen = false, bossRevivalOpen = false, hoanThanhOpen = false,
         pauseOpen = false, introOpen = false, messageOpen = false;
    // What the latest creators were given.
    std::function<void()> victoryOk;
    // Empty until the lose popup is first created, then replaced as a set by each later creation.
    // PopupMissionLose_DestroyPopup does not clear them, so a press after closing still runs the
    // last ones.
    std::function<void()> loseBackToMenu, loseRestart, loseRevival;
    bool loseIsHoiSinh = false;
    int loseBattlePoints = 0;
    std::function<void()> bossBackToMenu;
    // A full copy of the latest message; the log holds just the name of its first entry.
    MessageInGame message;
    // -1 until an intro is created, which keeps "none yet" apart from page 0. Closing the intro
    // does not reset it.
    int introPage = -1;
    engine::GameObject* bloodSpatter = nullptr;  // what BloodSpatterPopup_Instance answers

    static FakeMissionPopups* Install() {
        // The component must exist before it can be installed. Every call makes another object
        // with an empty log, so keep the returned pointer instead of calling this again to look
        // the fake up.
        auto* p = engine::GameObject::Create("FakeMissionPopups")->AddComponent<FakeMissionPopups>();
        InstallService<IMissionPopups>(p);
        return p;
    }

    // The popups' buttons: each runs the kept action when there is one; false without.
    bool PressVictoryOk() { return Run(victoryOk); }
    bool PressLoseBackToMenu() { return Run(loseBackToMenu); }
    bool PressLoseRestart() { return Run(loseRestart); }
    // Needs the flag as well as the action: a popup created with isHoiSinh false returns false
    // here and runs nothing, even if a revival action was passed.
    bool PressLoseRevive() { return loseIsHoiSinh && Run(loseRevival); }
    bool PressBossBackToMenu() { return Run(bossBackToMenu); }

    void PopupMissionVictory_Create(std::function<void()> okAction) override {
        log.Record("PopupMissionVictory_Create");
        victoryOk = std::move(okAction);
        victoryOpen = true;
    }
    void PopupMissionVictory_DestroyPopup() override {
        log.Record("PopupMissionVictory_DestroyPopup");
        victoryOpen = false;
    }
    void PopupMissionLose_Create(int bpTrongTran, std::function<void()> backToMenuAction,
                                 std::function<void()> restartAction, std::function<void()> revivalAction,
                                 bool isHoiSinh) override {
        // The callbacks are left out of the log, so an entry can be matched on the points and the
        // flag alone.
        log.Record("PopupMissionLose_Create", bpTrongTran, isHoiSinh);
        loseBattlePoints = bpTrongTran;
        loseBackToMenu = std::move(backToMenuAction);
        loseRestart = std::move(restartAction);
        loseRevival = std::move(revivalAction);
        loseIsHoiSinh = isHoiSinh;
        loseOpen = true;
    }
    void PopupMissionLose_DestroyPopup() override {
        log.Record("PopupMissionLose_DestroyPopup");
        loseOpen = false;
    }
    void PopupBossRevival_Create(std::function<void()> backToMenuAction) override {
        log.Record("PopupBossRevival_Create");
        bossBackToMenu = std::move(backToMenuAction);
        bossRevivalOpen = true;
    }
    void PopupBossRevival_DestroyPopup() override {
        log.Record("PopupBossRevival_DestroyPopup");
        bossRevivalOpen = false;
    }
    void PopupHoanThanh_Create(MISSION_TYPE missionType, int bpTrongTran, int bpThuong, int bpTong,
                               int exp) override {
        // The three PopupHoanThanh_Create overloads log under one name. Their entries differ in
        // the number of values: 5 here, 8 with enemyCount, reward and gem, and 6 with gold in
        // front.
        log.Record("PopupHoanThanh_Create", missionType, bpTrongTran, bpThuong, bpTong, exp);
        hoanThanhOpen = true;
        // This popup takes the victory popup's place, so victoryOpen drops with no
        // PopupMissionVictory_DestroyPopup entry in the log. victoryOk is kept and can still be
        // pressed.
        victoryOpen = false;
    }
    void PopupHoanThanh_Create(MISSION_TYPE missionType, int bpTrongTran, int bpThuong, int bpTong, int exp,
                               int enemyCount, int reward, int gem) override {
        log.Record("PopupHoanThanh_Create", missionType, bpTrongTran, bpThuong, bpTong, exp, enemyCount,
                   reward, gem);
        hoanThanhOpen = true;
        victoryOpen = false;
    }
    void PopupHoanThanh_Create(int gold, MISSION_TYPE missionType, int bpTrongTran, int bpThuong, int bpTong,
                               int exp) override {
        log.Record("PopupHoanThanh_Create", gold, missionType, bpTrongTran, bpThuong, bpTong, exp);
        hoanThanhOpen = true;
        victoryOpen = false;
    }
    // The response is neither logged nor stored, so a test can see that the boss variant was
    // chosen but not what it was given. It shares hoanThanhOpen and the destroyer with the other
    // variants.
    void PopupHoanThanh_CreateHoanThanhBoss(const HTTPEndBossMissionResponse&) override {
        log.Record("PopupHoanThanh_CreateHoanThanhBoss");
        hoanThanhOpen = true;
        victoryOpen = false;
    }
    void PopupHoanThanh_DestroyPopup() override {
        log.Record("PopupHoanThanh_DestroyPopup");
        hoanThanhOpen = false;
    }
    void PopupPause_Create() override {
        log.Record("PopupPause_Create");
        pauseOpen = true;
    }
    void PopupPause_DestroyPopup() override {
        log.Record("PopupPause_DestroyPopup");
        pauseOpen = false;
    }
    void IntroPopup_Create(int index) override {
        log.Record("IntroPopup_Create", index);
        introPage = index;
        introOpen = true;
    }
    void IntroPopup_DestroyPopup() override {
        log.Record("IntroPopup_DestroyPopup");
        introOpen = false;
    }
    void MessageInGamePopup_Create(const MessageInGame& m, bool shouldBlink) override {
        // The list may be empty, and indexing it then would be undefined, so an empty name is
        // logged in that case.
        log.Record("MessageInGamePopup_Create",
                   m.ListMessageData.empty() ? std::string() : m.ListMessageData[0].Name, shouldBlink);
        message = m;
        messageOpen = true;
    }
    void MessageInGamePopup_ShowNextMessageInGame(bool ignoreMissionType) override {
        // Leaves message and messageOpen as they were; a test that needs the next message has to
        // create it.
        log.Record("MessageInGamePopup_ShowNextMessageInGame", ignoreMissionType);
    }
    void MessageInGamePopup_Release() override {
        log.Record("MessageInGamePopup_Release");
        messageOpen = false;
    }
    void BloodSpatterPopup_Create() override { log.Record("BloodSpatterPopup_Create"); }
    void BloodSpatterPopup_DestroyPopup() override { log.Record("BloodSpatterPopup_DestroyPopup"); }
    // Answers with whatever the test put in bloodSpatter. The create and destroy calls above do
    // not touch that field, and this query leaves no log entry.
    engine::GameObject* BloodSpatterPopup_Instance() const override { return bloodSpatter; }
    void TutorialPopup_Create(const std::string& tutName) override {
        log.Record("TutorialPopup_Create", tutName);
    }
    void TutorialPopup_Release() override { log.Record("TutorialPopup_Release"); }

private:
    // Calling an empty std::function throws std::bad_function_call, so the check turns a missing
    // action into a plain false. The action is not used up: a second press runs it again.
    static bool Run(const std::function<void()>& f) {
        if (!f) return false;
        f();
        return true;
    }
};

class FakeSideModePopups : public engine::Behaviour, public ISideModePopups {
public:
    CallRecorder log;
    // Set by PopupPVPMissionResult_Create together with the two fields below, and run by
    // PressPvpResult.
    std::function<void()> pvpResultAction;
    bool pvpResultIsWin = false;
    std::string pvpResultMessage;

    static FakeSideModePopups* Install() {
        auto* p = engine::GameObject::Create("FakeSideModePopups")->AddComponent<FakeSideModePopups>();
        InstallService<ISideModePopups>(p);
        return p;
    }
    // The result popup's button.
    bool PressPvpResult() {
        // False means that no result popup has been created yet or that it came with an empty
        // action.
        if (!pvpResultAction) return false;
        pvpResultAction();
        return true;
    }

    void PopupPVPMissionResult_Create(bool isMainWin, const std::string& text,
                                      std::function<void()> action) override {
        log.Record("PopupPVPMissionResult_Create", isMainWin, text);
        pvpResultIsWin = isMainWin;
        pvpResultMessage = text;
        pvpResultAction = std::move(action);
    }
    void PopupX5Bounus_Create(MISSION_TYPE missionType, int battlePoint, int bpThuong, int bpTong,
                              int exp) override {
        log.Record("PopupX5Bounus_Create", missionType, battlePoint, bpThuong, bpTong, exp);
    }

    // Set by the test alone: CloseFarmPopup is logged but does not lower it, so code that waits
    // for the popup to close needs the test to change this.
    bool farmPopupOpen = false;
    bool IsFarmPopupOpen() const override { return farmPopupOpen; }
    void StopFarmRollingAt(const std::string& sceneName) override {
        log.Record("StopFarmRollingAt", sceneName);
    }
    void CloseFarmPopup() override { log.Record("CloseFarmPopup"); }
    void CloseFarmCyclePopup() override { log.Record("CloseFarmCyclePopup"); }
    void OpenPvpPreMatch(const std::string& sceneName) override { log.Record("OpenPvpPreMatch", sceneName); }
    void ClosePvpInfoPopup() override { log.Record("ClosePvpInfoPopup"); }
    void OpenEnergyPopup() override { log.Record("OpenEnergyPopup"); }
    void OpenPurchasePopup() override { log.Record("OpenPurchasePopup"); }
    void ChallengeNextRandomMission() override { log.Record("ChallengeNextRandomMission"); }
    void OpenBossPopup(const std::optional<BossHitInfo>& boss) override {
        // Logs whether a boss was given, not which one.
        log.Record("OpenBossPopup", boss.has_value());
    }
    // The time is dropped; the log shows just that a cooldown was set.
    void SetDailyEventCooldown(platform::DateTime) override { log.Record("SetDailyEventCooldown"); }
    void CloseDailyEventPopup() override { log.Record("CloseDailyEventPopup"); }
};

}  // namespace game::testing
