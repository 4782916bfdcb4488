/*
 * Shows one gold bundle and, on a tap, leads from the shop to the exchange. Init stores the level
 * that OnClick later passes on, so it has to run before the tile can be tapped.
 */
#include "modes/GoldPurchaseItem.h"

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "menu/MenuHelpers.h"
#include "modes/EconomyHelpers.h"
#include "modes/PopupBuyGoldToUnlock.h"
#include "modes/PopupGoldPurchase.h"
#include "modes/SideModeHelpers.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

// Levels count from 0 and sprite names from 1: level 0 gives "pakage_gold_1". The spelling is part
// of the lookup name, so keep it.
std::string GoldPurchaseItem::IconOf(int level) {
    return "pakage_gold_" + std::to_string(level + 1);
}

void GoldPurchaseItem::Init(int level) {
    Level = level;
    sidemodes::SetSprite(sprIcon, IconOf(level));
    menu::SetText(lbPackName, menu::Text("GoldBundle_Name_" + std::to_string(level + 1)));
    const OtherConfig* other = menu::Other();
    // The icon and name are already set here; a level outside the list leaves only the gem and
    // gold labels as they were.
    if (!other || level < 0 || static_cast<std::size_t>(level) >= other->BundleList.size()) {
        Log::Warn("GoldPurchaseItem: the \"Other\" table has no gold bundle {}", level);
        return;
    }
    const GoldBundle& bundle = other->BundleList[static_cast<std::size_t>(level)];
    menu::SetText(lbGem, std::to_string(bundle.Gem));
    menu::SetText(lbGold, std::to_string(bundle.Gold));
}

void GoldPurchaseItem::OnClick() {
    // The exchange opens in bundle mode before the shop closes.
    PopupBuyGoldToUnlock::Create(Level);
    PopupGoldPurchase::DestroyPopup();
}

}  // namespace game

using engine::Behaviour;
using game::GoldPurchaseItem;
TAVIK_REGISTER(GoldPurchaseItem, Behaviour) {
    c.Field("sprIcon", &GoldPurchaseItem::sprIcon);
    c.Field("lbPackName", &GoldPurchaseItem::lbPackName);
    c.Field("lbGold", &GoldPurchaseItem::lbGold);
    c.Field("lbGem", &GoldPurchaseItem::lbGem);
    c.Method("OnClick", &GoldPurchaseItem::OnClick);
}
