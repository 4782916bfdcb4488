// The battle's side of the base-mode adapter: the entry, match search and match popups, the gun
// picker, the chest and the mode selection.
#include "basemode/BaseModeAdapter.h"
#include "basemode/popups/PopupBSNGunPicking.h"
#include "basemode/popups/PopupBSNMatchFinding.h"
#include "basemode/popups/PopupBSNMatchInfo.h"
#include "basemode/popups/PopupBSNModeSelection.h"
#include "basemode/popups/PopupTreasureChest.h"
#include "foundation/ConfigManager.h"
#include "foundation/LocalizedText.h"
#include "foundation/PopupYes.h"
#include "foundation/RecordChecks.h"
#include "foundation/UlqDebug.h"
#include "net/HTTP.h"
#include "net/services/TavikAnalytics.h"

namespace game {

void BaseModeAdapter::ShowMatch(const BSNMapInfo& map, const std::string& playerName, int gold, bool revenge,
                                bool refill) {
    // The defender's map is another player's record: one no base can be is not offered for a battle.
    const auto& bsn = ConfigManager::instance().BsnCfg;
    // CheckBaseMap gives the reason for a refusal, and an empty optional lets the match go on. It
    // needs the table to check against, so without one the empty optional is used directly.
    if (auto why = bsn ? CheckBaseMap(map, *bsn) : std::optional<std::string>{}) {
        UlqDebug::LogWarning("BSN: the defender's base is refused: " + *why);
        // The refused map is also dropped from the server client, because the spawn gates build
        // their waves from MapDefData; with it empty they prepare no waves.
        if (HTTP* http = HTTP::Existing()) http->MapDefData.reset();
        PopupBSNMatchInfo::DestroyPopup();
        PopupYes::Create(LocalizedText::Get("PopupBSNMatch_RefusedTitle"), std::nullopt, nullptr,
                         LocalizedText::Get("PopupBSNMatch_RefusedMess"));
        return;
    }
    // A refill needs a popup to fill: with refill true but none open, the call falls through to
    // Create and the match is still shown.
    if (PopupBSNMatchInfo* open = PopupBSNMatchInfo::instance().get(); refill && open) {
        open->SetInfo(map, playerName, gold);
        return;
    }
    PopupBSNMatchInfo::Create(map, playerName, gold, revenge);
}
void BaseModeAdapter::RefreshGunPicking() {
    // The picker may have been closed before the call comes, and then there is nothing to refresh.
    if (PopupBSNGunPicking* picker = PopupBSNGunPicking::instance().get()) picker->SetInfo();
}
void BaseModeAdapter::DisplayGunView(bool on) {
    if (PopupBSNGunPicking* picker = PopupBSNGunPicking::instance().get()) picker->DisplayGunViewGroup(on);
}
void BaseModeAdapter::OpenChest(int gold) {
    // Opens the chest of a popup that is already there and does not create one, so
    // OpenTreasureChest has to come first; without the popup the gold is not shown.
    if (PopupTreasureChest* chest = PopupTreasureChest::instance().get()) chest->OpenChest(gold);
}
void BaseModeAdapter::OpenModeSelection() {
    PopupBSNModeSelection::Create();
}
void BaseModeAdapter::OpenTreasureChest() {
    PopupTreasureChest::Create();
}
void BaseModeAdapter::OpenGunPicking() {
    PopupBSNGunPicking::Create();
}
bool BaseModeAdapter::GunPickingOpen() const {
    // Only tests whether the class-level instance exists, so asking does not create a picker.
    return static_cast<bool>(PopupBSNGunPicking::instance());
}
void BaseModeAdapter::DisplayGunViewGroup(bool on) {
    // Forwards to DisplayGunView, so both interface names act on the same picker and a change
    // there serves both.
    DisplayGunView(on);
}
void BaseModeAdapter::TrackEvent(const std::string& name, const platform::AnalyticsParams& params) {
    if (TavikAnalytics* analytics = TavikAnalytics::Instance()) analytics->TavikTrackingEvent(name, params);
}

}  // namespace game
