// The battle's side of the base-mode adapter: the mode selection, the chest and the gun picker.
#include "basemode/BaseModeAdapter.h"
#include "basemode/popups/PopupBSNGunPicking.h"
#include "basemode/popups/PopupBSNModeSelection.h"
#include "basemode/popups/PopupTreasureChest.h"

namespace game {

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
    return static_cast<bool>(PopupBSNGunPicking::instance());
}
void BaseModeAdapter::DisplayGunViewGroup(bool on) {
    if (PopupBSNGunPicking* picker = PopupBSNGunPicking::instance().get()) picker->DisplayGunViewGroup(on);
}

}  // namespace game
