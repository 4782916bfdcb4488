/*
 * Builds the endless reward table from three parallel lists in which entry i of each describes
 * band i. SetInfo first settles how many bands all three lists can supply, then fills the rows
 * with the text from KillText and the two amounts, hiding the rest. DestroyPopup brings back the
 * endless popup that opened it.
 */
#include "modes/PopupEndlessReward.h"

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "menu/MenuServices.h"
#include "modes/EndlessRewardRow.h"
#include "modes/PopupEndlessInfo.h"
#include "modes/SideModeHelpers.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;
using namespace sidemodes;

Ref<PopupEndlessReward>& PopupEndlessReward::instance() {
    return World::Current().Singleton<PopupEndlessReward>();
}

PopupEndlessReward* PopupEndlessReward::Create() {
    return OpenInstance<PopupEndlessReward>(instance(), "PopupEndlessReward",
                                            [](PopupEndlessReward& p) { p.SetInfo(); });
}

void PopupEndlessReward::DestroyPopup() {
    CloseInstance(instance(), true);
    // Only activates an endless popup that still exists; it does not create one.
    if (PopupEndlessInfo* info = PopupEndlessInfo::instance().get()) info->gameObject()->SetActive(true);
}

// Each threshold but the last gives a closed range that starts one above it, so neighbouring bands
// do not overlap. With {0, 10, 25}, band 0 is 1 to 10, band 1 is 11 to 25 and band 2 is the open
// one with 25. An index past the end gives an empty text.
std::string PopupEndlessReward::KillText(const std::vector<int>& killLevels, std::size_t i) {
    if (i >= killLevels.size()) return {};
    if (i + 1 < killLevels.size())
        return Format("Endless_RewardNormalRank", killLevels[i] + 1, killLevels[i + 1]);
    return Format("Endless_RewardMaxRank", killLevels[i]);
}

void PopupEndlessReward::SetInfo() {
    sidemodes::SetText(lblTitle, Text("Endless_RewardTitle"));
    const OtherConfig* other = Other();
    // Must outlive the three references below, which are bound to it when there is no table; no
    // list is copied.
    const std::vector<int> none;
    const std::vector<int>& kills = other ? other->EndlessKillLevel : none;
    const std::vector<int>& bp = other ? other->EndlessRewardBP : none;
    const std::vector<int>& gems = other ? other->EndlessRewardKC : none;
    // The three lists should be of one length; a band missing from one of them is not shown.
    std::size_t bands = bp.size();
    // Starting from the battle point list, only a shorter kill or gem list can lower the count.
    // Lengths of 5, 4 and 3 give 3 bands.
    if (kills.size() < bands || gems.size() < bands) {
        Log::Warn(
            "PopupEndlessReward: the endless reward lists differ in length ({}, {}, {}): the shorter decides",
            kills.size(), bp.size(), gems.size());
        bands = std::min({bands, kills.size(), gems.size()});
    }
    for (std::size_t i = 0; i < topRows.size(); ++i) {
        EndlessRewardRow* row = topRows[i].get();
        if (!row) continue;
        row->gameObject()->SetActive(i < bands);
        // The band count is no larger than any of the three lists, so the unchecked indexing stays
        // in range.
        if (i < bands) row->SetInfo(KillText(kills, i), bp[i], gems[i]);
    }
    if (gridTop) gridTop->Reposition();
}

// The tutorial blocks only this button; DestroyPopup itself makes no such check.
void PopupEndlessReward::OnBackBtnClick() {
    if (Tutorial::Exists() && Tutorial::Showing()) return;
    DestroyPopup();
}

}  // namespace game

using game::PopupBase;
using game::PopupEndlessReward;
TAVIK_REGISTER(PopupEndlessReward, PopupBase) {
    c.Field("lblTitle", &PopupEndlessReward::lblTitle);
    c.Field("topRows", &PopupEndlessReward::topRows);
    c.Field("gridTop", &PopupEndlessReward::gridTop);
    c.Method("OnBackBtnClick", &PopupEndlessReward::OnBackBtnClick);
}
