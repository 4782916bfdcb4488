#pragma once
// The base mode's server operations, asked and answered here: each sends its request through the
// server client's typed send and reacts to the accepted reply in place, in a free function of the
// run (a reply can outlive the popup that asked for it): the popups are found afresh through their
// class-level instances when the reply arrives.
//
//   PopupBSNModeSelection / GUIContainerBase / PopupBSNMatchInfo (refind)
//     -> bsn::RequestBSNAttack() -> HTTP::Send<Operation::RequestBSNAttack>
//     -> accepted: the user data merges, the defender's map and gold are kept for the attack, the
//        match popup opens (or, on a refind, shows the new opponent), "StartBattle" is logged, the
//        search popup closes
//     -> refused or lost: the server client's popup, and the search popup closes
namespace game::bsn {

// Asks the server for an opponent. False when nothing was sent.
bool RequestBSNAttack();

}  // namespace game::bsn
