#pragma once
// The mission's side of the server client's and the start-up's hooks: one run-long adapter that
// finds the scene's own objects (the mission manager, the player, the HUD and its popups) at each
// call, so that an unloaded scene is never called, and answers as a scene without them would when
// they are not there. It is the way of the mission operations still in the server client into
// the mission (the end's bookkeeping and request, which MissionOperations keeps, the replay,
// revive, local restart), their popups and screens, the start-up's mission-scene questions (pause, the
// pause menu, the tutorial overlay), one route for their analytics events and one for their
// sounds.
//
// This library adds its installer to the start-up's (StartupHooks::AddInstaller, from a static
// initialiser), which the start-up manager runs once for its World. Tests install it themselves.
//
// The side modes' popups that the mission operations also open (farm, player versus player,
// energy, gems, challenge, boss and daily-event popups) are reached through ISideModePopups; while
// none is installed each is logged once and takes its documented way without the popup.
#include <memory>
#include <optional>
#include <string>

#include "net/NetHooks.h"
#include "net/startup/StartupHooks.h"

namespace game {

class MissionHooks final : public IMissionFlow, public IMissionScreens, public IMissionSceneHooks {
public:
    static constexpr const char* kTutorialDonePref = "FPS_TUT_GUI";

    // IMissionFlow
    void CountLossOnce() override;
    void ReportEndOnce(bool win, std::optional<bool> x5) override;
    void SendEndMission(HTTPEndMissionRequest request) override;
    void TrackEvent(const std::string& name, const platform::AnalyticsParams& params) override;
    void MarkTutorialDone() override;
    void RestartLevelLocally() override;
    void RevivePlayer() override;
    std::optional<MissionReplayBinaryString> ReplayOfRun(bool stampEndTime) override;

    // IMissionScreens
    void PlaySoundStartBattle() override;
    void PlaySoundConfirmHoiSinh() override;
    bool IsFarmPopupOpen() const override;
    void StopFarmRollingAt(const std::string& sceneName) override;
    void CloseFarmPopup() override;
    void CloseFarmCyclePopup() override;
    void OpenPvpPreMatch(const std::string& sceneName) override;
    void ClosePvpInfoPopup() override;
    void ShowInGameScreen() override;
    void OpenEnergyPopup() override;
    void OpenPurchasePopup() override;
    void CloseDefeatPopup() override;
    void OpenBossPopup(const std::optional<BossHitInfo>& boss) override;
    void SetDailyEventCooldown(platform::DateTime from) override;
    void CloseDailyEventPopup() override;
    void OpenBossResult(const HTTPEndBossMissionResponse& reply) override;

    // IMissionSceneHooks
    bool HasMissionManager() const override;
    bool IsPause() const override;
    void SetPause(bool pause) override;
    void ShowMenuIngamePopup() override;
    bool TutorialPopupExists() const override;
    bool TutorialPopupShowing() const override;

private:
    enum class Sound { StartBattle, ConfirmHoiSinh };
    // The one sound route of the hooks (the settings manager's interface sounds).
    static void PlaySound(Sound sound);
};

// Puts one adapter into the server client (mission flow and screens) and into this World's
// start-up hooks (the mission scene).
void InstallMissionHooks();

}  // namespace game
