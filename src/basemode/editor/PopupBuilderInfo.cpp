/*
 * Opens the base builder from its template, fills it from the map records and the config table,
 * and turns button presses into page changes, popups or a save request. Create runs Init and then
 * SetInfo; Init builds the inventory row and the wave pages before it selects a layout. Selection
 * flows downward: SelectLayout stores the layout and calls SelectWave, which stores the wave,
 * shows its page and collects its spawn points. Layouts, waves, slots and icons are counted from 0
 * here, while layout IDs and unit types start at 1, hence the many "+ 1" and "- 1". Save reads the
 * placed units back from the pages, so edits live in the page objects until then.
 */
#include "basemode/editor/PopupBuilderInfo.h"

#include "basemode/BaseAttackOperations.h"
#include "basemode/editor/BaseSpawnPoint.h"
#include "basemode/editor/EditorPages.h"
#include "basemode/editor/PopupBSNUnlock.h"
#include "basemode/editor/PopupMapChange.h"
#include "basemode/editor/PopupSoldierUpgrade.h"
#include "basemode/editor/SoldierDragIcon.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "menu/MenuServices.h"
#include "net/HTTP.h"
#include "ui/Localization.h"
#include "ui/UIDragDropItem.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;

namespace {

// Tolerates null, so a reference the template leaves unset, or a page WavePage cannot find, is
// skipped.
void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

std::string Pattern(const char* pattern, const std::vector<std::string>& figures) {
    return ui::Localization::FormatPattern(pattern, figures);
}

}  // namespace

Ref<PopupBuilderInfo>& PopupBuilderInfo::instance() {
    return World::Current().Singleton<PopupBuilderInfo>();
}

// Replaces an open builder instead of stacking a second one. An object without the component is
// destroyed again before returning null, so no stray copy of the template stays in the scene.
PopupBuilderInfo* PopupBuilderInfo::Create() {
    if (instance()) DestroyPopup();
    GameObject* proto = Resources::Load<GameObject>(kTemplate);
    GameObject* go = proto ? Instantiate(proto) : nullptr;
    auto* p = go ? go->GetComponent<PopupBuilderInfo>() : nullptr;
    if (!p) {
        Log::Warn("PopupBuilderInfo: the template {} is missing or carries no builder", kTemplate);
        if (go) DestroyImmediate(go);
        return nullptr;
    }
    // Set before Init, so that code reached while the popup fills itself already finds it through
    // instance().
    instance() = p;
    p->Init();
    p->SetInfo();
    AddToManager(go);
    return p;
}

void PopupBuilderInfo::DestroyPopup() {
    CloseInstance(instance(), true);
}

// Runs over the drag items in the scene on every update, because copies appear at any time during
// dragging. A copy is recognised by "(Clone)" in its name and loses cloneOnDrag, so dragging it
// again moves it instead of producing a further copy.
void PopupBuilderInfo::Update() {
    for (ui::UIDragDropItem* item : FindObjectsOfType<ui::UIDragDropItem>())
        if (item->gameObject()->name().find("(Clone)") != std::string::npos) item->cloneOnDrag = false;
}

// The order matters: BSNCfg is read by InitMapInfo and SelectLayout, the pages must exist before
// SelectLayout looks them up, and CollectInventory needs the icons that BuildInventoryRow made.
void PopupBuilderInfo::Init() {
    BSNCfg = editor::Table();
    editor::BuildInventoryRow(_prefabIcon.get(), _rootIcon.get());  // built afresh with every popup
    InitMapInfo();
    const GamerInfo* g = editor::Profile();
    const HTTPUserInfo* user = editor::User();
    // Without a profile or with no base map chosen (BaseMapID 0 or less) the first map record
    // decides the opening layout; otherwise OpeningMap does.
    const BSNMapInfo* map = nullptr;
    if (!g || g->BaseMapID <= 0)
        map = user && user->BSNMapInfoList && !user->BSNMapInfoList->empty() ? &user->BSNMapInfoList->front()
                                                                             : nullptr;
    else
        map = editor::OpeningMap();
    // A record with Layout 3 opens index 2; without a record the builder opens index 0.
    SelectLayout(map ? map->Layout - 1 : 0);
    editor::CollectInventory(_rootIcon.get(), _prefabIcon.get(), Soldiers);
}

