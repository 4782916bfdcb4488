/*
 * Builds the editor's pages once and then moves data both ways between them and the user's map
 * records. Display runs Init, which fetches the table, fills the layout pages and selects a
 * layout; SelectLayout and SelectWave set the working indices that counting, saving and swapping
 * read. InitMapInfo carries records into slots, and WriteSlots carries slots back when a save,
 * test or base check is made. totalMobsInLayout is a by-product of that writing, so the attack and
 * revenge buttons save first and read it afterwards. Swap mode is shared with the drag icons
 * through SoldierDragIcon::placing().
 */
#include "basemode/editor/GUIContainerBase.h"

#include <fmt/format.h>

#include "basemode/BaseAttackOperations.h"
#include "basemode/editor/BaseSpawnPoint.h"
#include "basemode/editor/EditorPages.h"
#include "basemode/editor/PopupBSNUnlock.h"
#include "basemode/editor/PopupMapChange.h"
#include "basemode/editor/SoldierDragIcon.h"
#include "basemode/popups/PopupBSNMatchFinding.h"
#include "basemode/replay/PopupBSNCuuThu.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/PopupYes.h"
#include "menu/CenterGadgetPanel.h"
#include "missionapi/Directory.h"
#include "modes/PopupBuyGoldToUnlock.h"
#include "net/HTTP.h"
#include "ui/Localization.h"
#include "ui/TweenColor.h"
#include "ui/TweenPosition.h"
#include "ui/UIDragDropItem.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

namespace {

// Null is skipped, so unassigned references and failed lookups such as a WavePage result can be
// passed straight in.
void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Gives null for a missing parent or an index outside its children, so callers need one check
// instead of three.
Transform* Child(const Ref<GameObject>& parent, int i) {
    if (!parent || i < 0 || i >= parent->transform()->childCount()) return nullptr;
    return parent->transform()->GetChild(i);
}

// Two records whose slots would reach the server the same.
bool SameSlots(const BSNMapInfo& a, const BSNMapInfo& b) {
    // A record of another layout never matches, so the first save after changing layout is not
    // held back by the previous layout's save.
    if (a.ID != b.ID || a.Layout != b.Layout) return false;
    // Runs over the longer list and reads a missing wave as ten empty strings: two waves equal
    // three waves if the third holds only empty slots.
    const std::size_t waves = std::max(a.listWaveInfo.size(), b.listWaveInfo.size());
    for (std::size_t w = 0; w < waves; ++w)
        for (int s = 1; s <= 10; ++s) {
            const std::string x = w < a.listWaveInfo.size() ? a.listWaveInfo[w].GetSlot(s) : "";
            const std::string y = w < b.listWaveInfo.size() ? b.listWaveInfo[w].GetSlot(s) : "";
            if (x != y) return false;
        }
    return true;
}

// No record counts as zero waves, which makes the loops over unlocked waves do nothing.
int WaveCount(const BSNMapInfo* map) {
    return map ? map->WaveNuber : 0;
}

}  // namespace

Ref<GUIContainerBase>& GUIContainerBase::instance() {
    return World::Current().Singleton<GUIContainerBase>();
}

// ---------------------------------------------------------------- lifecycle and display

GUIContainerBase* GUIContainerBase::Create(CenterGadgetPanel* centerGadget) {
    // Called on an object that already exists: it anchors that object to the centre panel and
    // makes it the one instance() returns, replacing any earlier reference.
    if (auto* w = GetComponent<ui::UIWidget>(); w && centerGadget) {
        w->SetAnchor(centerGadget->transform());
        w->ResetAndUpdateAnchors();
    }
    instance() = this;
    transform()->SetLocalScale(Vector3::one);
    return instance().get();
}

// Init must come first, because SetInfo prints the attack fee from the table Init has just
// fetched.
void GUIContainerBase::Display() {
    Init();
    SetInfo();
    PlayTweenAnimation();
}

