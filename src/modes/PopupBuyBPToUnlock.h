#pragma once
// The gem-for-battle-points exchange ("GUI/Popup/PopupBuyBPToUnlock"): the skill-tree screen opens
// it when a node costs more battle points than the player has; yes buys the missing points and
// unlocks the node in one request.
#include "engine/Object.h"
#include "foundation/GameEnums.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
}

namespace game {

class PopupBuyBPToUnlock : public PopupBase {
public:
    engine::Ref<ui::UILabel> DescLabel, BPCount, ExpCount, GemCount;
    int battlePoint = 0;  // the missing battle points
    int gemNeed = 0;
    UnlockTreeEnum m_TreeEnum = UnlockTreeEnum::GUN_BASIC_TREE;
    int m_updateNodeID = 0;

    static engine::Ref<PopupBuyBPToUnlock>& instance();
    // None (and no popup) for a negative count.
    static PopupBuyBPToUnlock* Create(int BattlePoint, UnlockTreeEnum treeEnum, int updateNodeID);
    static void DestroyPopup();

    void SetInfo(int battlePoint);
    void OnClick_BtnYes();
    void OnClick_BtnNo() { DestroyPopup(); }
    void OnBackBtnClick() override { DestroyPopup(); }
};

}  // namespace game