// Makes one page per wave under each layout, cloned from the sample with the same index. It stops
// at the first layout that has no sample, and such layouts get no pages from here. Pages are made
// up to MaxWave, also for waves the player does not own yet.
void PopupBuilderInfo::InitMapInfo() {
    if (!_rootLayout || !_SampleWaves || !BSNCfg) return;
    for (int i = 0; i < _rootLayout->transform()->childCount(); ++i) {
        Transform* layoutPage = _rootLayout->transform()->GetChild(i);
        if (i >= _SampleWaves->transform()->childCount()) break;
        GameObject* sample = _SampleWaves->transform()->GetChild(i)->gameObject();
        const BSNMapInfo* map = editor::MapByLayout(i + 1);
        for (int w = 0; w < BSNCfg->MaxWave; ++w) {
            // Pages are added in wave order because WavePage later finds a wave by its child
            // index, not by the name set below.
            GameObject* page = Instantiate(sample, layoutPage);
            if (!page) continue;
            page->SetName("Wave " + std::to_string(w + 1));
            page->transform()->SetLocalPosition(Vector3(-161, -22, 0));
            page->SetActive(true);
            if (!map) continue;  // the slots keep their state of the template
            // A wave has at most ten slots, the same bound Save uses; a template page with fewer
            // children simply ends the loop sooner.
            for (int s = 0; s < 10 && s < page->transform()->childCount(); ++s) {
                auto* sp =
                    page->transform()->GetChild(s)->gameObject()->GetComponentInChildren<BaseSpawnPoint>(
                        true);
                if (!sp) continue;
                // The lock status belongs to the map, not to a wave, so slot s gets the same lock
                // state on all wave pages of the layout.
                sp->Locked = !BSNMapInfo::IsSlotUnlocked(map->SlotUnlockedStatus, s);
                editor::FillSlot(*sp, *map, w, s);
            }
        }
        _SampleWaves->SetActive(false);
    }
}

// Hides the info panel and its buttons until an icon is picked; SetInfoInventory then shows the
// panel and ShowOffer handles the buttons.
void PopupBuilderInfo::SetInfo() {
    editor::SetLabel(_lbInventory.get(), "INVENTORY");
    for (GameObject* go : {_BtnUpgrade.get(), _BtnUnlockSoldier.get(), _InforPanel.get(), _lb_UsedGold.get(),
                           _Spr_UsedGold.get()})
        Show(go, false);
}

// Takes the index of an icon in the row; the unit type is one higher, so idx 2 describes type 3.
// An index outside the row leaves icon null, and an unknown type shows an empty name.
void PopupBuilderInfo::SetInfoInventory(int idx) {
    const BattleSimulationEnemyConfig* enemy = editor::Enemy(idx + 1);
    if (_InforPanel && !_InforPanel->activeSelf()) _InforPanel->SetActive(true);
    editor::SetLabel(_lbMobName.get(), Pattern("Soldier: {0}", {enemy ? enemy->DisplayName : ""}));
    SoldierDragIcon* icon =
        idx >= 0 && _rootIcon && idx < _rootIcon->transform()->childCount()
            ? _rootIcon->transform()->GetChild(idx)->gameObject()->GetComponent<SoldierDragIcon>()
            : nullptr;
    // The offer supplies the level too, so the three stat rows below describe the same level that
    // the buttons refer to.
    const editor::PanelOffer offer = editor::PanelFor(idx, icon);
    editor::SetLabel(_lbMobLvl.get(), Pattern("Level: {0}", {std::to_string(offer.level)}));
    editor::SetLabel(_lbMobHealth.get(), SetTextAsType(1, idx, offer.level));
    editor::SetLabel(_lbMobSpeed.get(), SetTextAsType(2, idx, offer.level));
    editor::SetLabel(_lbMobAtkSpeed.get(), SetTextAsType(3, idx, offer.level));
    editor::ShowOffer(offer, {_BtnUnlockSoldier.get(), _BtnUpgrade.get(), _lbMobUnlock.get(),
                              _lbMobUpgrade.get(), "Unlock\n{0} Coins", "Upgrade\n{0} Coins"});
}

