// The base editor's inventory: the information panel of the selected unit type and the hooks of its
// unlock and upgrade buttons.
#include "basemode/editor/EditorPages.h"
#include "basemode/editor/GUIContainerBase.h"
#include "basemode/editor/PopupBSNUnlock.h"
#include "basemode/editor/PopupSoldierUpgrade.h"
#include "basemode/editor/SoldierDragIcon.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

// idx counts from 0 while the table's unit types count from 1, so idx 2 shows type 3. A type the
// table lacks still opens the panel, with an empty name.
void GUIContainerBase::SetInfoInventory(int idx) {
    const BattleSimulationEnemyConfig* enemy = editor::Enemy(idx + 1);
    if (_InforPanel && !_InforPanel->activeSelf()) _InforPanel->SetActive(true);
    editor::SetLabel(_lbMobName.get(), enemy ? editor::UnitName(*enemy) : "");
    const editor::PanelOffer offer = editor::PanelFor(idx, InventoryIcon(idx));
    editor::SetLabel(_lbMobLvl.get(), std::to_string(offer.level));
    editor::SetLabel(_lbMobHealth.get(), SetTextAsType(1, idx, offer.level));
    editor::SetLabel(_lbMobSpeed.get(), SetTextAsType(2, idx, offer.level));
    editor::SetLabel(_lbMobAtkSpeed.get(), SetTextAsType(3, idx, offer.level));
    editor::ShowOffer(offer,
                      {_BtnUnlockSoldier.get(), _BtnUpgrade.get(), _lbMobUnlock.get(), _lbMobUpgrade.get()});
}

// Type 1 is health, 2 is speed and 3 is attack speed. For 1 and 3 the call also switches the icon
// beside the label, and it does so before the level is looked up, so the icon follows the unit
// even when the figures stay empty.
std::string GUIContainerBase::SetTextAsType(int type, int idx, int lvl) {
    const BattleSimulationEnemyConfig* enemy = editor::Enemy(idx + 1);
    if (!enemy || type < 1 || type > 3) return "";
    const editor::UnitGroup group = editor::GroupOf(*enemy);
    if (type == 1) {
        editor::SetSprite(_sprHealth.get(), *editor::StatIcon(group, 1));
        if (_sprHealth) _sprHealth->aspectRatio = editor::HealthIconAspect(group);
    } else if (type == 3) {
        editor::SetSprite(_sprAttackSpeed.get(), *editor::StatIcon(group, 3));
        if (_sprAttackSpeed && group == editor::UnitGroup::PelletGun) _sprAttackSpeed->SetDimensions(20, 26);
        if (_sprAttackSpeed && group == editor::UnitGroup::Gun) _sprAttackSpeed->SetDimensions(34, 16);
    }
    // The player's level comes from the server: a level the table lacks shows no figures.
    const editor::LevelData* data = editor::Level(idx + 1, lvl);
    return data ? editor::JoinFigures(editor::StatFigures(group, type, *data)) : "";
}

// The index kept here is what the upgrade and unlock buttons act on later.
void GUIContainerBase::IconClick(int idx) {
    editor::SelectIcon(Soldiers, idx);
    SetInfoInventory(idx);
    currentItemSelect = idx;
}

// Here type counts from 1. Type 3 at level 2 becomes the slot string "3_2", and its icon is child
// 2 of the row.
void GUIContainerBase::SetIconInforAfterUnlock(int type, int level) {
    const auto slot = BSNMapInfo::GetSlotData(std::to_string(type) + "_" + std::to_string(level));
    SoldierDragIcon* icon = InventoryIcon(type - 1);
    if (!icon || !slot) {
        Log::Warn("GUIContainerBase: no inventory icon for unit type {}", type);
        return;
    }
    icon->Init(*slot);
    icon->PlayEffectSwap();
    // The click has to follow Init: SetInfoInventory hands this icon to PanelFor, which must see
    // the new slot.
    IconClick(type - 1);
}

// The popup needs the player's own soldier record, so a type not yet owned opens nothing.
void GUIContainerBase::OnUpgradeBtnClick() {
    if (currentItemSelect < 0) return;
    if (const BSNSoldierInfo* owned = editor::SoldierByType(currentItemSelect + 1))
        PopupSoldierUpgrade::Create(*owned);
    else
        Log::Info("GUIContainerBase: unit type {} is not the player's: nothing to upgrade",
                  currentItemSelect + 1);
}

// The index is passed on from 0; the unlock popup adds the 1 itself.
void GUIContainerBase::OnSoldierUnlockBtnClick() {
    if (currentItemSelect >= 0)
        PopupBSNUnlock::Create(PopupBSNUnlock::UnlockType::SOLDIER, currentItemSelect);
}

}  // namespace game
