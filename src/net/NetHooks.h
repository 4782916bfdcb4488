#pragma once
// What the server client calls outside itself, as narrow interfaces: the popups it opens, the scene
// loads that follow a failure, and the start-up and menu steps that follow a reply. The popup one
// has an implementation over the common popups (NetPopups); the others are implemented by the
// start-up, the loading screen and the menus. A hook that is not set is skipped; the first time it
// is skipped the client logs one line for it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <optional>
#include "foundation/BattleSimulationConfig.h"
#include "foundation/BossHitInfo.h"
#include "foundation/MissionReplayData.h"
#include "foundation/OtherConfig.h"
#include "platform/Analytics.h"
#include "platform/DateTime.h"

namespace game {

struct HTTPUserInfo;
struct HTTPEndBossMissionResponse;
struct HTTPEndMissionRequest;
struct HTTPCheckAndLinkRequest;
class GamerInfo;

// The popups of the server client. Texts arrive localized already.
class INetPopups {
public:
    virtual ~INetPopups() = default;
    // A one-button popup; `followUp` (may be empty) runs on the button.
    virtual void ShowMessage(const std::string& title, const std::string& buttonText, std::function<void()> followUp,
                             const std::string& message) = 0;
    // The network-wait popup (one at a time: opening one closes the previous).
    virtual void ShowNetworkWait(const std::string& label, float lifeSeconds) = 0;
    virtual void CloseNetworkWait() = 0;
};

// Over PopupYes and PopupNetworkLoading.
class NetPopups final : public INetPopups {
public:
    void ShowMessage(const std::string& title, const std::string& buttonText, std::function<void()> followUp,
                     const std::string& message) override;
    void ShowNetworkWait(const std::string& label, float lifeSeconds) override;
    void CloseNetworkWait() override;
};

// Scene loads behind the loading screen.
class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    virtual void LoadScene(const std::string& sceneName) = 0;
};

// The start-up manager, the login screen and the phone-service wrappers, as the login needs them.
class ILoginFlow {
public:
    virtual ~ILoginFlow() = default;
    // The login screen leaves its logging-in state (the user may try again).
    virtual void OnLoginFailed() = 0;
    // The start-up manager's login configuration.
    virtual void SetLoginConfig(const LoginConfig& config) = 0;
    virtual const LoginConfig* GetLoginConfig() const = 0;
    // Accepted login: the configuration download, then the consecutive-login and chapter reports
    // and the notification schedule.
    virtual void OnLoginAccepted(const HTTPUserInfo& user) = 0;
    // Opens the store page address.
    virtual void OpenUrl(const std::string& url) = 0;
};

// The menus and popups of the account operations.
class IAccountScreens {
public:
    virtual ~IAccountScreens() = default;
    virtual void CloseSettingsPopup() = 0;
    virtual void CloseConflictPopup() = 0;
    // Opens the account-conflict popup over the device's and the server's profiles of the link
    // request that met the conflict; each choice calls `resolve(isChoiceServer)`.
    virtual void OpenConflictPopup(const GamerInfo& device, const GamerInfo& server,
                                   const HTTPCheckAndLinkRequest& request,
                                   std::function<void(bool isChoiceServer)> resolve) = 0;
    virtual void LoadSocialAvatar() = 0;
};

// What follows a merge of reply user data: the loading screen's level-up, farm-cycle-up and
// chapter-unlocked marks, the top bar, the energy timer and the battle-point achievements.
class IUserDataListener {
public:
    virtual ~IUserDataListener() = default;
    virtual void SetLevelUp(int levels) = 0;
    virtual void SetFarmCycleUp(int cycles) = 0;
    virtual void RaiseChapterUnlocked() = 0;
    virtual void RefreshTopPanel() = 0;  // when the main menu screen exists
    virtual void UpdateTimeTheLuc(const HTTPUserInfo& user) = 0;
    virtual void ReportBattlePoints(int battlePoint) = 0;
};

// The running mission as the mission operations still in the server client reach it (the mission
// library implements it).
class IMissionFlow {
public:
    virtual ~IMissionFlow() = default;
    // The end's bookkeeping and request, kept by the mission: the run's battle points into the
    // loss total and the achievement reports and "EndBattle" (each once per run), and the end
    // request sent with its reaction.
    virtual void CountLossOnce() = 0;
    virtual void ReportEndOnce(bool win, std::optional<bool> x5) = 0;
    virtual void SendEndMission(HTTPEndMissionRequest request) = 0;
    virtual void TrackEvent(const std::string& name, const platform::AnalyticsParams& params) = 0;
    // The in-mission tutorial is done (only while the HUD has its tutorial manager).
    virtual void MarkTutorialDone() = 0;
    virtual void RestartLevelLocally() = 0;
    virtual void RevivePlayer() = 0;
    // The player's replay of the run; `stampEndTime`: its end time becomes the real time since
    // the scene loaded first. None without a player.
    virtual std::optional<MissionReplayBinaryString> ReplayOfRun(bool stampEndTime) = 0;
};

// The popups and screens the mission operations open and close.
class IMissionScreens {
public:
    virtual ~IMissionScreens() = default;
    virtual void PlaySoundStartBattle() = 0;
    virtual void PlaySoundConfirmHoiSinh() = 0;
    virtual bool IsFarmPopupOpen() const = 0;
    virtual void StopFarmRollingAt(const std::string& sceneName) = 0;
    virtual void CloseFarmPopup() = 0;
    virtual void CloseFarmCyclePopup() = 0;
    virtual void OpenPvpPreMatch(const std::string& sceneName) = 0;
    virtual void ClosePvpInfoPopup() = 0;
    virtual void ShowInGameScreen() = 0;
    virtual void OpenEnergyPopup() = 0;
    virtual void OpenPurchasePopup() = 0;
    virtual void CloseDefeatPopup() = 0;
    virtual void OpenBossPopup(const std::optional<BossHitInfo>& boss) = 0;
    virtual void SetDailyEventCooldown(platform::DateTime from) = 0;
    virtual void CloseDailyEventPopup() = 0;
    virtual void OpenBossResult(const HTTPEndBossMissionResponse& reply) = 0;
};

}  // namespace game
