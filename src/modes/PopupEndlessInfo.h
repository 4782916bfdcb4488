#pragma once
// The endless survival popup ("GUI/Popup/PopupEndlessInfo"): one run per server day. It shows the
// energy cost, today's result and, after a run, the time to the server's next midnight; Go starts
// the run, the reward button opens the kill bands' reward table.
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
}

namespace game {

class PopupEndlessInfo : public PopupBase {
public:
    engine::Ref<ui::UILabel> lblTitle, lblMota, lblLastResultTitle, lblLastResult, lblBtnReward, lblBtnGo,
        lblTheLuc, lblNextTimeAvailable;
    float timeUpdateCoolDown = 0;
    bool showTut = false;

    static engine::Ref<PopupEndlessInfo>& instance();
    static PopupEndlessInfo* Create();
    static void DestroyPopup();
    void SetInfo();
    void CheckAvailable();

    void OnBtnGoClick();
    void OnBtnRewardClick();
    void OnBtnCloseClick();
    void OnBackBtnClick() override { OnBtnCloseClick(); }
    void Update() override;
};

}  // namespace game
