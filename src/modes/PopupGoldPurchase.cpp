/*
 * Fills the gold shop by copying one template tile for each entry of the table's BundleList. A
 * tile knows its bundle only by the index given to its Init, so the order of the table is the
 * order of the tiles.
 */
#include "modes/PopupGoldPurchase.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "menu/MenuHelpers.h"
#include "modes/GoldPurchaseItem.h"
#include "ui/UIGrid.h"

namespace game {

using namespace engine;

Ref<PopupGoldPurchase>& PopupGoldPurchase::instance() {
    return World::Current().Singleton<PopupGoldPurchase>();
}

PopupGoldPurchase* PopupGoldPurchase::Create() {
    return OpenInstance<PopupGoldPurchase>(instance(), "PopupGoldPurchase", [](PopupGoldPurchase& p) {
        p.Init();
        p.SetInfo();
    });
}

void PopupGoldPurchase::DestroyPopup() {
    CloseInstance(instance(), true);
}

// Only adds tiles and removes none, so it is to run once per popup. Three bundles give tiles of
// level 0, 1 and 2; without the table there are none.
void PopupGoldPurchase::Init() {
    const OtherConfig* other = menu::Other();
    const int count = other ? static_cast<int>(other->BundleList.size()) : 0;
    if (itemTemplate && Grid) {
        for (int level = 0; level < count; ++level) {
            GameObject* tile = Instantiate(itemTemplate->gameObject(), Grid->transform());
            tile->SetActive(true);
            tile->transform()->SetLocalScale({1, 1, 1});
            if (auto* item = tile->GetComponent<GoldPurchaseItem>()) item->Init(level);
        }
        // Laid out once, after the last tile exists.
        Grid->Reposition();
    }
    // Hidden last and in every case, so an empty shop does not show the bare template.
    if (itemTemplate) itemTemplate->gameObject()->SetActive(false);
}

}  // namespace game

using game::PopupBase;
using game::PopupGoldPurchase;
TAVIK_REGISTER(PopupGoldPurchase, PopupBase) {
    c.Field("Grid", &PopupGoldPurchase::Grid);
    c.Field("itemTemplate", &PopupGoldPurchase::itemTemplate);
    c.Method("OnBackBtnClick", &PopupGoldPurchase::OnBackBtnClick);
}
