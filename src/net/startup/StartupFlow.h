#pragma once
// The start-up's side of the server client's and the settings manager's hooks: the login road
// (login screen, start-up manager, game-service reports, notifications, social picture), the
// account popups, what follows a merge of user data (loading-screen marks, energy countdown,
// battle-point achievements), scene loads behind the loading screen, the settings manager's
// questions, and the avatar address of the replays (the game-service wrapper's, asked at each
// replay). The start-up manager installs one for the run.
#include <memory>

#include "foundation/MissionReplayData.h"
#include "foundation/SettingManager.h"
#include "net/NetHooks.h"

namespace game {

class StartupFlow final : public ILoginFlow,
                          public IAccountScreens,
                          public IUserDataListener,
                          public ISceneLoader,
                          public ISettingHost,
                          public IAvatarUrlSource,
                          public std::enable_shared_from_this<StartupFlow> {
public:
    // Into HTTP::Instance(), SettingManager and the replay writer; Uninstall takes them out again.
    void Install();
    void Uninstall();

    // ILoginFlow
    void OnLoginFailed() override;
    void SetLoginConfig(const LoginConfig& config) override;
    const LoginConfig* GetLoginConfig() const override;
    void OnLoginAccepted(const HTTPUserInfo& user) override;
    void OpenUrl(const std::string& url) override;

    // IAccountScreens
    void CloseSettingsPopup() override;
    void CloseConflictPopup() override;
    void OpenConflictPopup(const GamerInfo& device, const GamerInfo& server, const HTTPCheckAndLinkRequest& request,
                           std::function<void(bool isChoiceServer)> resolve) override;
    void LoadSocialAvatar() override;

    // IUserDataListener
    void SetLevelUp(int levels) override;
    void SetFarmCycleUp(int cycles) override;
    void RaiseChapterUnlocked() override;
    void RefreshTopPanel() override;
    void UpdateTimeTheLuc(const HTTPUserInfo& user) override;
    void ReportBattlePoints(int battlePoint) override;

    // ISceneLoader
    void LoadScene(const std::string& sceneName) override;

    // ISettingHost
    void SetShaderLevel(int level) override;
    const std::vector<ChapterInfo>* UserChapters() const override;
    void OpenRatingPopup() override;
    void LoadSceneLogin() override;
    std::optional<ConfigBundleInfo> ConfigBundle() const override;

    // IAvatarUrlSource: the signed-in player's picture address; empty without the wrapper.
    std::string GetAvatarUrl() const override;
};

}  // namespace game
