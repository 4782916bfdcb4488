#pragma once
// The run-long adapter of the base-attack mode: the server client's remaining base-mode replies
// reach its popups through it (IBaseAttackScreens, src/net/NetHooks.h; the opponent search is
// asked and answered in BaseAttackOperations.h), the menus reach the base editor and
// the base-mode popups (IBaseEditor, src/menu/MenuServices.h), and the economy's exchange popups
// reach the gun picker's view (IBaseModeViews, src/modes/ModesServices.h). It holds no scene
// object: every call finds the popup's class-level instance or the editor afresh.
//
// Its operations are written beside what they open: BaseModeAdapterBattle.cpp (the entry, match
// search and match popups, the gun picker, the chest, the mode selection), BaseModeAdapterReplay.cpp
// (the revenge list and the replay viewer) and BaseModeAdapterEditor.cpp (the editor container, its
// slot, unit, upgrade and layout popups).
//
// The start-up installs it once for its World (this library adds its installer when it is loaded);
// tests call Install themselves.
#include <string>

#include "engine/World.h"
#include "menu/MenuServices.h"
#include "modes/ModesServices.h"
#include "net/NetHooks.h"

namespace game {

class BaseModeAdapter final : public IBaseAttackScreens, public IBaseEditor, public IBaseModeViews {
public:
    // The one adapter of the run.
    static BaseModeAdapter& Get();
    // Into the World's server client, menu services and modes services.
    static void Install(engine::World& world);

    // ---- battle (BaseModeAdapterBattle.cpp)
    void ShowMatch(const BSNMapInfo& map, const std::string& playerName, int gold, bool revenge,
                   bool refill) override;
    void RefreshGunPicking() override;
    void DisplayGunView(bool on) override;
    void OpenChest(int gold) override;
    void OpenModeSelection() override;
    void OpenTreasureChest() override;
    void OpenGunPicking() override;
    bool GunPickingOpen() const override;
    void DisplayGunViewGroup(bool on) override;
    void TrackEvent(const std::string& name, const platform::AnalyticsParams& params) override;

    // ---- replays (BaseModeAdapterReplay.cpp)
    void RebuildRevengeRows() override;
    void OpenReplay(const MissionReplayBinaryString& replay) override;

    // ---- editor (BaseModeAdapterEditor.cpp)
    void Create(CenterGadgetPanel& panel, engine::GameObject& container) override;
    void Display() override;
    int SaveMap() override;
    void UnitIconAfterUnlock(int type, int level) override;
    void CloseUnlockOrUpgradePopup() override;
    void UnlockSpawnPoint(int mapId, int slot) override;
    void CloseUnlockPopup() override;
    int WorkingLayout() const override;
    int WorkingWave() const override;
    void SelectWave(int idx) override;
    void UnlockLayoutIcon(int idx) override;
    void CloseLayoutUnlockPopup() override;
    void AllowMapChange() override;
};

}  // namespace game
