// The editor's side of the base-mode adapter: the editor container and its slot, unit, upgrade
// and layout popups.
#include "basemode/BaseModeAdapter.h"
#include "missionapi/Directory.h"

namespace game {

void BaseModeAdapter::Create(CenterGadgetPanel&, engine::GameObject&) {
    LogMissingOnce("GUIContainerBase", "not built yet: the base container stays empty");
}
void BaseModeAdapter::Display() {}
int BaseModeAdapter::SaveMap() {
    return 0;
}
void BaseModeAdapter::UnitIconAfterUnlock(int, int) {}
void BaseModeAdapter::CloseUnlockOrUpgradePopup() {}
void BaseModeAdapter::UnlockSpawnPoint(int, int) {}
void BaseModeAdapter::CloseUnlockPopup() {}
int BaseModeAdapter::WorkingLayout() const {
    return 0;
}
int BaseModeAdapter::WorkingWave() const {
    return 0;
}
void BaseModeAdapter::SelectWave(int) {}
void BaseModeAdapter::UnlockLayoutIcon(int) {}
void BaseModeAdapter::CloseLayoutUnlockPopup() {}
void BaseModeAdapter::AllowMapChange() {}

}  // namespace game
