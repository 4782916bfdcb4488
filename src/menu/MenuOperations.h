#pragma once
// The skill trees' server operations, asked and answered here: each sends its request through the
// server client's typed send and reacts to the accepted reply in place, in a free function of the
// run that finds the hub's skill trees afresh when the reply arrives (a reply can outlive the
// screen that asked for it). Refusals take the server client's way (its popup; status 4: the
// login scene).
#include <optional>

#include "net/records/EconomyRecords.h"

namespace game::menu {

// Unlocks a node. Dropped (false, nothing sent) when absent or its GID is not the user's; the
// caller fills the user id and token. Accepted: "UnlockSystemUp" is logged, the user data merges
// and, with the hub up, the trees show the node unlocked, "UnlockSkill" plays and a chapter the
// reply unlocked shows its popup.
bool RequestUpdateSkill(std::optional<HTTPUnlockUpdateRequest> request);
// Resets every tree; dropped as above (and for a GID of 0). Accepted: "UnlockSystemResetAll" is
// logged, the user data merges and, with the hub up, the trees reset and "ResetSkill" plays.
bool RequestResetSkill(std::optional<HTTPResetAllUnlockTreeRequest> request);

}  // namespace game::menu
