/*
 * Connects the editor's widgets with the unit table and the user's records. The inventory row is
 * built first, then collected, which gives each icon the SID that SelectIcon compares; wave pages
 * are likewise collected before FillSlot places units on their slots. PanelFor works out what can
 * be bought without touching a widget, and ShowOffer puts the result on the buttons. Icons, pages
 * and slots count from 0 here, while unit types and a wave record's slots count from 1.
 */
#include "basemode/editor/EditorPages.h"

#include "basemode/editor/BaseSpawnPoint.h"
#include "basemode/editor/EditorData.h"
#include "basemode/editor/SoldierDragIcon.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "missionapi/BaseModeRun.h"
#include "net/HTTP.h"
#include "ui/Localization.h"
#include "ui/TweenColor.h"
#include "ui/UIButton.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"

namespace game::editor {

using namespace engine;

void BuildInventoryRow(GameObject* prefab, GameObject* row) {
    const Cfg cfg = Table();
    if (!prefab || !row || !cfg) return;
    const int types = static_cast<int>(cfg->EnemyCfgList.size());
    for (int i = 0; i < types; ++i) {
        GameObject* copy = Instantiate(prefab, row->transform());
        if (!copy) continue;
        copy->SetName(std::to_string(i));
        auto* icon = copy->GetComponent<SoldierDragIcon>();
        if (!icon) continue;
        // Icon i stands for type i + 1; a table without that type gives a locked icon of it.
        const BattleSimulationEnemyConfig* e = cfg->GetEnemyConfig(i + 1);
        // The row's own Type wins over the position. The locked form of Init below takes an index,
        // not a type: with Type 3 at i = 2, an owned unit gets {3, level} and a locked one gets 2.
        const int t = e ? e->Type : i + 1;
        if (const BSNSoldierInfo* owned = SoldierByType(t))
            icon->Init(SlotInfo{t, owned->Level});
        else
            icon->Init(t - 1);
    }
}

void CollectInventory(GameObject* row, GameObject* prefab, std::vector<Ref<SoldierDragIcon>>& icons) {
    icons.clear();
    if (row) {
        Transform* t = row->transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (auto* icon = t->GetChild(i)->gameObject()->GetComponent<SoldierDragIcon>()) {
                // Numbers icons, not children: a child without an icon uses up no SID, so SID
                // always equals the icon's index in the list.
                icon->SID = static_cast<int>(icons.size());
                icons.emplace_back(icon);
            }
    }
    if (prefab) prefab->SetActive(false);
    if (auto* grid = row ? row->GetComponent<ui::UIGrid>() : nullptr) {
        grid->Reposition();
        // Removed at once, not at the end of the frame, so the grid gets no later chance to move
        // the icons.
        DestroyImmediate(grid);
    }
}

void CollectSpawnPoints(GameObject* page, std::vector<Ref<BaseSpawnPoint>>& out) {
    out.clear();
    if (!page) return;
    for (int s = 0; s < page->transform()->childCount(); ++s) {
        auto* sp = page->transform()->GetChild(s)->gameObject()->GetComponentInChildren<BaseSpawnPoint>(true);
        if (!sp) continue;
        // SPID is the child position, not the index in `out`. If child 1 holds no slot, children 0
        // and 2 get SPIDs 0 and 2 but stand at 0 and 1 in the list.
        sp->SPID = s;
        out.emplace_back(sp);
    }
}

void SelectIcon(const std::vector<Ref<SoldierDragIcon>>& icons, int idx) {
    for (const auto& icon : icons) {
        if (!icon) continue;
        if (icon->SID == idx)
            icon->SelectIcon();
        else
            icon->UnSelectIcon();
    }
}

const BSNMapInfo* OpeningMap() {
    const GamerInfo* g = Profile();
    BaseModeRun* run = BaseModeRun::Current();
    if (!g || g->BaseMapID <= 0 || !run || !HTTP::Existing()) return nullptr;
    const bool tested = run->TestMapID() >= 0;
    // The ID has to be read before MarkTestMapShown, which overwrites TestMapID. The mark is spent
    // even if the lookup below finds no record.
    const int id = tested ? run->TestMapID() : g->BaseMapID;
    if (tested) run->MarkTestMapShown();  // a view opens on a tested base once
    // The record belongs to the user data and may be replaced by a later reply, so callers must
    // not keep the pointer.
    const BSNMapInfo* map = MapByID(id);
    if (!map) Log::Warn("BSN: the user has no map record {}; the first layout shows", id);
    return map;
}

// Unlock and upgrade exclude each other, because an upgrade needs an icon that is not locked; a
// missing icon counts as locked.
PanelOffer PanelFor(int idx, const SoldierDragIcon* icon) {
    PanelOffer o;
    const int t = idx + 1;
    const BattleSimulationEnemyConfig* enemy = Enemy(t);
    const BSNSoldierInfo* owned = SoldierByType(t);
    o.level = owned ? owned->Level : 1;
    const bool locked = !icon || icon->isLocked;
    o.unlock = locked;
    if (locked) o.unlockPrice = LevelPrice(t, 1);
    const int levels = enemy ? static_cast<int>(enemy->LevelBasedCfgList.size()) : 0;
    // With 5 levels in the table, a unit at level 3 is offered level 4 and one at level 5 gets no
    // button. A type the table lacks has 0 levels, so it is not offered an upgrade either.
    o.upgrade = !locked && owned && owned->Level < levels;
    // The next level's entry; a level the server names outside the table is not for sale.
    if (o.upgrade) o.upgradePrice = owned->Level >= 1 ? LevelPrice(t, owned->Level + 1) : std::nullopt;
    return o;
}

void ShowPriceButton(GameObject* button, ui::UILabel* label, const std::optional<int>& price,
                     const char* pattern) {
    // Without a button the label is left untouched too.
    if (!button) return;
    button->SetActive(true);
    if (auto* b = button->GetComponent<ui::UIButton>()) b->SetIsEnabled(price.has_value());
    SetLabel(label, price ? ui::Localization::FormatPattern(pattern, {std::to_string(*price)}) : "");
}

void ShowOffer(const PanelOffer& offer, const OfferButtons& b) {
    if (offer.unlock)
        ShowPriceButton(b.unlock, b.unlockPrice, offer.unlockPrice, b.unlockPattern);
    else if (b.unlock)
        b.unlock->SetActive(false);
    if (offer.upgrade)
        ShowPriceButton(b.upgrade, b.upgradePrice, offer.upgradePrice, b.upgradePattern);
    else if (b.upgrade)
        b.upgrade->SetActive(false);
}

// Does nothing for a locked slot, so the slot's lock state must be set before this call. With
// WaveNuber 3, pages 0 to 2 are filled; the size check covers a record whose wave list is shorter
// than that number.
void FillSlot(BaseSpawnPoint& sp, const BSNMapInfo& map, int w, int s) {
    if (sp.Locked || w >= map.WaveNuber || w < 0 || static_cast<std::size_t>(w) >= map.listWaveInfo.size())
        return;
    // Slot 4 of page 0 reads GetSlot(5) of the first wave. When the record holds no unit there,
    // the slot is not cleared and keeps what it has.
    if (auto unit = BSNMapInfo::GetSlotData(map.listWaveInfo[static_cast<std::size_t>(w)].GetSlot(s + 1)))
        sp.Init(*unit);
}

// False also tells the caller not to ask for another EndFlash: a flash already running has its own
// on the way.
bool StartFlash(ui::TweenColor* tween) {
    if (!tween || tween->isPlaying()) return false;
    tween->SetEnabled(true);
    tween->ResetToBeginning();
    tween->PlayForward();
    return true;
}

// Resets before disabling, so the label is left in the tween's starting colour and not one from
// the middle of the flash.
void EndFlash(ui::TweenColor* tween) {
    if (!tween) return;
    tween->ResetToBeginning();
    tween->SetEnabled(false);
}

}  // namespace game::editor
