#pragma once
// The treasure chest ("GUI/Popup/PopupTreasureChest"): battle points turned into gold. It shows the
// chest's price and the chests left today, checks both before it asks the server to open one, and
// shows the gold won until the player claims it. The server decides the gold and counts the chests.
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
}

namespace game {

class PopupTreasureChest : public PopupBase {
public:
    engine::Ref<ui::UILabel> lb_Title, lb_Open, lb_Cost, lb_Remain, lb_Reward;
    engine::Ref<engine::GameObject> ChestIcon, OpenEffect, btn_Open, btn_Claim;
    int RemainChest = 0;
    bool isShowingReward = false;

    static engine::Ref<PopupTreasureChest>& instance();
    static PopupTreasureChest* Create();
    static void DestroyPopup();

    void Awake() override;
    void SetInfo();
    // Out of chests today: the out-of-stock message; short of battle points: their message; else
    // the open request.
    void OnBtnClick_Open();
    // The server opened a chest holding `gold` (its user data is applied already).
    void OpenChest(int gold);
    void OnBtnClick_Claim();
    void OnCancelButtonClick() { DestroyPopup(); }
    void OnBackBtnClick() override;
};

}  // namespace game
