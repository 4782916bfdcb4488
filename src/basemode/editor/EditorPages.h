#pragma once
// Steps the two base editor views share (the container of the centre panel and the older builder
// popup): the inventory row, the wave page's slot list, the layout a view opens on and what the
// information panel offers for a unit type.
#include <optional>
#include <vector>

#include "engine/Object.h"
#include "foundation/BattleSimulationConfig.h"

namespace engine {
class GameObject;
}
namespace ui {
class UILabel;
class TweenColor;
}  // namespace ui

namespace game {

class BaseSpawnPoint;
class SoldierDragIcon;

namespace editor {

// One copy of the icon template under the row per unit type of the table, named by its index: an
// owned type's icon holds {type, the player's level}, another type's is locked.
void BuildInventoryRow(engine::GameObject* prefab, engine::GameObject* row);
// Refills `icons` from the row's children in order (each icon's SID its position), hides the
// template, and lets the row's grid lay the icons out once before the grid is removed, so that the
// icons keep their places.
void CollectInventory(engine::GameObject* row, engine::GameObject* prefab,
                      std::vector<engine::Ref<SoldierDragIcon>>& icons);
// The slots of a wave page in child order, each numbered by its position.
void CollectSpawnPoints(engine::GameObject* page, std::vector<engine::Ref<BaseSpawnPoint>>& out);
// Selects the icons whose SID is idx and unselects the others.
void SelectIcon(const std::vector<engine::Ref<SoldierDragIcon>>& icons, int idx);
// The map record a view opens on when the player has a base map (BaseMapID above 0): the tested map
// once after a test battle (TestMapID is then set to -2), else the base map; none otherwise (logged
// when the ID names no record).
const BSNMapInfo* OpeningMap();

// What the information panel shows for unit type idx + 1 with its inventory icon.
struct PanelOffer {
    int level = 1;                   // the player's level, 1 for a type not owned
    bool unlock = false;             // the unlock button shows
    bool upgrade = false;            // the upgrade button shows
    std::optional<int> unlockPrice;  // none: not for sale (the button disabled)
    std::optional<int> upgradePrice;
};
PanelOffer PanelFor(int idx, const SoldierDragIcon* icon);
// Shows a price button: enabled with its price, disabled with an empty price when not for sale.
void ShowPriceButton(engine::GameObject* button, ui::UILabel* label, const std::optional<int>& price,
                     const char* pattern = "{0}");
// The panel's unlock and upgrade buttons as `offer` says (each shown with its price, or hidden).
struct OfferButtons {
    engine::GameObject *unlock = nullptr, *upgrade = nullptr;
    ui::UILabel *unlockPrice = nullptr, *upgradePrice = nullptr;
    const char* unlockPattern = "{0}";
    const char* upgradePattern = "{0}";
};
void ShowOffer(const PanelOffer& offer, const OfferButtons& buttons);

// Gives slot `s` of wave page `w` the unit that the map record holds there, when the slot is open
// and the wave is one of the record's unlocked ones (an empty slot text gives nothing).
void FillSlot(BaseSpawnPoint& sp, const BSNMapInfo& map, int w, int s);

// A count's colour flash: starts the tween unless it runs already (true when started; the caller
// asks for EndFlash later), and sets it back to its start.
bool StartFlash(ui::TweenColor* tween);
void EndFlash(ui::TweenColor* tween);

}  // namespace editor
}  // namespace game