void GUIContainerBase::Init() {
    BSNCfg = editor::Table();
    // Resized and zeroed with each fetch of the table; an empty vector when there is no table
    // makes TypeCount return 0 for every type.
    SoldierTypeCount.assign(BSNCfg ? BSNCfg->EnemyCfgList.size() : 0, 0);
    // The rows and pages are instantiated, so building them again on a later display would add a
    // second set beside the first.
    if (!initDone) {
        // The inventory row first: the slots' icons are copies of its template.
        editor::BuildInventoryRow(_prefabIcon.get(), _rootIcon.get());
        InitMapInfo();
        initDone = true;
    }
    const BSNMapInfo* map = editor::OpeningMap();
    // Layout in a record counts from 1 and pages from 0: a record with Layout 3 opens page 2. With
    // no record the first page opens.
    SelectLayout(map ? map->Layout - 1 : 0);
    editor::CollectInventory(_rootIcon.get(), _prefabIcon.get(), Soldiers);
}

// Fills each layout page with MaxWave copies of that layout's wave template and puts a slot, lock,
// background and swap effect at each of up to ten positions. A layout without a record still gets
// its pages, with every slot locked.
void GUIContainerBase::InitMapInfo() {
    if (!_rootLayout || !BSNCfg) return;
    const int maxWave = BSNCfg->MaxWave;
    // A missing template yields null instead of a failure, so the lock, background and effect are
    // each optional; only a missing slot component makes the caller skip the position.
    auto place = [](const Ref<GameObject>& templ, Transform* parent, bool shown) -> GameObject* {
        if (!templ) return nullptr;
        GameObject* go = Instantiate(templ.get(), parent);
        if (!go) return nullptr;
        go->transform()->SetLocalPosition(Vector3::zero);
        go->SetActive(shown);
        return go;
    };
    for (int i = 0; i < _rootLayout->transform()->childCount(); ++i) {
        Transform* layoutPage = _rootLayout->transform()->GetChild(i);
        // Templates pair with layout pages by child position, so both parents must keep their
        // children in the same order.
        Transform* sample = Child(_SampleWaves, i);
        if (!sample) {
            Log::Warn("GUIContainerBase: no wave template for layout {}", i + 1);
            continue;
        }
        const BSNMapInfo* map = editor::MapByLayout(i + 1);
        // Pages are made for waves the player has not unlocked too, so a newly unlocked wave needs
        // no building: with MaxWave 5 and two waves unlocked, five pages exist.
        for (int w = 0; w < maxWave; ++w) {
            GameObject* page = Instantiate(sample->gameObject(), layoutPage);
            if (!page) continue;
            page->SetName("WAVE " + std::to_string(w + 1));
            page->transform()->SetLocalPosition(Vector3(-161, -22, 0));
            page->SetActive(true);
            for (int s = 0; s < 10 && s < page->transform()->childCount(); ++s) {
                // The loop ends only because each child is gone at once; a removal deferred to the
                // end of the frame would leave childCount unchanged and loop forever.
                Transform* position = page->transform()->GetChild(s);
                while (position->childCount() > 0) DestroyImmediate(position->GetChild(0)->gameObject());
                GameObject* slot = place(BSP, position, true);
                GameObject* lock = place(BSPLockSpr, position, map == nullptr);
                place(BSPBgrSpr, position, true);
                GameObject* effect = place(BSPSwapEff, position, false);
                if (effect) effect->transform()->SetLocalScale(Vector3(1.25f, 1.25f, 1));
                auto* sp = slot ? slot->GetComponent<BaseSpawnPoint>() : nullptr;
                if (!sp) continue;
                // The lock, effect and Locked flag are attached before FillSlot gets the slot, so
                // it works on a slot that already has them.
                sp->LockSpr = lock;
                sp->SwapEffect = effect;
                // One status covers the whole record, so position s is locked or open alike on
                // every wave. UnlockSpawnPoint relies on the same rule.
                sp->Locked = !map || !BSNMapInfo::IsSlotUnlocked(map->SlotUnlockedStatus, s);
                if (map) editor::FillSlot(*sp, *map, w, s);
            }
        }
        // Hiding the templates' parent leaves its children in place, so the next round can still
        // find and copy its own template.
        Show(_SampleWaves.get(), false);
    }
}

void GUIContainerBase::SetInfo() {
    editor::SetLabel(_lbInventory.get(), ui::Localization::FormatList("BASE_Inventory", {}));
    Show(_BtnUpgrade.get(), false);
    Show(_BtnUnlockSoldier.get(), false);
    Show(_InforPanel.get(), false);
    editor::SetLabel(_lb_AttackFee.get(), std::to_string(BSNCfg ? BSNCfg->GoldPerRematch : 0));
    Show(_lb_UsedGold.get(), false);
    Show(_Spr_UsedGold.get(), false);
}

