#pragma once
// One tile of the gold shop: a gold bundle of the "Other" table's BundleList, its icon, name, gold
// and gem price; a tap opens the gem exchange in bundle mode and closes the shop.
#include "engine/Component.h"
#include "engine/Object.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

class GoldPurchaseItem : public engine::Behaviour {
public:
    engine::Ref<ui::UISprite> sprIcon;
    engine::Ref<ui::UILabel> lbPackName, lbGold, lbGem;
    int Level = 0;  // the bundle's index in BundleList

    // The sprite of bundle `level` ("pakage_gold_" and the bundle's number, from 1).
    static std::string IconOf(int level);

    void Init(int level);
    void OnClick();
};

}  // namespace game
