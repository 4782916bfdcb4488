/*
 * Lets callers open and close popups through the IMissionPopups interface, without including the
 * popup headers. The part of a method name before the underscore is the popup class that receives
 * the call, and the arguments pass through unchanged. Opening returns nothing and closing takes no
 * handle, so callers have no popup pointer to keep.
 */
#pragma once
// The in-mission popups as the other subsystems open them: one stateless factory over the popup
// classes of this library, installed for the whole run when the library is loaded.
#include "missionapi/IHud.h"

namespace game {

// The one instance serves the whole run, so a data member added here would carry its value from
// one mission into the next.
class MissionPopups final : public IMissionPopups {
public:
    // The factory installed for the run.
    static MissionPopups& Get();

    void PopupMissionVictory_Create(std::function<void()> okAction) override;
    void PopupMissionVictory_DestroyPopup() override;
    void PopupMissionLose_Create(int bpTrongTran, std::function<void()> backToMenuAction,
                                 std::function<void()> restartAction, std::function<void()> revivalAction,
                                 bool isHoiSinh) override;
    void PopupMissionLose_DestroyPopup() override;
    void PopupBossRevival_Create(std::function<void()> backToMenuAction) override;
    void PopupBossRevival_DestroyPopup() override;
    // The overloads are told apart by their argument count: five, eight or six.
    void PopupHoanThanh_Create(MISSION_TYPE missionType, int bpTrongTran, int bpThuong, int bpTong,
                               int exp) override;
    void PopupHoanThanh_Create(MISSION_TYPE missionType, int bpTrongTran, int bpThuong, int bpTong, int exp,
                               int enemyCount, int reward, int gem) override;
    void PopupHoanThanh_Create(int gold, MISSION_TYPE missionType, int bpTrongTran, int bpThuong, int bpTong,
                               int exp) override;
    void PopupHoanThanh_CreateHoanThanhBoss(const HTTPEndBossMissionResponse& endBossResponse) override;
    void PopupHoanThanh_DestroyPopup() override;
    void PopupPause_Create() override;
    void PopupPause_DestroyPopup() override;
    void IntroPopup_Create(int index) override;
    void IntroPopup_DestroyPopup() override;
    // Only prepares the box; a line appears once MessageInGamePopup_ShowNextMessageInGame is
    // called.
    void MessageInGamePopup_Create(const MessageInGame& message, bool shouldBlink) override;
    void MessageInGamePopup_ShowNextMessageInGame(bool ignoreMissionType) override;
    void MessageInGamePopup_Release() override;
    void BloodSpatterPopup_Create() override;
    void BloodSpatterPopup_DestroyPopup() override;
    // Null when there is no such popup, so test the result before use.
    engine::GameObject* BloodSpatterPopup_Instance() const override;
    void TutorialPopup_Create(const std::string& tutName) override;
    void TutorialPopup_Release() override;
};

}  // namespace game