// Each tween is rewound before playing, so the entrance runs from its start on every display and
// not only the first.
void GUIContainerBase::PlayTweenAnimation() {
    for (ui::TweenPosition* t : {_TweenBtn.get(), _TweenInven.get(), _TweenMap.get()}) {
        if (!t) continue;
        t->ResetToBeginning();
        t->PlayForward();
    }
}

// Clearing the reference makes later lookups find no editor, which the callback in
// OnAttackBtnClick and the unlock popup both check for.
void GUIContainerBase::DestroyPopup() {
    if (GUIContainerBase* c = instance().get()) {
        c->gameObject()->SetActive(false);
        Destroy(c->gameObject());
    }
    instance() = nullptr;
}

// The test-map button is hidden and then destroyed when the editor starts, so it does not stay on
// screen.
void GUIContainerBase::Start() {
    if (BtnTestMap) {
        BtnTestMap->SetActive(false);
        Destroy(BtnTestMap.get());
    }
}

// Runs every frame. Copies are recognised only by "(Clone)" in the object name, so an instantiated
// icon renamed without it would keep its cloneOnDrag value.
void GUIContainerBase::Update() {
    SetRevengeNotification();
    // A drag from the inventory drags a copy; a placed icon (itself a copy) moves.
    for (ui::UIDragDropItem* item : FindObjectsOfType<ui::UIDragDropItem>())
        if (item->gameObject()->name().find("(Clone)") != std::string::npos) item->cloneOnDrag = false;
    // Counted before the label is set, so the label shows this frame's number; seven soldiers with
    // a limit of ten read "7/10".
    GetSpawnCount();
    editor::SetLabel(_lbMaxSoldier.get(), std::to_string(SoldierCount) + "/" +
                                              std::to_string(BSNCfg ? BSNCfg->MaxEnemyPerWave : 0));
}

// ---------------------------------------------------------------- layout and wave

GameObject* GUIContainerBase::WavePage(int layout, int wave) const {
    // Looks up by child position, not by the "WAVE n" name, so wave pages must stay in wave order
    // under their layout page.
    Transform* page = Child(_rootLayout, layout);
    if (!page || wave < 0 || wave >= page->childCount()) return nullptr;
    return page->GetChild(wave)->gameObject();
}

BaseSpawnPoint* GUIContainerBase::SlotAt(int layout, int wave, int slot) const {
    GameObject* page = WavePage(layout, wave);
    if (!page || slot < 0 || slot >= page->transform()->childCount()) return nullptr;
    // Passing true includes inactive objects. Saving and counting read waves whose pages are
    // hidden, and without it those slots would look empty.
    return page->transform()->GetChild(slot)->gameObject()->GetComponentInChildren<BaseSpawnPoint>(true);
}

SoldierDragIcon* GUIContainerBase::InventoryIcon(int typeIdx) const {
    Transform* t = Child(_rootIcon, typeIdx);
    return t ? t->gameObject()->GetComponent<SoldierDragIcon>() : nullptr;
}

// The index is stored before SelectWave runs, because that call finds its pages through
// currentWorkingLayout. Changing layout always returns to the first wave.
void GUIContainerBase::SelectLayout(int idx) {
    currentWorkingLayout = idx;
    if (_rootLayout)
        for (int i = 0; i < _rootLayout->transform()->childCount(); ++i)
            _rootLayout->transform()->GetChild(i)->gameObject()->SetActive(i == idx);
    // The name key counts from 1: idx 0 looks up "BSNLayoutName1".
    editor::SetLabel(_lbTitle.get(),
                     ui::Localization::Format(
                         "BASE_Title", ui::Localization::Get(fmt::format("BSNLayoutName{}", idx + 1))));
    SelectWave(0);
}

// Shows one wave page of the working layout and refreshes everything that depends on it. The index
// has to be stored first, since the three calls at the end read it.
void GUIContainerBase::SelectWave(int idx) {
    currentWorkingWave = idx;
    const int maxWave = BSNCfg ? BSNCfg->MaxWave : 0;
    for (int w = 0; w < maxWave; ++w) Show(WavePage(currentWorkingLayout, w), w == idx);
    SetWaveButtonStatus();
    SetSpawnPointID();
    SetInfoMap();
}

