#pragma once
// The daily event chooser ("GUI/Popup/PopupDailyEvent"): endless survival and the daily boss fight,
// each once per server day; a mode played today shows the time to the server's next midnight.
#include <optional>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/BossHitInfo.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
}

namespace game {

class PopupDailyEvent : public PopupBase {
public:
    engine::Ref<ui::UILabel> lbTitle, lbDesc, lbEndlessTitle, lbBossTitle, lbEndlessCD, lbBossCD;
    engine::Ref<engine::GameObject> EndlessEff, BossEff;
    std::optional<BossHitInfo> mBossInfo;

    static engine::Ref<PopupDailyEvent>& instance();
    static PopupDailyEvent* Create();
    static void DestroyPopup();
    void SetInfo();
    void CheckAvailableBoss();
    void CheckAvailableEndless();

    void OnBtnClick_Endless();
    void OnBtnClick_Boss();
    void OnBackBtnClick() override;
    void Update() override;
};

}  // namespace game
