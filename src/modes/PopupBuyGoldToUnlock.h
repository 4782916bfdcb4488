#pragma once
// The gem-for-gold exchange ("GUI/Popup/PopupBuyGoldToUnlock"). Missing-gold mode: every base-mode
// action that costs more gold than the player has opens it with the full price and the action, and
// the action runs once the server has sold the missing gold. Bundle mode: a tile of the gold shop
// buys one gold bundle of the "Other" table. The server confirms every price and applies it.
//
//   if (!PopupBuyGoldToUnlock::Create(price, [] { SendTheRequest(); })) SendTheRequest();  // gold suffices
#include <functional>

#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
}

namespace game {

class PopupBuyGoldToUnlock : public PopupBase {
public:
    engine::Ref<ui::UILabel> Title, DescLabel, DescLabel2, Lb_GoldNeed, Lb_GemNeed;
    int GoldCount = 0;  // missing-gold mode: the full price; bundle mode: the bundle's gold
    int GoldNeed = 0;   // missing-gold mode: GoldCount less the player's gold; 0 in bundle mode
    int GemNeed = 0;
    int Level = 0;  // bundle mode: the bundle's index in BundleList
    // The follow-up of missing-gold mode (none in bundle mode); it runs at most once.
    std::function<void()> Unlock;

    static engine::Ref<PopupBuyGoldToUnlock>& instance();
    // Missing-gold mode: keeps `unlock`, then fills the popup for `goldCount`; none (and no popup)
    // when the player's gold already suffices.
    static PopupBuyGoldToUnlock* Create(int goldCount, std::function<void()> unlock);
    // Bundle mode: gold bundle `level` of the "Other" table's BundleList; none for a bundle the
    // table does not have.
    static PopupBuyGoldToUnlock* Create(int level);
    // Shows the base-mode gun picker's view again when it is open (ModesServices), then closes.
    static void DestroyPopup();

    // Missing-gold mode; closes the popup when the gold suffices.
    void SetInfo(int goldCount);
    // Bundle mode, for `Level`; false (and closed) when the bundle is not in the table.
    bool SetInfo();
    // Runs the kept action, then closes (the server client calls it once the gold was sold).
    void UseGoldToUnlock();

    void OnClick_BtnYes();
    void OnClick_BtnNo() { DestroyPopup(); }
    void OnBackBtnClick() override { DestroyPopup(); }

private:
    void ShowTexts(int goldShown);
};

}  // namespace game
