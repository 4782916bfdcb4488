#pragma once
// The run-long adapter of the side modes and the economy: the menus reach their popups through it
// (IModePopups, src/menu/MenuServices.h), and so does the mission (ISideModePopups,
// src/missionapi/IModes.h, which the mission's hooks forward the server client's replies to). It
// holds no scene object: every call finds the popup's class-level instance afresh, so no unloaded
// scene is ever called.
//
// Its operations are written beside the popups they open: ModesAdapterEconomy.cpp (energy, the gem
// and gold shops, the gem exchanges, the daily reward, the reward multiplier, the level-up popup)
// and ModesAdapterSideModes.cpp (player versus player, challenge, farm and its cycles, the weekly
// event, the daily event and boss fight, endless). The server replies the side modes and the
// economy ask for are not carried through it: they are answered where they are asked
// (EconomyOperations.h, SideModeOperations.h).
//
// The start-up installs it once for its World (this library adds its installer when it is loaded);
// tests call Install themselves.
#include <functional>
#include <optional>
#include <string>

#include "engine/World.h"
#include "menu/MenuServices.h"
#include "missionapi/IModes.h"

namespace game {

class ModesAdapter final : public IModePopups, public ISideModePopups {
public:
    // The one adapter of the run.
    static ModesAdapter& Get();
    // Into the World's menu services (and, once for the run, as the mission's side-mode popups).
    static void Install(engine::World& world);

    // ---- IModePopups: side modes (ModesAdapterSideModes.cpp)
    void OpenChallengeInfo() override;
    void OpenUpCycle() override;
    void OpenPVPShowReward() override;
    void OpenCycleInfo() override;
    void OpenFarmInfo(int chapter) override;
    void OpenWeeklyEventInfo() override;
    void OpenPVPInfo() override;
    void OpenDailyEvent() override;
    void OpenEndlessInfo() override;
    void ChallengeNextRandomMission() override;

    // ---- IModePopups: economy (ModesAdapterEconomy.cpp)
    void OpenDailyReward() override;
    void OpenEnergy() override;
    void OpenPurchase() override;
    void OpenGoldPurchase() override;
    void OpenBuyBPToUnlock(int missing, UnlockTreeEnum tree, int node) override;
    void OpenLevelUp(int levels) override;

    // ---- ISideModePopups: side modes (ModesAdapterSideModes.cpp)
    void PopupPVPMissionResult_Create(bool isMainWin, const std::string& message,
                                      std::function<void()> action) override;
    bool IsFarmPopupOpen() const override;
    void StopFarmRollingAt(const std::string& sceneName) override;
    void CloseFarmPopup() override;
    void CloseFarmCyclePopup() override;
    void OpenPvpPreMatch(const std::string& sceneName) override;
    void ClosePvpInfoPopup() override;
    void OpenBossPopup(const std::optional<BossHitInfo>& boss) override;
    void SetDailyEventCooldown(platform::DateTime from) override;
    void CloseDailyEventPopup() override;

    // ---- ISideModePopups: economy (ModesAdapterEconomy.cpp)
    void PopupX5Bounus_Create(MISSION_TYPE missionType, int battlePoint, int bpThuong, int bpTong,
                              int exp) override;
    void OpenEnergyPopup() override;
    void OpenPurchasePopup() override;
};

}  // namespace game