// SpawnPoints holds the slots of the shown wave only, so an index into it, such as SwappingIdx,
// loses its meaning once the wave changes.
void GUIContainerBase::SetSpawnPointID() {
    _rootSpawnPoint = WavePage(currentWorkingLayout, currentWorkingWave);
    editor::CollectSpawnPoints(_rootSpawnPoint.get(), SpawnPoints);
}

void GUIContainerBase::SetInfoMap() {
    editor::SetLabel(_lbWave.get(),
                     ui::Localization::Format("BASE_WaveTitle", currentWorkingWave + 1,
                                              WaveCount(editor::MapByLayout(currentWorkingLayout + 1))));
}

void GUIContainerBase::SetWaveButtonStatus() {
    const int w = currentWorkingWave;
    const int waves = WaveCount(editor::MapByLayout(currentWorkingLayout + 1));
    const int maxWave = BSNCfg ? BSNCfg->MaxWave : 0;
    // On the last unlocked wave the unlock button takes the place of the next button, as long as
    // the table has more waves. With 3 of 5 waves unlocked, index 1 shows previous and next, and
    // index 2 shows previous and unlock; with all 5 unlocked, index 4 shows only previous.
    if (w != 0 && w >= waves - 1) {
        Show(NextWaveBtn.get(), false);
        Show(UnlockWaveBtn.get(), w < maxWave - 1);
        Show(PrevWaveBtn.get(), true);
    } else {
        Show(PrevWaveBtn.get(), w != 0);
        Show(NextWaveBtn.get(), true);
        SetAnimNextWaveBtn();
        Show(UnlockWaveBtn.get(), false);
    }
}

// Shows the hint on the next button while no slot of the following wave holds a soldier, and also
// when there is no following page.
void GUIContainerBase::SetAnimNextWaveBtn() {
    bool soldier = false;
    if (GameObject* next = WavePage(currentWorkingLayout, currentWorkingWave + 1))
        for (BaseSpawnPoint* sp : next->GetComponentsInChildren<BaseSpawnPoint>(true))
            if (sp->_Slot) soldier = true;
    Show(NextWaveAnim.get(), !soldier);
}

// Opens the slot on every wave page of the record's layout, locked waves included, because the
// unlocked status is kept per record and not per wave.
void GUIContainerBase::UnlockSpawnPoint(int mid, int unlockIdx) {
    const BSNMapInfo* map = editor::MapByID(mid);
    if (!map) {
        Log::Warn("GUIContainerBase: no map record {} to unlock slot {} of", mid, unlockIdx + 1);
        return;
    }
    const int maxWave = BSNCfg ? BSNCfg->MaxWave : 0;
    for (int w = 0; w < maxWave; ++w)
        if (BaseSpawnPoint* sp = SlotAt(map->Layout - 1, w, unlockIdx)) sp->Unlock();
}

// ---------------------------------------------------------------- counting and signals

void GUIContainerBase::GetSpawnCount() {
    // Refreshes two counts of different scope: per type over all unlocked waves of the layout, and
    // SoldierCount over the shown wave's slots with idx of 0 or more.
    CheckTotalMobPerType();
    SoldierCount = 0;
    for (const auto& sp : SpawnPoints)
        if (sp && sp->idx >= 0) ++SoldierCount;
}

void GUIContainerBase::ResetTypeCount() {
    std::fill(SoldierTypeCount.begin(), SoldierTypeCount.end(), 0);
}

void GUIContainerBase::CheckTotalMobPerType() {
    ResetTypeCount();
    const int waves = WaveCount(editor::MapByLayout(currentWorkingLayout + 1));
    for (int w = 0; w < waves; ++w) {
        GameObject* page = WavePage(currentWorkingLayout, w);
        // Pages are contiguous children, so once one is missing the later ones are missing too.
        if (!page) break;
        for (int s = 0; s < page->transform()->childCount(); ++s) {
            BaseSpawnPoint* sp = SlotAt(currentWorkingLayout, w, s);
            if (!sp) continue;
            const std::vector<SoldierDragIcon*> icons = sp->Icons();
            if (icons.empty()) continue;
            // A slot can hold more than one icon; only the last is counted, so one slot adds at
            // most one soldier.
            const int t = icons.back()->idx;
            // The index comes from an icon while the vector is sized by the latest table, so
            // anything outside it is ignored rather than written out of bounds.
            if (t >= 0 && static_cast<std::size_t>(t) < SoldierTypeCount.size())
                ++SoldierTypeCount[static_cast<std::size_t>(t)];
        }
    }
}

