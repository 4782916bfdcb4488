/*
 * Runs the soldier icons of the base editor, both the inventory row and the copies placed or
 * dragged from it. Update splits on IsCopy: a copy follows its parent and removes itself when it
 * lands nowhere, while an inventory icon recomputes its count, limit mark and lock from the editor
 * each frame. Clicks and drags read those results. A swap starts with OnSwap on a placed copy,
 * which records the slot in the shared Placing, and goes on with a click on an inventory icon,
 * which hands the new record to the editor.
 */
#include "basemode/editor/SoldierDragIcon.h"

#include <charconv>
#include <string>

#include "basemode/editor/BaseSpawnPoint.h"
#include "basemode/editor/EditorData.h"
#include "basemode/editor/EditorPages.h"
#include "basemode/editor/GUIContainerBase.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "ui/TweenColor.h"
#include "ui/TweenPosition.h"
#include "ui/TweenScale.h"
#include "ui/UIDragDropItem.h"
#include "ui/UIDragDropRoot.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

namespace {

void SetAlpha(ui::UISprite* sprite, float a) {
    if (sprite) sprite->SetAlpha(a);
}

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

GUIContainerBase* Editor() {
    return GUIContainerBase::instance().get();
}

}  // namespace

void SoldierDragIcon::Init(const SlotInfo& Slot) {
    // A rejected record leaves _Slot as it was; an icon that never got one is skipped by
    // UpdateInventoryIcon.
    if (Slot.SoldierType <= 0) return;
    _Slot = Slot;
    idx = Slot.SoldierType - 1;
    SetPicture();
    isLocked = false;
}

void SoldierDragIcon::Init(int index) {
    if (index < 0) return;
    idx = index;
    // Index 2 becomes type 3 at level 0. The level matters: UpdateInventoryIcon works the lock out
    // from it each frame, so setting isLocked alone would not last.
    _Slot = SlotInfo{index + 1, 0};
    SetPicture();
    isLocked = true;
}

void SoldierDragIcon::SetPicture() {
    if (const BattleSimulationEnemyConfig* e = editor::Enemy(idx + 1))
        editor::SetSprite(_sprIcon.get(), "inven_" + e->DisplayName);
}

bool SoldierDragIcon::IsCopy() const {
    return gameObject()->name().find("(Clone)") != std::string::npos;
}

BaseSpawnPoint* SoldierDragIcon::ParentSlot() const {
    Transform* parent = transform()->parent();
    return parent ? parent->gameObject()->GetComponent<BaseSpawnPoint>() : nullptr;
}

std::optional<SoldierDragIcon::SlotInfo> SoldierDragIcon::CurrentSlot() const {
    // Without an editor, or without an inventory icon holding a record for this type, the copy
    // falls back to its own record.
    if (IsCopy() && idx >= 0)
        if (GUIContainerBase* c = Editor())
            if (SoldierDragIcon* inventory = c->InventoryIcon(idx); inventory && inventory->_Slot)
                return inventory->_Slot;
    return _Slot;
}

bool SoldierDragIcon::AtLimit() const {
    // Reads back the alpha that UpdateInventoryIcon sets to 0 or 1, so the answer is as old as the
    // last Update. A copy is never at the limit.
    return !IsCopy() && _sprOverload && _sprOverload->alpha() >= 0.5f;
}

void SoldierDragIcon::Start() {
    // References that are already set are kept; the lookups here and below only fill the empty
    // ones.
    if (!item) item = GetComponent<ui::UIDragDropItem>();
    UnSelectIcon();
    SetAlpha(_sprOverload.get(), 0);
    SetAlpha(_sprLocked.get(), 0);
    PopupButtonOff();
    // A copy that starts outside a slot is being dragged and must not show the swap effect; one
    // that starts on a slot keeps it.
    if (IsCopy() && !ParentSlot()) Show(SwapEffect.get(), false);
    if (!TS) TS = GetComponent<ui::TweenScale>();
    if (!TC && _lbTypeCount) TC = _lbTypeCount->GetComponent<ui::TweenColor>();
    if (TS) TS->SetEnabled(false);
    if (TC) TC->SetEnabled(false);
}

void SoldierDragIcon::Update() {
    if (IsCopy())
        UpdateCopy();
    else
        UpdateInventoryIcon();
    // UpdateCopy may just have destroyed this object, so the shared part below must not go on to
    // use its components.
    if (!gameObject() || gameObject()->destroyPending()) return;
    const Placing& p = placing();
    // In swap mode the inventory icons run their scale tween as a sign that they can be chosen;
    // copies do not.
    if (TS) TS->SetEnabled(p.isSwapping && !IsCopy());
    if (item) item->interactable = !p.isSwapping && !isPopupBtnOn && !isLocked;
}

