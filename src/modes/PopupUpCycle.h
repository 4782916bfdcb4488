#pragma once
// The cycle level-up popup ("GUI/Popup/PopupUpCycle") that the main screen opens after the server
// raised the farm cycle.
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
}

namespace game {

class PopupUpCycle : public PopupBase {
public:
    engine::Ref<ui::UILabel> lb_title, lb_level, lb_reward_up_level;
    bool showTut = false;

    static engine::Ref<PopupUpCycle>& instance();
    static PopupUpCycle* Create();
    static void DestroyPopup();
    void SetInfo();
    void OnBtnOkClick() { DestroyPopup(); }
    void OnBackBtnClick() override;
    void Update() override;
};

}  // namespace game
