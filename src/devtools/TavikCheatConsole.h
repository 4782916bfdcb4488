#pragma once
// The developer console of mission scenes: a command line that switches the player's god mode,
// drops weapon pickups ahead of the player and sets the held gun's ammunition or the grenades.
// Opening it pauses the mission, closing it resumes it.
//
// Dormant: the component deactivates its own object when that first becomes active, so nothing
// happens until a developer activates the object again. Then, each frame: C opens the console,
// Escape closes it, F9 toggles the mission's pause.
//
// Commands (words split at every blank, compared exactly):
//   godmode on | godmode off
//   gun KIND [ROUNDS]   KIND: smg pistol ar shotgun sniper grenade rpg crossbow saber jetpack hook
//                       throw, or a gun's name (ak47, m4a1, ...); ROUNDS 10 by default
//   ammo N              the held gun's ammunition (secondary 0)
//   grenade N           the grenades held, at most the player's cap
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/GameEnums.h"
#include "missionapi/Handle.h"
#include "missionapi/MissionFwd.h"
#include "ui/UIInput.h"

namespace game {

class TavikCheatConsole : public engine::Behaviour {
public:
    static constexpr float kDropDistance = 2.5f;  // ahead of the player
    static constexpr int kDefaultRounds = 10;

    engine::Ref<engine::GameObject> ConsoleObject;
    engine::Ref<ui::UIInput> InputConsole;
    Handle<IGameManager> mGameManager;
    Handle<ITavikFPSController> mTavikFpsController;
    Handle<IGUIManager> mGuiManager;
    bool isOpening = false;
    std::vector<std::string> ListAllGuns;
    std::vector<std::string> ListPistol{"Prefabs/Pickable/DropPISTOL_GLOCK17",
                                        "Prefabs/Pickable/DropPISTOL_MAKAROV",
                                        "Prefabs/Pickable/DropPISTOL_P228"};
    std::vector<std::string> ListSMG{"Prefabs/Pickable/DropSMG_BIZON", "Prefabs/Pickable/DropSMG_UMP45",
                                     "Prefabs/Pickable/DropSMG_VITYAZ"};
    std::vector<std::string> ListAR{"Prefabs/Pickable/DropAR_AK12", "Prefabs/Pickable/DropAR_AK47",
                                    "Prefabs/Pickable/DropAR_M4A1"};
    std::vector<std::string> ListShotgun{"Prefabs/Pickable/DropSHOTGUN_KS23",
                                         "Prefabs/Pickable/DropSHOTGUN_MOSSBERG500",
                                         "Prefabs/Pickable/DropSHOTGUN_SAIGA12"};
    std::vector<std::string> ListRPG{"Prefabs/Pickable/DropAT_RPG7", "Prefabs/Pickable/DropAT_SMAW"};
    std::vector<std::string> ListThrowable{"Prefabs/Pickable/DropWhiskey", "Prefabs/Pickable/DropWine"};

    // Runs one command line; anything it does not know does nothing.
    void HandleConsoleCommand(const std::string& _command);
    // Shows or hides the console: shown, the mission pauses and the input takes the focus;
    // hidden, the mission resumes. Then the input's text runs as a command.
    void OpenCheatConsole();
    void OnCheatBtnClick() { OpenCheatConsole(); }
    // Toggles the mission's pause.
    void PauseGame();
    void OnPauseBtnClick() { PauseGame(); }
    // The input's submit: runs its text, then clears it and keeps the focus.
    void OnSubmitClick();
    // Drops the pickup of a weapon kind with that many rounds; HAND and BLINK are refused.
    void DropPickableStuff(WeaponMode _weaponMode, int ammo);
    // Drops one pickup template kDropDistance ahead of the player, with that many rounds.
    void SpawnStuffFrontOffPlayer(const std::string& pathItem, int ammo);
    // Drops the first gun whose path holds "_" + GunName, as given.
    void DropGun(const std::string& GunName, int ammo);

    void Awake() override;
    void Update() override;

private:
    void RebuildAllGuns();
    // The first path of ListAllGuns holding `needle`, or empty.
    std::string FindGun(const std::string& needle) const;
    void DropRandom(const std::vector<std::string>& list, int ammo);
    void CloseConsole();
};

}  // namespace game