int GUIContainerBase::TypeCount(int typeIdx) const {
    if (typeIdx < 0 || static_cast<std::size_t>(typeIdx) >= SoldierTypeCount.size()) return 0;
    return SoldierTypeCount[static_cast<std::size_t>(typeIdx)];
}

// Counted afresh from the slots on each call and over all unlocked waves, unlike SoldierCount,
// which is cached and covers the shown wave.
int GUIContainerBase::TotalCurrentMobs() const {
    int total = 0;
    const int waves = WaveCount(editor::MapByLayout(currentWorkingLayout + 1));
    for (int w = 0; w < waves; ++w)
        for (int s = 0; s < 10; ++s)
            if (BaseSpawnPoint* sp = SlotAt(currentWorkingLayout, w, s); sp && sp->_Slot) ++total;
    return total;
}

void GUIContainerBase::PlayMaxSoldierTextColorAnim() {
    // The end of the flash is scheduled only if StartFlash reports true, so a call it turns down
    // adds no second timer.
    if (editor::StartFlash(_lbMaxSoldier ? _lbMaxSoldier->GetComponent<ui::TweenColor>() : nullptr))
        Invoke("OffTextColorAnim", 1);
}

void GUIContainerBase::OffTextColorAnim() {
    editor::EndFlash(_lbMaxSoldier ? _lbMaxSoldier->GetComponent<ui::TweenColor>() : nullptr);
}

void GUIContainerBase::SetRevengeNotification() {
    const HTTP* http = HTTP::Existing();
    // Visibility is set through alpha, so the sprite object stays active; with no HTTP object the
    // notice is hidden.
    if (sprNotice) sprNotice->SetAlpha(http && http->isAttackedRecently() ? 1 : 0);
}

// ---------------------------------------------------------------- saving and buttons

std::string GUIContainerBase::GetSlotInfo(int Wave, int Slot, int workinglayout) {
    // Returns an empty string for a missing or empty slot. Each unit found also raises
    // totalMobsInLayout, so calling this just to look at a slot would distort the count.
    BaseSpawnPoint* sp = SlotAt(workinglayout, Wave, Slot);
    const std::optional<SlotInfo> unit = sp ? sp->SavedSlot() : std::nullopt;
    if (!unit) return "";
    ++totalMobsInLayout;
    return BSNMapInfo::SetSlotData(*unit);
}

// Overwrites empty slots as well, which is how a removed soldier disappears from the record. The
// loop stops at the smaller of WaveNuber and the stored list, so no wave is written outside it.
// Pages count slots from 0 and the record from 1: slot 9 goes to string 10.
void GUIContainerBase::WriteSlots(BSNMapInfo& map, int layout) {
    for (int w = 0; w < map.WaveNuber && static_cast<std::size_t>(w) < map.listWaveInfo.size(); ++w)
        for (int s = 0; s < 10; ++s)
            map.listWaveInfo[static_cast<std::size_t>(w)].SetSlotData(s + 1, GetSlotInfo(w, s, layout));
}

void GUIContainerBase::ClosePlacingModes() {
    if (BaseSpawnPoint* slot = BaseSpawnPoint::PopupBtnOnObject().get(); slot && slot->isPopupBtnOn)
        slot->PopupBtnOff();
    if (SoldierDragIcon* icon = SoldierDragIcon::placing().PopupBtnOnObject.get()) icon->PopupButtonOff();
    if (SoldierDragIcon::placing().isSwapping) OffSwap();
}

