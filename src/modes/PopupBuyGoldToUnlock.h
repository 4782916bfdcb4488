#pragma once
// The gem-for-gold exchange ("GUI/Popup/PopupBuyGoldToUnlock"). Missing-gold mode: every base-mode
// action that costs more gold than the player has opens it with the full price and the action, and
// the action runs once the server has sold the missing gold. Bundle mode: a tile of the gold shop
// buys one gold bundle of the "Other" table.
//
//   if (!PopupBuyGoldToUnlock::Create(price, [] { SendTheRequest(); })) SendTheRequest();  // gold suffices
#include <functional>

#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace game {

class PopupBuyGoldToUnlock : public PopupBase {
public:
    static engine::Ref<PopupBuyGoldToUnlock>& instance();
    // Missing-gold mode: keeps `unlock`, then fills the popup for `goldCount`; none (and no popup)
    // when the player's gold already suffices.
    static PopupBuyGoldToUnlock* Create(int goldCount, std::function<void()> unlock);
    // Bundle mode: gold bundle `level` of the "Other" table's BundleList.
    static PopupBuyGoldToUnlock* Create(int level);
    // Shows the base-mode gun picker's view again when it is open (ModesServices), then closes.
    static void DestroyPopup();
    // Runs the kept action, then closes (the server client calls it once the gold was sold).
    void UseGoldToUnlock();

    void OnBackBtnClick() override { DestroyPopup(); }
};

}  // namespace game