// Rows are 1 for health or bullets, 2 for speed, 3 for fire rate or pellets. An unknown unit, a
// level missing from the table or another row number gives an empty text.
std::string PopupBuilderInfo::SetTextAsType(int type, int idx, int lvl) {
    const BattleSimulationEnemyConfig* enemy = editor::Enemy(idx + 1);
    const editor::LevelData* data = editor::Level(idx + 1, lvl);
    if (!enemy || !data) return "";
    const editor::UnitGroup group = editor::GroupOf(*enemy);
    const std::vector<std::string> figures = editor::StatFigures(group, type, *data);
    switch (type) {
        case 1:
            // The bullets pattern has two placeholders, so StatFigures has to deliver two figures
            // for row 1 of a gun unit.
            return Pattern(group == editor::UnitGroup::NoGun ? "Health: {0}" : "Bullets: {0}-{1}", figures);
        case 2:
            return Pattern("Speed: {0}", figures);
        case 3:
            // A unit without a gun has no third row.
            if (group == editor::UnitGroup::NoGun) return "";
            return Pattern(group == editor::UnitGroup::PelletGun ? "Pellets per shot: {0}" : "Fire rate: {0}",
                           figures);
        default:
            return "";
    }
}

// Both indexes start at 0, and anything out of range gives null. Callers rely on this and pass
// indexes unchecked, for instance Layout - 1 from a map record.
GameObject* PopupBuilderInfo::WavePage(int layout, int wave) const {
    if (!_rootLayout || layout < 0 || layout >= _rootLayout->transform()->childCount()) return nullptr;
    Transform* page = _rootLayout->transform()->GetChild(layout);
    if (wave < 0 || wave >= page->childCount()) return nullptr;
    return page->GetChild(wave)->gameObject();
}

// The index is stored first because SelectWave reads it to find the pages. Changing the layout
// also returns to the first wave, so a wave index from the old layout is not carried over.
void PopupBuilderInfo::SelectLayout(int idx) {
    currentWorkingLayout = idx;
    if (_rootLayout)
        for (int i = 0; i < _rootLayout->transform()->childCount(); ++i)
            _rootLayout->transform()->GetChild(i)->gameObject()->SetActive(i == idx);
    const BattleSimulationLayoutConfig* layout = BSNCfg ? BSNCfg->GetLayoutConfig(idx + 1) : nullptr;
    editor::SetLabel(_lbTitle.get(), "BASE: " + (layout ? layout->DisplayName : std::string()));
    SelectWave(0);
}

// Shows page idx and hides the layout's other wave pages. The wave is stored before the two calls
// at the end, which read it to collect the spawn points and write the label.
void PopupBuilderInfo::SelectWave(int idx) {
    currentWorkingWave = idx;
    const int maxWave = BSNCfg ? BSNCfg->MaxWave : 0;
    for (int w = 0; w < maxWave; ++w) Show(WavePage(currentWorkingLayout, w), w == idx);
    SetSpawnPointID();
    SetInfoMap();
}

// SpawnPoints describes the visible page alone, so it has to be collected again after a change of
// layout or wave. The root is null when the page does not exist.
void PopupBuilderInfo::SetSpawnPointID() {
    _rootSpawnPoint = WavePage(currentWorkingLayout, currentWorkingWave);
    editor::CollectSpawnPoints(_rootSpawnPoint.get(), SpawnPoints);
}

// The total is the table's MaxWave, not the number of waves owned: index 0 with MaxWave 5 shows
// "Wave: 1/5".
void PopupBuilderInfo::SetInfoMap() {
    editor::SetLabel(_lbWave.get(), "Wave: " + std::to_string(currentWorkingWave + 1) + "/" +
                                        std::to_string(BSNCfg ? BSNCfg->MaxWave : 0));
}

// currentItemSelect is what the upgrade and unlock buttons act on later; it stays -1 until the
// first click, and both buttons then do nothing.
void PopupBuilderInfo::IconClick(int idx) {
    editor::SelectIcon(Soldiers, idx);
    SetInfoInventory(idx);
    currentItemSelect = idx;
}