// Leaves placing modes, writes the working layout into its record, then decides whether to send.
// The record is updated even when no request follows.
void GUIContainerBase::BSNSaveMap() {
    ClosePlacingModes();
    // Reset before the record lookup, so a layout without a record leaves 0 and the attack and
    // revenge buttons refuse to go on.
    totalMobsInLayout = 0;
    BSNMapInfo* map = editor::MapByLayout(currentWorkingLayout + 1);
    if (!map) {
        Log::Info("GUIContainerBase: the player has no map record of layout {}: nothing to save",
                  currentWorkingLayout + 1);
        return;
    }
    WriteSlots(*map, currentWorkingLayout);
    HTTP* http = HTTP::Existing();
    if (totalMobsInLayout < 1 || !http || (PrevSavedMap && SameSlots(*PrevSavedMap, *map))) return;
    // Has to be a copy: WriteSlots edits the record in place, so a pointer to it would compare
    // equal to itself and no later change would be sent.
    PrevSavedMap = *map;
    HTTPBSNSaveMapRequest request;
    request.Map = *map;
    request.Type = SaveMapType::SAVE;
    bsn::RequestBSNSaveMap(std::move(request));
}

// Sends regardless of earlier requests and leaves PrevSavedMap alone, so the next ordinary save is
// still compared with the last ordinary one.
void GUIContainerBase::OnTestMapBtnClick() {
    BSNMapInfo* map = editor::MapByLayout(currentWorkingLayout + 1);
    HTTP* http = HTTP::Existing();
    if (!map || !http) return;
    WriteSlots(*map, currentWorkingLayout);
    HTTPBSNSaveMapRequest request;
    request.Map = *map;
    request.Type = SaveMapType::TEST;
    bsn::RequestBSNSaveMap(std::move(request));
}

// Checks the map the profile names as the base, which may not be the layout being edited. It also
// writes that map's pages into its record and leaves its count in totalMobsInLayout.
bool GUIContainerBase::CheckBaseMapDataOK() {
    totalMobsInLayout = 0;
    const GamerInfo* g = editor::Profile();
    if (BSNMapInfo* map = g ? editor::MapByID(g->BaseMapID) : nullptr) WriteSlots(*map, map->Layout - 1);
    return totalMobsInLayout > 0;
}

namespace {

void ShowNoSoldierMessage() {
    PopupYes::Create(
        ui::Localization::Get("BSNNoneSlot_Attack_Title"), ui::Localization::Get("BtnOk"), [] {},
        ui::Localization::Get("BSNNoneSlot_Attack_Mess"));
}

}  // namespace

// Saves first, which both stores the latest edits and refreshes the soldier count tested next.
void GUIContainerBase::OnAttackBtnClick() {
    BSNSaveMap();
    if (totalMobsInLayout <= 0) {
        ShowNoSoldierMessage();
        return;
    }
    const int fee = BSNCfg ? BSNCfg->GoldPerRematch : 0;
    // Gold equal to the fee is enough: 100 gold with a fee of 100 attacks at once, while 99 opens
    // the gold popup.
    if (editor::Gold() >= fee)
        RequestAttack();
    else
        PopupBuyGoldToUnlock::Create(fee, [] {
            // The editor is looked up again when the popup answers, since it may have been
            // destroyed meanwhile; a captured this could dangle.
            if (GUIContainerBase* c = instance().get()) c->RequestAttack();
        });
}

void GUIContainerBase::RequestAttack() {
    // The search popup opens only once the request has been accepted, as it waits for a reply to
    // that request.
    if (!bsn::RequestBSNAttack()) return;
    // The reply closes the search and opens the match popup.
    PopupBSNMatchFinding::Create("Finding Match", 30, true, PopupBSNMatchFinding::PopupType::NORMAL);
}

// Same soldier check as an attack, but no fee is tested here.
void GUIContainerBase::OnRevengeBtnClick() {
    BSNSaveMap();
    if (totalMobsInLayout <= 0) {
        ShowNoSoldierMessage();
        return;
    }
    PopupBSNCuuThu::Create();
}

void GUIContainerBase::OnChangeMapBtnClick() {
    // A save covers only the working layout, so it has to happen before the player can pick
    // another.
    BSNSaveMap();
    PopupMapChange::Create();
}