void SoldierDragIcon::UpdateCopy() {
    editor::SetLabel(_lbTypeCount.get(), "");
    Transform* parent = transform()->parent();
    if (ParentSlot()) {
        // Refreshed each frame, so a placed soldier picks up a level change of its type without
        // being placed again.
        _Slot = CurrentSlot();
        if (!TS || !TS->enabled()) transform()->SetLocalScale(Vector3(1.25f, 1.25f, 1.25f));
    } else if (!parent || parent != ui::UIDragDropRoot::root()) {
        // Let go outside every slot: back in the inventory row, where a copy has no place.
        Destroy(gameObject());
        return;
    }
    if (_sprSelect && _sprSelect->alpha() > 0) UnSelectIcon();
}

void SoldierDragIcon::UpdateInventoryIcon() {
    if (!_Slot) return;  // the icon template itself
    GUIContainerBase* c = Editor();
    const int limit = editor::LimitOfType(_Slot->SoldierType);
    const int count = c ? c->TypeCount(idx) : 0;
    // Shows the room left, not the number placed: a limit of 5 with 2 placed reads "3/5".
    editor::SetLabel(_lbTypeCount.get(), std::to_string(limit - count) + "/" + std::to_string(limit));
    const bool full = count >= limit;
    SetAlpha(_sprOverload.get(), full ? 1 : 0);
    if (item) item->SetEnabled(!full);
    // Overrides what either Init set: level 0 or below means locked.
    isLocked = _Slot->SoldierLevel <= 0;
    SetAlpha(_sprLocked.get(), isLocked ? 1 : 0);
    const Placing& p = placing();
    // Holds the icon at normal size unless its tween runs and it is a valid choice. Locked and
    // full types and the record being replaced therefore stay still during a swap, even though
    // Update enables the tween on all inventory icons.
    if (!TS || !TS->enabled() || isLocked || full || (p.SlotToSwap && *p.SlotToSwap == *_Slot))
        transform()->SetLocalScale(Vector3::one);
}

void SoldierDragIcon::SelectIcon() {
    SetAlpha(_sprSelect.get(), 1);
}

void SoldierDragIcon::UnSelectIcon() {
    SetAlpha(_sprSelect.get(), 0);
}

void SoldierDragIcon::PopupButtonOn() {
    if (isPopupBtnOn || placing().isSwapping) return;
    for (GameObject* b : {BtnDel.get(), BtnSwap.get()}) {
        if (!b) continue;
        b->SetActive(true);
        if (auto* tween = b->GetComponent<ui::TweenPosition>()) {
            // Rewound first, so the buttons slide out from their start position at each opening.
            tween->ResetToBeginning();
            tween->PlayForward();
        }
    }
    Show(BtnBgr.get(), true);
    isPopupBtnOn = true;
    placing().PopupBtnOnObject = this;
}

void SoldierDragIcon::PopupButtonOff() {
    Show(BtnDel.get(), false);
    Show(BtnSwap.get(), false);
    Show(BtnBgr.get(), false);
    isPopupBtnOn = false;
    placing().PopupBtnOnObject = nullptr;
}

void SoldierDragIcon::PlayTextColorAnim() {
    // The end is scheduled only when StartFlash reports true; OffTextColorAnim then ends the flash
    // 0.6 seconds later.
    if (editor::StartFlash(TC.get())) Invoke("OffTextColorAnim", 0.6f);
}

void SoldierDragIcon::OffTextColorAnim() {
    editor::EndFlash(TC.get());
}

void SoldierDragIcon::PlayEffectSwap() {
    GameObject* effect = SwapEffect.get();
    if (!effect) return;
    // Switching the object off and on, then clearing and replaying its particles, restarts the
    // effect from the beginning even if it is still running.
    effect->SetActive(false);
    effect->SetActive(true);
    if (auto* particles = effect->GetComponent<ParticleSystem>()) {
        particles->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        particles->Play(true);
    }
}

void SoldierDragIcon::FlashAllCounts() {
    if (GUIContainerBase* c = Editor())
        for (const auto& icon : c->Soldiers)
            if (icon) icon->PlayTextColorAnim();
}

namespace {

// Closes the open buttons of an icon and of a slot.
void ClosePopupButtons() {
    if (SoldierDragIcon* open = SoldierDragIcon::placing().PopupBtnOnObject.get()) open->PopupButtonOff();
    if (BaseSpawnPoint* slot = BaseSpawnPoint::PopupBtnOnObject().get(); slot && slot->isPopupBtnOn)
        slot->PopupBtnOff();
}

}  // namespace

