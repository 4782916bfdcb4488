#pragma once
// The rank-up popup of player-versus-player matches ("GUI/Popup/PopupPVPShowReward"), opened by the
// main screen after a match that raised the rank: the new rank's medal and name and the golden
// weapons it unlocks on the reward carousel.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/GameEnums.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

class PopupPVPShowReward : public PopupBase {
public:
    engine::Ref<ui::UILabel> lb_title, lb_rankText, lb_rewardText, lb_sp_currentRank, lb_acceptBtn;
    engine::Ref<ui::UISprite> sp_currentRankIcon;
    engine::Ref<engine::GameObject> _root3DModel, Box3dPrefab;
    PVPRankEnum currentRank = PVPRankEnum::DONG;
    engine::Vector3 start_reward_position{0, 0, 0};
    engine::Vector3 offset_reward_position{0, 0, -12};
    std::vector<engine::Ref<engine::GameObject>> listBox3D;

    static engine::Ref<PopupPVPShowReward>& instance();
    static PopupPVPShowReward* Create();
    static void DestroyPopup();

    void SetInfo();
    void SetText();
    void OnAcceptBtnClick() { DestroyPopup(); }
    void OnCloseBtnClick() { DestroyPopup(); }
    void OnBackBtnClick() override { DestroyPopup(); }
};

}  // namespace game
