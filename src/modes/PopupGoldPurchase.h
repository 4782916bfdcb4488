#pragma once
// The gold shop ("GUI/Popup/PopupGoldPurchase"): one tile per gold bundle of the "Other" table,
// each bought with gems through the gem exchange in bundle mode.
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UIGrid;
}

namespace game {

class GoldPurchaseItem;

class PopupGoldPurchase : public PopupBase {
public:
    engine::Ref<ui::UIGrid> Grid;
    engine::Ref<GoldPurchaseItem> itemTemplate;  // a tile inside the template, copied once per bundle

    static engine::Ref<PopupGoldPurchase>& instance();
    static PopupGoldPurchase* Create();
    static void DestroyPopup();

    // One tile per bundle under Grid, laid out; the template tile hidden.
    void Init();
    void SetInfo() {}
    void OnBackBtnClick() override { DestroyPopup(); }
};

}  // namespace game
