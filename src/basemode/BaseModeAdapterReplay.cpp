// The replays' side of the base-mode adapter: the revenge list and the replay viewer.
#include "basemode/BaseModeAdapter.h"
#include "basemode/replay/PopupBSNCuuThu.h"
#include "basemode/replay/PopupBSNReplay.h"

namespace game {

void BaseModeAdapter::RebuildRevengeRows() {
    // A reply that comes when the list is no longer open only stored the list.
    if (PopupBSNCuuThu* open = PopupBSNCuuThu::instance().get()) open->Init();
}

void BaseModeAdapter::OpenReplay(const MissionReplayBinaryString& replay) {
    PopupBSNReplay::Create(replay);
}

}  // namespace game
