#pragma once
// The texts and small widget steps the base-mode popups share: localized texts and formats, the
// base-attack table, the "Other" table and the player's profile of the moment.
#include <string>
#include <string_view>

#include "foundation/BattleSimulationConfig.h"
#include "foundation/GamerInfo.h"
#include "foundation/OtherConfig.h"
#include "menu/MenuHelpers.h"
#include "ui/Localization.h"

namespace game::bsn {

using menu::SetActive;
using menu::SetText;
using menu::Text;

// The localized text of `key` used as a format ("{0}", "{1}"); a placeholder without a value stays.
template <class... A>
std::string Format(std::string_view key, const A&... values) {
    return ui::Localization::Format(key, values...);
}

// Capitals (ASCII letters; the table's display names are ASCII).
std::string Upper(std::string text);

// The base-mode popups' flags that outlive a popup, one set per World (the run).
struct RunFlags {
    bool revenge = false;               // the match popup is in revenge form
    bool refinding = false;             // a paid search for another opponent is under way
    bool weaponSelectAvailable = true;  // the start popups' weapon-select button is offered
};
RunFlags& Flags();

// The base-attack table, the "Other" table and the player's profile; null when absent.
const BattleSimulationConfig* Table();
const OtherConfig* Other();
const GamerInfo* Profile();
int Gold();
int Energy();

}  // namespace game::bsn