void GUIContainerBase::OnNextWaveBtnClick() {
    // Saving also ends swap mode, and it must do so while SpawnPoints still holds the old wave;
    // after SelectWave the stored index would point at a slot of the new one.
    BSNSaveMap();
    // Stops at the last unlocked wave: with WaveNuber 3, index 1 moves to 2 and index 2 stays.
    if (currentWorkingWave < WaveCount(editor::MapByLayout(currentWorkingLayout + 1)) - 1)
        SelectWave(currentWorkingWave + 1);
}

void GUIContainerBase::OnPrevWaveBtnClick() {
    BSNSaveMap();
    if (currentWorkingWave > 0) SelectWave(currentWorkingWave - 1);
}

void GUIContainerBase::OnUnlockWaveBtnClick() {
    BSNSaveMap();
    const BSNMapInfo* map = editor::MapByLayout(currentWorkingLayout + 1);
    // The number of unlocked waves is also the zero-based index of the next one: with two
    // unlocked, 2 is passed and the popup speaks of wave 3.
    if (map && currentWorkingWave < (BSNCfg ? BSNCfg->MaxWave : 0) - 1)
        PopupBSNUnlock::Create(PopupBSNUnlock::UnlockType::WAVE, map->WaveNuber);
}

// ---------------------------------------------------------------- swap hooks

void GUIContainerBase::OnBaseSpawnPointBtnClick() {
    BaseSpawnPoint* slot = BaseSpawnPoint::PopupBtnOnObject().get();
    // Once the layout has reached its total limit, swap mode is not entered; the button closes and
    // the counts flash instead.
    if (TotalCurrentMobs() >= editor::WholeLayoutLimit()) {
        if (slot) slot->PopupBtnOff();
        SoldierDragIcon::FlashAllCounts();
        return;
    }
    if (!slot) return;
    auto& p = SoldierDragIcon::placing();
    p.isSwapping = true;
    p.SlotToSwap.reset();
    // SPID is stored here and later used by OffSwap as an index into SpawnPoints, so the two
    // numberings must agree.
    p.SwappingIdx = slot->SPID;
    slot->PopupBtnOff();
    Show(slot->SwapEffect.get(), true);
}

// Puts the unit into the slot and leaves swap mode. An index outside the shown wave places nothing
// but still clears the mode, so it cannot get stuck.
void GUIContainerBase::Swap(int idx, const SlotInfo& Slot) {
    BaseSpawnPoint* sp = idx >= 0 && static_cast<std::size_t>(idx) < SpawnPoints.size()
                             ? SpawnPoints[static_cast<std::size_t>(idx)].get()
                             : nullptr;
    // Comes before the resets because Slot is a reference: if it refers to the value held by
    // SlotToSwap, reset() would destroy it first.
    if (sp) sp->Init(Slot);
    auto& p = SoldierDragIcon::placing();
    p.isSwapping = false;
    p.SlotToSwap.reset();
    p.SwappingIdx = -1;
    if (sp) Show(sp->SwapEffect.get(), false);
}

void GUIContainerBase::OffSwap() {
    auto& p = SoldierDragIcon::placing();
    // The effect is hidden before SwappingIdx is cleared, since that index is the only way back to
    // the highlighted slot.
    if (p.SwappingIdx >= 0 && static_cast<std::size_t>(p.SwappingIdx) < SpawnPoints.size())
        if (BaseSpawnPoint* sp = SpawnPoints[static_cast<std::size_t>(p.SwappingIdx)].get())
            Show(sp->SwapEffect.get(), false);
    p.isSwapping = false;
    p.SlotToSwap.reset();
    p.SwappingIdx = -1;
}

}  // namespace game

