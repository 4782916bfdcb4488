/*
 * Spreads the rank bands of a boss configuration over the fixed rows of the template and hides the
 * rows left over. PopupDanhBoss opens it and hides itself, so DestroyPopup both closes the table
 * and activates that popup again.
 */
#include "modes/PopupDanhBossReward.h"

#include <algorithm>

#include "engine/Serialize.h"
#include "menu/MenuHelpers.h"
#include "modes/BossRewardRow.h"
#include "modes/PopupDanhBoss.h"
#include "modes/SideModeHelpers.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;
using namespace sidemodes;

Ref<PopupDanhBossReward>& PopupDanhBossReward::instance() {
    return World::Current().Singleton<PopupDanhBossReward>();
}

PopupDanhBossReward* PopupDanhBossReward::Create(const BossConfig& cfg) {
    return OpenInstance<PopupDanhBossReward>(instance(), "PopupDanhBossReward",
                                             [&](PopupDanhBossReward& p) { p.SetInfo(cfg); });
}

void PopupDanhBossReward::DestroyPopup() {
    CloseInstance(instance(), true);
    // The boss popup may already be gone, in which case there is nothing to bring back.
    if (PopupDanhBoss* boss = PopupDanhBoss::instance().get()) boss->gameObject()->SetActive(true);
}

void PopupDanhBossReward::SetInfo(const BossConfig& cfg) {
    cfgBoss = cfg;
    sidemodes::SetText(lblTitle, Text("PopupDanhBossReward_Title"));
    // The smaller count decides: 5 bands on 3 rows show the first 3, and 2 bands on 5 rows leave 3
    // rows hidden.
    const std::size_t shown = std::min(cfg.ListRanks.size(), topRows.size());
    for (std::size_t i = 0; i < topRows.size(); ++i) {
        BossRewardRow* row = topRows[i].get();
        // Row and band share one index, so an unset row drops its band instead of moving it to the
        // next row.
        if (!row) continue;
        row->gameObject()->SetActive(i < shown);
        if (i < shown) row->SetInfo(cfg.ListRanks[i]);
    }
    // Runs after the loop so that the layout sees which rows are active.
    if (gridTop) gridTop->Reposition();
}

}  // namespace game

using game::PopupBase;
using game::PopupDanhBossReward;
TAVIK_REGISTER(PopupDanhBossReward, PopupBase) {
    c.Field("lblTitle", &PopupDanhBossReward::lblTitle);
    c.Field("topRows", &PopupDanhBossReward::topRows);
    c.Field("gridTop", &PopupDanhBossReward::gridTop);
    c.Method("OnBackBtnClick", &PopupDanhBossReward::OnBackBtnClick);
}
