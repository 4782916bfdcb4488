#pragma once
// The gold bundle bought ("GUI/Popup/PopupGoldPurchaseSuccess"): the bundle's icon and "+" its gold.
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

class PopupGoldPurchaseSuccess : public PopupBase {
public:
    engine::Ref<ui::UILabel> Title, AddGold;
    engine::Ref<ui::UISprite> BundleIcon;

    static engine::Ref<PopupGoldPurchaseSuccess>& instance();
    static PopupGoldPurchaseSuccess* Create(int Level);
    static void DestroyPopup();

    void SetInfo(int Level);
    void OnBtnClick_OK() { DestroyPopup(); }
    // Closes, unless a tutorial is showing.
    void OnBackBtnClick() override;
};

}  // namespace game