// Builds the text form of a slot, "3_2" for type 3 at level 2, and lets GetSlotData parse it, so
// the icon is set up from the same slot data type as a stored unit. A type outside the row is
// ignored.
void PopupBuilderInfo::SetIconInforAfterUnlock(int type, int level) {
    const auto slot = BSNMapInfo::GetSlotData(std::to_string(type) + "_" + std::to_string(level));
    if (!slot || !_rootIcon || type < 1 || type > _rootIcon->transform()->childCount()) return;
    if (auto* icon =
            _rootIcon->transform()->GetChild(type - 1)->gameObject()->GetComponent<SoldierDragIcon>())
        icon->Init(*slot);
}

// Opens the slot on all wave pages of the map's layout, which need not be the layout on screen,
// since a slot's lock is shared by its waves.
void PopupBuilderInfo::UnlockSpawnPoint(int mid, int unlockIdx) {
    const BSNMapInfo* map = editor::MapByID(mid);
    if (!map || !BSNCfg) return;
    for (int w = 0; w < BSNCfg->MaxWave; ++w) {
        GameObject* page = WavePage(map->Layout - 1, w);
        if (!page || unlockIdx < 0 || unlockIdx >= page->transform()->childCount()) continue;
        if (auto* sp =
                page->transform()->GetChild(unlockIdx)->gameObject()->GetComponentInChildren<BaseSpawnPoint>(
                    true))
            sp->Unlock();
    }
}

// Returns the saved text of one slot of the current layout. An empty slot and a missing page both
// give "", so Save also clears slots whose unit was taken away.
std::string PopupBuilderInfo::GetSlotInfo(int Wave, int Slot) {
    GameObject* page = WavePage(currentWorkingLayout, Wave);
    if (!page || Slot < 0 || Slot >= page->transform()->childCount()) return "";
    auto* sp = page->transform()->GetChild(Slot)->gameObject()->GetComponentInChildren<BaseSpawnPoint>(true);
    const auto unit = sp ? sp->SavedSlot() : std::nullopt;
    return unit ? BSNMapInfo::SetSlotData(*unit) : "";
}

// Copies the pages into the map record and sends it; test changes the request type alone. The
// record is written in place before the request goes out, so it holds the new placement without
// waiting for the reply.
void PopupBuilderInfo::Save(bool test) {
    BSNMapInfo* map = editor::MapByLayout(currentWorkingLayout + 1);
    HTTP* http = HTTP::Existing();
    if (!map || !http) {
        Log::Info("PopupBuilderInfo: no map record of layout {}: nothing to save", currentWorkingLayout + 1);
        return;
    }
    // Bounded by both the owned waves and the stored entries: WaveNuber 3 with two entries writes
    // waves 0 and 1. SetSlotData counts slots from 1, GetSlotInfo from 0.
    for (int w = 0; w < map->WaveNuber && static_cast<std::size_t>(w) < map->listWaveInfo.size(); ++w)
        for (int s = 0; s < 10; ++s)
            map->listWaveInfo[static_cast<std::size_t>(w)].SetSlotData(s + 1, GetSlotInfo(w, s));
    HTTPBSNSaveMapRequest request;
    request.Map = *map;
    request.Type = test ? SaveMapType::TEST : SaveMapType::SAVE;
    bsn::RequestBSNSaveMap(std::move(request));
}

void PopupBuilderInfo::OnSaveMapBtnClick() {
    Save(false);
}

void PopupBuilderInfo::OnTestMapBtnClick() {
    Save(true);
}

// With WaveNuber 3 and MaxWave 5, waves 0 and 1 step forward. Wave 2 is the last owned one, so it
// offers wave index 3 for sale instead. On the table's last wave, or without a map record, nothing
// happens.
void PopupBuilderInfo::OnNextWaveBtnClick() {
    const BSNMapInfo* map = editor::MapByLayout(currentWorkingLayout + 1);
    const int waves = map ? map->WaveNuber : 0;
    if (currentWorkingWave < waves - 1)
        SelectWave(currentWorkingWave + 1);
    else if (map && currentWorkingWave < (BSNCfg ? BSNCfg->MaxWave : 0) - 1)
        PopupBSNUnlock::Create(PopupBSNUnlock::UnlockType::WAVE, map->WaveNuber);
}

