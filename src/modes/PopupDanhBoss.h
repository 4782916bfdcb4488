#pragma once
// The daily boss fight ("GUI/Popup/PopupDanhBoss"), opened by the reply of the boss information
// request: the last result, the energy cost and whether the boss was fought today (the countdown to
// the server's next midnight). Go sends the start-boss request; the reward button opens the rank
// bands' reward table.
#include <optional>

#include "engine/Object.h"
#include "foundation/BossHitInfo.h"
#include "foundation/OtherConfig.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
}

namespace game {

class PopupDanhBoss : public PopupBase {
public:
    engine::Ref<ui::UILabel> lblTitle, lblMota, lblLastResultTitle, lblLastResult, lblBtnReward, lblBtnGo,
        lblTheLuc, lblNextTimeAvailable;
    std::optional<BossHitInfo> mBossInfo;
    BossConfig cfgBoss;
    float timeUpdateCoolDown = 0;
    bool showTut = false;

    static engine::Ref<PopupDanhBoss>& instance();
    static PopupDanhBoss* Create(const std::optional<BossHitInfo>& boss);
    static void DestroyPopup();
    void SetInfo(const std::optional<BossHitInfo>& boss);
    void CheckAvailable();

    void OnBtnGoClick();
    void OnBtnRewardClick();
    void OnBtnCloseClick();
    void OnBackBtnClick() override { OnBtnCloseClick(); }
    void Update() override;
};

}  // namespace game
