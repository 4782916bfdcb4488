#pragma once
// The endless reward table ("GUI/Popup/PopupEndlessReward"): one row per kill band of the "Other"
// table, as many as the template has rows. Closing it shows the endless popup again.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
class UIGrid;
}  // namespace ui

namespace game {

class EndlessRewardRow;

class PopupEndlessReward : public PopupBase {
public:
    engine::Ref<ui::UILabel> lblTitle;
    std::vector<engine::Ref<EndlessRewardRow>> topRows;
    engine::Ref<ui::UIGrid> gridTop;

    static engine::Ref<PopupEndlessReward>& instance();
    static PopupEndlessReward* Create();
    static void DestroyPopup();
    void SetInfo();
    // The kill text of band `i` of the thresholds (the open last band takes its own threshold).
    static std::string KillText(const std::vector<int>& killLevels, std::size_t i);
    void OnBackBtnClick() override;
};

}  // namespace game