void SoldierDragIcon::OnClick() {
    // Runs before the copy branch, so clicking a copy whose buttons are open closes them and opens
    // them again.
    ClosePopupButtons();
    if (IsCopy()) {
        PopupButtonOn();
        return;
    }
    GUIContainerBase* c = Editor();
    Placing& p = placing();
    if (!p.isSwapping) {
        const std::string& name = gameObject()->name();
        int index = -1;
        const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
        // The whole name has to be a number: "12" passes, while "12a" stops early and is ignored.
        if (c && ec == std::errc() && end == name.data() + name.size()) c->IconClick(index);
    } else if (!(p.SlotToSwap && _Slot && *p.SlotToSwap == *_Slot) && !isLocked && !AtLimit() && _Slot && c) {
        // The chosen record becomes the one to be replaced, so a second click on the same icon
        // does nothing while another type can still be tried on the slot.
        p.SlotToSwap = _Slot;
        c->Swap(p.SwappingIdx, *_Slot);
    }
    if (AtLimit()) PlayTextColorAnim();
}

void SoldierDragIcon::OnDrag() {
    ClosePopupButtons();
    if (AtLimit()) PlayTextColorAnim();
}

void SoldierDragIcon::OnSwap() {
    GUIContainerBase* c = Editor();
    if (!c) return;
    const int limit = editor::WholeLayoutLimit();
    int room = 0;
    // Adds up the free places of the other types the user has. The icon's own type is left out
    // because swapping a soldier for its own type changes nothing: with others at 5 of 5 and 3 of
    // 4, room is 1.
    if (const HTTPUserInfo* u = editor::User(); u && u->BSNSoldierInfoList)
        for (const auto& s : *u->BSNSoldierInfoList)
            if (s.Type != idx + 1) room += editor::LimitOfType(s.Type) - c->TypeCount(s.Type - 1);
    // Swap mode does not start when the whole layout is at its limit or no other type has room;
    // the flashing counts show why.
    if (c->TotalCurrentMobs() >= limit || room <= 0) {
        PopupButtonOff();
        FlashAllCounts();
        return;
    }
    BaseSpawnPoint* slot = ParentSlot();
    if (!slot) return;
    Placing& p = placing();
    // Placing is filled together: the mode, the record to replace and the slot's SPID, which
    // OnClick later passes to Swap.
    p.isSwapping = true;
    p.SlotToSwap = CurrentSlot();
    p.SwappingIdx = slot->SPID;
    PopupButtonOff();
    Show(slot->SwapEffect.get(), true);
}

void SoldierDragIcon::OnDelete() {
    if (GUIContainerBase* c = Editor()) c->SoldierCount = 0;
    Destroy(gameObject());
}

}  // namespace game

using engine::Behaviour;
using game::SoldierDragIcon;
TAVIK_REGISTER(SoldierDragIcon, Behaviour) {
    c.Field("item", &SoldierDragIcon::item);
    c.Field("_sprSelect", &SoldierDragIcon::_sprSelect);
    c.Field("_sprOverload", &SoldierDragIcon::_sprOverload);
    c.Field("_sprLocked", &SoldierDragIcon::_sprLocked);
    c.Field("_sprIcon", &SoldierDragIcon::_sprIcon);
    c.Field("_lbTypeCount", &SoldierDragIcon::_lbTypeCount);
    c.Field("idx", &SoldierDragIcon::idx);
    c.Field("SID", &SoldierDragIcon::SID);
    c.Field("isLocked", &SoldierDragIcon::isLocked);
    c.Field("BtnSwap", &SoldierDragIcon::BtnSwap);
    c.Field("BtnDel", &SoldierDragIcon::BtnDel);
    c.Field("BtnBgr", &SoldierDragIcon::BtnBgr);
    c.Field("SwapEffect", &SoldierDragIcon::SwapEffect);
    c.Field("TS", &SoldierDragIcon::TS);
    c.Field("TC", &SoldierDragIcon::TC);
    c.Method("OnClick", &SoldierDragIcon::OnClick);
    c.Method("OnDrag", &SoldierDragIcon::OnDrag);
    c.Method("OnSwap", &SoldierDragIcon::OnSwap);
    c.Method("OnDelete", &SoldierDragIcon::OnDelete);
    // Registered although it is no button handler: PlayTextColorAnim names it as a string in
    // Invoke, so both spellings must agree.
    c.Method("OffTextColorAnim", &SoldierDragIcon::OffTextColorAnim);
}
