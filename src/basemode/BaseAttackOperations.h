#pragma once
// The base mode's server operations, asked and answered here: each sends its request through the
// server client's typed send and reacts to the accepted reply in place, in a free function of the
// run (a reply can outlive the popup that asked for it): the popups and the editor are found afresh
// through their class-level instances when the reply arrives, and one that is gone is skipped.
// Refusals take the server client's way (its popup with the server's message; status 4: the login
// scene); what else a refusal does is said at each operation. Each is false when nothing was sent
// (no server client, or the request could not be enciphered).
//
//   PopupBSNModeSelection / GUIContainerBase / PopupBSNMatchInfo (refind)
//     -> bsn::RequestBSNAttack() -> HTTP::Send<Operation::RequestBSNAttack>
//     -> accepted: the user data merges, the defender's map and gold are kept for the attack, the
//        match popup opens (or, on a refind, shows the new opponent), "StartBattle" is logged, the
//        search popup closes
//     -> refused or lost: the server client's popup, and the search popup closes
//
// Written beside what they open: BaseAttackOperations.cpp (the search, the gun picker, the chest),
// BaseAttackOperationsRevenge.cpp (the revenge list, a revenge's base and replay) and
// BaseAttackOperationsEditor.cpp (the editor's unit, spawn point, wave and layout purchases, the
// save).
#include <string>

#include "net/records/BaseAttackRecords.h"

namespace game::bsn {

// ---- the battle's side
// Asks the server for an opponent. False when nothing was sent.
bool RequestBSNAttack();
// Upgrades (or buys at level 1) a gun of the picker. The picker's gun view hides while the request
// is out. Accepted: the user data merges; when the server bought nothing the picker shows its data
// again under "PopupGun_NotUpgraded…"; else the gun's level is recorded, the picker lays itself out
// again, the wait closes, the gun view shows and "BSNUpgradeGun" is logged. Refused or lost: the
// picker lays itself out again and shows its gun view.
bool RequestBSNGunUpgrade(int gunType);
// Equips an owned gun; the gun view as for an upgrade.
bool RequestBSNEquippingGun(int newType);
// Opens the treasure chest: accepted, the open chest popup shows the gold and "OpenGoldChest" is
// logged.
bool RequestBSNOpenChest(HTTPBSNOpenChestRequest request);

// ---- revenge
// The attackers of the user's base: kept as the run's revenge list, the revenge mark follows the
// user data, the open list lays its rows out again, "BSNWatchRevengeList" is logged.
bool RequestGetCuuThuList(HTTPGetCuuThuListRequest request);
// An attacker's base: kept as the defender's map and gold, and offered in the match popup
// (ShowRevengeMatch); "BSNRevenge" is logged.
bool RequestGetCuuThuBase(HTTPGetCuuThuBaseRequest request);
// The match popup's revenge form over an attacker's base. The base is another player's record: one
// no base can be (by the tables) is not offered; the defender's map is dropped and a popup says so.
void ShowRevengeMatch(const BSNMapInfo& map, const std::string& playerName, int gold);
// An attack's replay: the replay viewer opens on it; "BSNWatchReplay" is logged.
bool RequestGetCuuThuReplay(HTTPGetCuuThuReplayRequest request);
// Takes an attacker off the revenge list: the list kept is the reply's, the open list lays its rows
// out again.
bool RequestRemoveCuuThu(HTTPRemoveCuuThuRequest request);

// ---- the editor
// A unit bought or upgraded: its editor icon shows the new level, the unlock (else the upgrade)
// popup closes, "BSNUpgradeSoldier" is logged.
bool RequestBSNUpgradeSoldier(HTTPBSNUpgradeSoldierRequest request);
// A spawn point opened: the editor opens the slot, the unlock popup closes, "BSNUnlockSlot".
bool RequestBSNUnlockSpawnPoint(HTTPBSNUnlockSpawnPointRequest request);
// A wave opened: the editor selects the next wave, the unlock popup closes, "BSNUnlockWave".
bool RequestBSNUnlockWave(HTTPBSNUnlockWaveRequest request);
// A layout bought: the layout chooser shows it open, the purchase popup closes, "BSNUnlockLayout"
// is logged, the wait closes and the chooser may change layouts again (also on a refused or lost
// reply).
bool RequestBSNUnlockMap(HTTPBSNUnlockMapRequest request);
// Saves a map. A test save starts a test battle of the saved map: it becomes the defender's map,
// the test run's state is "testing" with the map's id, no mission start is kept, and the layout's
// scene loads (none for an unknown layout: a log line).
bool RequestBSNSaveMap(HTTPBSNSaveMapRequest request);

}  // namespace game::bsn
