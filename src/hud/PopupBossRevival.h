#pragma once
// The death popup of a boss fight: the revives left and the total damage dealt. It revives the
// player on the spot, for free, while the fight's revives last; otherwise it offers the way out,
// which reports the fight to the server (the action the mission manager hands it).
#include <functional>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/PopupBase.h"
#include "ui/UILabel.h"

namespace game {

class PopupBossRevival : public PopupBase {
public:
    engine::Ref<engine::GameObject> RevivalBtn, BackToMenuBtn;
    engine::Ref<ui::UILabel> SoLanHoiSinhLb, TongDameLb;
    std::function<void()> BackMenuAction;

    static engine::Ref<PopupBossRevival>& instance();
    static PopupBossRevival* Create(std::function<void()> backToMenuAction);
    static void DestroyPopup();

    void OnRevivalBtnClick();
    void OnBackToMenuClick();
    void OnBackBtnClick() override;

private:
    void Fill(std::function<void()> back);
};

}  // namespace game