void PopupBuilderInfo::OnPrevWaveBtnClick() {
    if (currentWorkingWave > 0) SelectWave(currentWorkingWave - 1);
}

// Needs a selected icon and an owned record of that type; the lookup takes the type, one above the
// icon index.
void PopupBuilderInfo::OnUpgradeBtnClick() {
    if (currentItemSelect < 0) return;
    if (const BSNSoldierInfo* owned = editor::SoldierByType(currentItemSelect + 1))
        PopupSoldierUpgrade::Create(*owned);
}

// Unlike the upgrade, this hands over the icon index itself, not the unit type.
void PopupBuilderInfo::OnSoldierUnlockBtnClick() {
    if (currentItemSelect >= 0)
        PopupBSNUnlock::Create(PopupBSNUnlock::UnlockType::SOLDIER, currentItemSelect);
}

void PopupBuilderInfo::OnChangeMapBtnClick() {
    PopupMapChange::Create();
}

void PopupBuilderInfo::OnGoldPurchaseBtnClick() {
    MenuServices::Modes("the gold shop").OpenGoldPurchase();
}

}  // namespace game

using game::PopupBase;
using game::PopupBuilderInfo;
// _rootSpawnPoint, SpawnPoints, Soldiers and the working indexes are not registered, since the
// code above fills them at run time.
TAVIK_REGISTER(PopupBuilderInfo, PopupBase) {
    c.Field("_lbTitle", &PopupBuilderInfo::_lbTitle);
    c.Field("_rootIcon", &PopupBuilderInfo::_rootIcon);
    c.Field("_prefabIcon", &PopupBuilderInfo::_prefabIcon);
    c.Field("_SampleWaves", &PopupBuilderInfo::_SampleWaves);
    c.Field("_rootLayout", &PopupBuilderInfo::_rootLayout);
    c.Field("_lbWave", &PopupBuilderInfo::_lbWave);
    c.Field("_InforPanel", &PopupBuilderInfo::_InforPanel);
    c.Field("_BtnUpgrade", &PopupBuilderInfo::_BtnUpgrade);
    c.Field("_BtnUnlockSoldier", &PopupBuilderInfo::_BtnUnlockSoldier);
    c.Field("_lbInventory", &PopupBuilderInfo::_lbInventory);
    c.Field("_lbMobName", &PopupBuilderInfo::_lbMobName);
    c.Field("_lbMobLvl", &PopupBuilderInfo::_lbMobLvl);
    c.Field("_lbMobHealth", &PopupBuilderInfo::_lbMobHealth);
    c.Field("_lbMobSpeed", &PopupBuilderInfo::_lbMobSpeed);
    c.Field("_lbMobAtkSpeed", &PopupBuilderInfo::_lbMobAtkSpeed);
    c.Field("_lbMobUpgrade", &PopupBuilderInfo::_lbMobUpgrade);
    c.Field("_lbMobUnlock", &PopupBuilderInfo::_lbMobUnlock);
    c.Field("_lb_UsedGold", &PopupBuilderInfo::_lb_UsedGold);
    c.Field("_Spr_UsedGold", &PopupBuilderInfo::_Spr_UsedGold);
    c.Field("SprOverloadSample", &PopupBuilderInfo::SprOverloadSample);
    c.Method("OnSaveMapBtnClick", &PopupBuilderInfo::OnSaveMapBtnClick);
    c.Method("OnTestMapBtnClick", &PopupBuilderInfo::OnTestMapBtnClick);
    c.Method("OnNextWaveBtnClick", &PopupBuilderInfo::OnNextWaveBtnClick);
    c.Method("OnPrevWaveBtnClick", &PopupBuilderInfo::OnPrevWaveBtnClick);
    c.Method("OnUpgradeBtnClick", &PopupBuilderInfo::OnUpgradeBtnClick);
    c.Method("OnSoldierUnlockBtnClick", &PopupBuilderInfo::OnSoldierUnlockBtnClick);
    c.Method("OnChangeMapBtnClick", &PopupBuilderInfo::OnChangeMapBtnClick);
    c.Method("OnGoldPurchaseBtnClick", &PopupBuilderInfo::OnGoldPurchaseBtnClick);
    c.Method("OnBackBtnClick", &PopupBuilderInfo::OnBackBtnClick);
}
