#pragma once
// The start-up manager, on the object "MainGameManager" of "LoginScene", kept for the whole run.
// It reads the built-in tables at creation, downloads the configuration bundle that the login
// reply names (falling back to the built-in tables on any error), loads the chosen language's
// texts from it, and leaves the login scene for the menu or, for a player who never cleared the
// first mission, straight into that mission. It also keeps the energy countdown the menus read.
//
// A later copy of the manager (the login scene loaded again) finds the live one and removes
// itself, so the class-level accessor keeps answering with the first.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/OtherConfig.h"
#include "platform/DateTime.h"
#include "platform/TimeSpan.h"

namespace game {

class ScreenBase;
class StartupFlow;

class MainGameManager : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "MainGameManager";
    static constexpr int GAMER_VERSION = 100;
    // The bundle's table texts, in the order the configuration manager parses them.
    static constexpr const char* kBundleTables[10] = {"Other",       "Chapter",        "UnlockSystem", "FarmMission",
                                                      "WeeklyEvent", "Achievement",    "PVPRewardInfor", "Gun",
                                                      "WiningChallenge", "BattleSimulationNetwork"};

    // The live manager: the cached one, else the scene object "MainGameManager"'s; null without.
    static MainGameManager* Instance();

    engine::Ref<ScreenBase> currentScreen;
    std::optional<LoginConfig> LoginResponse;
    platform::DateTime LastTimeUpdateTheLuc;
    platform::TimeSpan RemainTime1TheLuc;
    double remainRevengeCheck = 999999.0;
    bool IsShowedMainScreen = false;
    // The device's clock (tests set their own).
    std::function<platform::DateTime()> Now = [] { return platform::DateTime::Now(); };

    void ReadAllConfig();
    void DownloadAndCachAssetsBundle();
    engine::Routine DownloadConfigAndCache();
    void FinishLogin();
    void UpdateTimeTheLuc();
    platform::TimeSpan Get1EnergyRemainTime();
    platform::TimeSpan GetFullEnergyRemainTime();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The language: from the device's at the first start, then the stored one; its fonts set.
    void ChooseLanguage();
    void SendUserDataRefresh();
    bool duplicate_ = false;              // a copy of a reloaded login scene: removed, inert
    std::shared_ptr<StartupFlow> flow_;  // the hooks it installed
    float refreshSentAt_ = -1;  // real time of the refresh in flight; -1: none
};

}  // namespace game
