// The battle's side of the base-mode adapter: the entry, match search and match popups, the gun
// picker, the chest and the mode selection.
#include "basemode/BaseModeAdapter.h"
#include "missionapi/Directory.h"
#include "net/services/TavikAnalytics.h"

namespace game {

namespace {

void NotBuilt(const char* popup) {
    LogMissingOnce(popup, "not built yet: nothing opens");
}

}  // namespace

bool BaseModeAdapter::IsMatchRefinding() const {
    return false;
}
void BaseModeAdapter::ShowMatch(const BSNMapInfo&, const std::string&, int, bool, bool) {
    NotBuilt("PopupBSNMatchInfo");
}
void BaseModeAdapter::CloseMatchFinding() {}
void BaseModeAdapter::RefreshGunPicking() {}
void BaseModeAdapter::DisplayGunView(bool) {}
void BaseModeAdapter::OpenChest(int) {
    NotBuilt("PopupTreasureChest");
}
void BaseModeAdapter::OpenModeSelection() {
    NotBuilt("PopupBSNModeSelection");
}
void BaseModeAdapter::OpenTreasureChest() {
    NotBuilt("PopupTreasureChest");
}
void BaseModeAdapter::OpenGunPicking() {
    NotBuilt("PopupBSNGunPicking");
}
bool BaseModeAdapter::GunPickingOpen() const {
    return false;
}
void BaseModeAdapter::DisplayGunViewGroup(bool on) {
    DisplayGunView(on);
}
void BaseModeAdapter::TrackEvent(const std::string& name, const platform::AnalyticsParams& params) {
    if (TavikAnalytics* analytics = TavikAnalytics::Instance()) analytics->TavikTrackingEvent(name, params);
}

}  // namespace game
