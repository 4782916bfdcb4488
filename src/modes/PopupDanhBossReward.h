#pragma once
// The boss fight's reward table ("GUI/Popup/PopupDanhBossReward"): one row per rank band of the
// boss's configuration, as many as the template has rows. Closing it shows the boss popup again.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/OtherConfig.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
class UIGrid;
}  // namespace ui

namespace game {

class BossRewardRow;

class PopupDanhBossReward : public PopupBase {
public:
    engine::Ref<ui::UILabel> lblTitle;
    std::vector<engine::Ref<BossRewardRow>> topRows;
    engine::Ref<ui::UIGrid> gridTop;
    BossConfig cfgBoss;

    static engine::Ref<PopupDanhBossReward>& instance();
    static PopupDanhBossReward* Create(const BossConfig& cfgBoss);
    static void DestroyPopup();
    void SetInfo(const BossConfig& cfgBoss);
    void OnBackBtnClick() override { DestroyPopup(); }
};

}  // namespace game