using engine::Behaviour;
using game::GUIContainerBase;
// Covers references and handlers; working state such as SpawnPoints, SoldierCount and PrevSavedMap
// is left out.
TAVIK_REGISTER(GUIContainerBase, Behaviour) {
    c.Field("_lbTitle", &GUIContainerBase::_lbTitle);
    c.Field("_rootIcon", &GUIContainerBase::_rootIcon);
    c.Field("_prefabIcon", &GUIContainerBase::_prefabIcon);
    c.Field("_SampleWaves", &GUIContainerBase::_SampleWaves);
    c.Field("_rootLayout", &GUIContainerBase::_rootLayout);
    c.Field("_lbWave", &GUIContainerBase::_lbWave);
    c.Field("_lbMaxSoldier", &GUIContainerBase::_lbMaxSoldier);
    c.Field("_InforPanel", &GUIContainerBase::_InforPanel);
    c.Field("_BtnUpgrade", &GUIContainerBase::_BtnUpgrade);
    c.Field("_BtnUnlockSoldier", &GUIContainerBase::_BtnUnlockSoldier);
    c.Field("_lbInventory", &GUIContainerBase::_lbInventory);
    c.Field("_lbMobName", &GUIContainerBase::_lbMobName);
    c.Field("_lbMobLvl", &GUIContainerBase::_lbMobLvl);
    c.Field("_lbMobHealth", &GUIContainerBase::_lbMobHealth);
    c.Field("_sprHealth", &GUIContainerBase::_sprHealth);
    c.Field("_lbMobSpeed", &GUIContainerBase::_lbMobSpeed);
    c.Field("_lbMobAtkSpeed", &GUIContainerBase::_lbMobAtkSpeed);
    c.Field("_sprAttackSpeed", &GUIContainerBase::_sprAttackSpeed);
    c.Field("_lbMobUpgrade", &GUIContainerBase::_lbMobUpgrade);
    c.Field("_lbMobUnlock", &GUIContainerBase::_lbMobUnlock);
    c.Field("_lb_UsedGold", &GUIContainerBase::_lb_UsedGold);
    c.Field("_Spr_UsedGold", &GUIContainerBase::_Spr_UsedGold);
    c.Field("_lb_AttackFee", &GUIContainerBase::_lb_AttackFee);
    c.Field("sprNotice", &GUIContainerBase::sprNotice);
    c.Field("SprOverloadSample", &GUIContainerBase::SprOverloadSample);
    c.Field("SpawnPointSwapBtn", &GUIContainerBase::SpawnPointSwapBtn);
    c.Field("NextWaveBtn", &GUIContainerBase::NextWaveBtn);
    c.Field("UnlockWaveBtn", &GUIContainerBase::UnlockWaveBtn);
    c.Field("PrevWaveBtn", &GUIContainerBase::PrevWaveBtn);
    c.Field("BSPSwapEff", &GUIContainerBase::BSPSwapEff);
    c.Field("BSPLockSpr", &GUIContainerBase::BSPLockSpr);
    c.Field("BSPBgrSpr", &GUIContainerBase::BSPBgrSpr);
    c.Field("BSP", &GUIContainerBase::BSP);
    c.Field("_TweenMap", &GUIContainerBase::_TweenMap);
    c.Field("_TweenInven", &GUIContainerBase::_TweenInven);
    c.Field("_TweenBtn", &GUIContainerBase::_TweenBtn);
    c.Field("BtnTestMap", &GUIContainerBase::BtnTestMap);
    c.Field("NextWaveAnim", &GUIContainerBase::NextWaveAnim);
    c.Method("OnSaveMapBtnClick", &GUIContainerBase::OnSaveMapBtnClick);
    c.Method("OnTestMapBtnClick", &GUIContainerBase::OnTestMapBtnClick);
    c.Method("OnAttackBtnClick", &GUIContainerBase::OnAttackBtnClick);
    c.Method("OnRevengeBtnClick", &GUIContainerBase::OnRevengeBtnClick);
    c.Method("OnChangeMapBtnClick", &GUIContainerBase::OnChangeMapBtnClick);
    c.Method("OnNextWaveBtnClick", &GUIContainerBase::OnNextWaveBtnClick);
    c.Method("OnPrevWaveBtnClick", &GUIContainerBase::OnPrevWaveBtnClick);
    c.Method("OnUnlockWaveBtnClick", &GUIContainerBase::OnUnlockWaveBtnClick);
    c.Method("OnBaseSpawnPointBtnClick", &GUIContainerBase::OnBaseSpawnPointBtnClick);
    c.Method("OnUpgradeBtnClick", &GUIContainerBase::OnUpgradeBtnClick);
    c.Method("OnSoldierUnlockBtnClick", &GUIContainerBase::OnSoldierUnlockBtnClick);
    // PlayMaxSoldierTextColorAnim passes this name to Invoke as a string, so the two must be
    // changed together.
    c.Method("OffTextColorAnim", &GUIContainerBase::OffTextColorAnim);
}
