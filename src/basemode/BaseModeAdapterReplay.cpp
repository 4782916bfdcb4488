// The replays' side of the base-mode adapter: the revenge list and the replay viewer.
#include "basemode/BaseModeAdapter.h"
#include "missionapi/Directory.h"

namespace game {

void BaseModeAdapter::RebuildRevengeRows() {}
void BaseModeAdapter::OpenReplay(const MissionReplayBinaryString&) {
    LogMissingOnce("PopupBSNReplay", "not built yet: nothing opens");
}

}  // namespace game
