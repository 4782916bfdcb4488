/*
 * Shows the result of a gold purchase from nothing but the bundle's index. Create passes the index
 * to SetInfo, which looks up the icon through GoldPurchaseItem and the amount in BundleList, the
 * same list the gold shop builds its tiles from.
 */
#include "modes/PopupGoldPurchaseSuccess.h"

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "modes/EconomyHelpers.h"
#include "modes/GoldPurchaseItem.h"
#include "modes/SideModeHelpers.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

Ref<PopupGoldPurchaseSuccess>& PopupGoldPurchaseSuccess::instance() {
    return World::Current().Singleton<PopupGoldPurchaseSuccess>();
}

PopupGoldPurchaseSuccess* PopupGoldPurchaseSuccess::Create(int Level) {
    return OpenInstance<PopupGoldPurchaseSuccess>(instance(), "PopupGoldPurchaseSuccess",
                                                  [&](PopupGoldPurchaseSuccess& p) { p.SetInfo(Level); });
}

void PopupGoldPurchaseSuccess::DestroyPopup() {
    CloseInstance(instance(), true);
}

// The icon and the title are set before the index is checked, so they appear even when the amount
// cannot be found.
void PopupGoldPurchaseSuccess::SetInfo(int Level) {
    sidemodes::SetSprite(BundleIcon, GoldPurchaseItem::IconOf(Level));
    menu::SetText(Title, menu::Text("GoldPurchaseSuccessTitle"));
    const OtherConfig* other = menu::Other();
    // With three bundles, 0 to 2 pass, while -1 and 3 take the blank path. The sign is tested
    // first, so the cast to an unsigned size sees no negative value.
    if (!other || Level < 0 || static_cast<std::size_t>(Level) >= other->BundleList.size()) {
        // The reply named a bundle the table does not have: no figure rather than a wrong one.
        Log::Warn("PopupGoldPurchaseSuccess: the \"Other\" table has no gold bundle {}", Level);
        // Emptied explicitly so that no earlier text of the label passes for an amount.
        menu::SetText(AddGold, "");
        return;
    }
    // A bundle of 500 gold reads "+500".
    menu::SetText(AddGold, "+" + std::to_string(other->BundleList[static_cast<std::size_t>(Level)].Gold));
}

// The OK button calls DestroyPopup directly and is not held back by a tutorial; this path is.
void PopupGoldPurchaseSuccess::OnBackBtnClick() {
    if (Tutorial::Showing()) return;
    DestroyPopup();
}

}  // namespace game

using game::PopupBase;
using game::PopupGoldPurchaseSuccess;
TAVIK_REGISTER(PopupGoldPurchaseSuccess, PopupBase) {
    c.Field("Title", &PopupGoldPurchaseSuccess::Title);
    c.Field("AddGold", &PopupGoldPurchaseSuccess::AddGold);
    c.Field("BundleIcon", &PopupGoldPurchaseSuccess::BundleIcon);
    c.Method("OnBtnClick_OK", &PopupGoldPurchaseSuccess::OnBtnClick_OK);
    c.Method("OnBackBtnClick", &PopupGoldPurchaseSuccess::OnBackBtnClick);
}
