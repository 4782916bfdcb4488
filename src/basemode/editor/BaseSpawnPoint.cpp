/*
 * Keeps a slot's saved record in agreement with the icons lying under it by looking at them every
 * frame. SetData reduces the children to one and copies its unit into idx and _Slot; SetOverload
 * then uses idx to decide whether the slot may still take a soldier. The Overload flag carries
 * over to the next frame, where it makes SetData stand aside so that drops are refused. Init fills
 * the slot from a record instead of a drop, and the click methods share one reference to the slot
 * whose button was opened last.
 */
#include "basemode/editor/BaseSpawnPoint.h"

#include "basemode/editor/EditorData.h"
#include "basemode/editor/GUIContainerBase.h"
#include "basemode/editor/PopupBSNUnlock.h"
#include "basemode/editor/SoldierDragIcon.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "ui/UIRect.h"

namespace game {

using namespace engine;

namespace {

GUIContainerBase* Editor() {
    return GUIContainerBase::instance().get();
}

void SetAlpha(GameObject* go, float a) {
    if (!go) return;
    if (auto* rect = go->GetComponent<ui::UIRect>()) rect->SetAlpha(a);
}

}  // namespace

Ref<BaseSpawnPoint>& BaseSpawnPoint::PopupBtnOnObject() {
    return World::Current().Singleton<BaseSpawnPoint>();
}

std::vector<SoldierDragIcon*> BaseSpawnPoint::Icons() const {
    std::vector<SoldierDragIcon*> out;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        // An object marked for destruction can still be among the children; counting it would make
        // a removed icon look like a placed soldier.
        if (child->destroyPending()) continue;
        if (auto* icon = child->GetComponent<SoldierDragIcon>()) out.push_back(icon);
    }
    return out;
}

std::optional<BaseSpawnPoint::SlotInfo> BaseSpawnPoint::SavedSlot() const {
    if (!_Slot) return std::nullopt;
    const std::vector<SoldierDragIcon*> icons = Icons();
    if (icons.empty()) return _Slot;
    const std::optional<SlotInfo> current = icons.back()->CurrentSlot();
    // The icon's record is used only when it shows the same type. With a slot copy of type 3 level
    // 2, an icon of type 3 level 3 gives level 3, while an icon of type 5 leaves the slot's copy
    // in force.
    return current && current->SoldierType == _Slot->SoldierType ? current : _Slot;
}

void BaseSpawnPoint::DestroyIcons() {
    for (SoldierDragIcon* icon : Icons()) Destroy(icon->gameObject());
}

void BaseSpawnPoint::Init(const SlotInfo& Slot) {
    if ((_Slot && *_Slot == Slot) || Locked) return;
    if (!editor::KnownUnit(Slot)) return;  // an unknown unit type or level: the slot stays empty
    GUIContainerBase* c = Editor();
    if (!c || !c->_prefabIcon) return;
    // The slot changes only from here on; the returns above leave its icon and record as they
    // were.
    _Slot = Slot;
    Transform* t = transform();
    // Clears every child, not only icons, and runs backwards so that the lower indices hold even
    // if a child leaves the list at once.
    for (int i = t->childCount() - 1; i >= 0; --i) Destroy(t->GetChild(i)->gameObject());
    GameObject* copy = Instantiate(c->_prefabIcon.get(), t);
    if (!copy) return;
    copy->transform()->SetLocalPosition(Vector3::zero);
    copy->transform()->SetLocalScale(Vector3::one);
    auto* icon = copy->GetComponent<SoldierDragIcon>();
    // A copy made from a switched-off template is switched on first and then plays the swap
    // effect; a copy that is already active skips both.
    if (!copy->activeSelf()) {
        copy->SetActive(true);
        if (icon) icon->PlayEffectSwap();
    }
    if (icon) icon->Init(*_Slot);
}

void BaseSpawnPoint::Start() {
    GUIContainerBase* c = Editor();
    if (c && c->SprOverloadSample && transform()->parent()) {
        // The mark hangs under the slot's parent, since Init clears everything under the slot
        // itself. It is switched on once here and from then on shown or hidden through its alpha.
        GameObject* mark = Instantiate(c->SprOverloadSample.get(), transform()->parent());
        if (mark) {
            mark->transform()->SetLocalPosition(Vector3::zero);
            mark->transform()->SetLocalScale(Vector3::one);
            mark->SetActive(true);
            SetAlpha(mark, 0);
            SprOverload = mark;
        }
    }
    if (LockSpr) LockSpr->SetActive(Locked);
}

void BaseSpawnPoint::Update() {
    // Must come before SetOverload, which reads the idx that this call brings up to date.
    SetData();
    if (!Locked) SetOverload();
}

void BaseSpawnPoint::SetData() {
    if (Locked) {
        // Whatever lands on a locked slot is gone.
        DestroyIcons();
        idx = -1;
        return;
    }
    // While overloaded, idx must stay -1 even with an icon just dropped. Reading that icon here
    // would make SetOverload take the slot for a filled one and let the drop stay.
    if (Overload) return;
    // In child order the newest drop is last. Of three icons, 0 and 1 are destroyed and 2 stays;
    // GetData then finds only that one, as Icons leaves out those being destroyed.
    std::vector<SoldierDragIcon*> icons = Icons();
    // The soldier dropped last replaces the one there.
    for (std::size_t i = 0; i + 1 < icons.size(); ++i) Destroy(icons[i]->gameObject());
    if (!icons.empty()) {
        GetData();
    } else {
        idx = -1;
        _Slot.reset();
    }
}

void BaseSpawnPoint::GetData() {
    std::vector<SoldierDragIcon*> icons = Icons();
    if (icons.empty()) return;
    SoldierDragIcon* icon = icons.back();
    idx = icon->idx;
    _Slot = icon->CurrentSlot();
}

void BaseSpawnPoint::SetOverload() {
    GUIContainerBase* c = Editor();
    const editor::Cfg cfg = editor::Table();
    if (!c || !cfg) return;
    // With a limit of 10, a count of 9 leaves every unlocked slot open. At 10 only slots that hold
    // a soldier stay open, so a placed soldier can still be replaced in a full wave.
    if (c->SoldierCount < cfg->MaxEnemyPerWave || idx >= 0) {
        UnOverloadSoldier();
        return;
    }
    // The wave is full and this slot is empty: it swallows what is dropped on it.
    OverloadSoldier();
    // Checked before the icons are destroyed, because afterwards Icons is empty and the player
    // would get no hint about the refused drop.
    if (!Icons().empty()) c->PlayMaxSoldierTextColorAnim();
    DestroyIcons();
    idx = -1;
    _Slot.reset();
}

void BaseSpawnPoint::OverloadSoldier() {
    Overload = true;
    SetAlpha(SprOverload.get(), 0.5f);
}

void BaseSpawnPoint::UnOverloadSoldier() {
    Overload = false;
    SetAlpha(SprOverload.get(), 0);
}

void BaseSpawnPoint::OnClick() {
    // Closes the button opened last, whichever slot it belongs to, before this slot reacts, so two
    // buttons do not stay open side by side.
    if (BaseSpawnPoint* open = PopupBtnOnObject().get(); open && open->isPopupBtnOn) open->PopupBtnOff();
    if (Locked && !Overload) {
        PopupBSNUnlock::Create(PopupBSNUnlock::UnlockType::SPAWNPOINT, SPID);
    } else if (!isPopupBtnOn && !SoldierDragIcon::placing().isSwapping && !Overload) {
        PopupBtnOn();
    }
    if (Overload)
        if (GUIContainerBase* c = Editor()) c->PlayMaxSoldierTextColorAnim();
}

void BaseSpawnPoint::PopupBtnOn() {
    GUIContainerBase* c = Editor();
    if (!c || !c->SpawnPointSwapBtn || !transform()->parent()) return;
    // Placed beside the slot under its parent, like the overload mark, so replacing the icon does
    // not remove the button.
    GameObject* b = Instantiate(c->SpawnPointSwapBtn.get(), transform()->parent());
    if (!b) return;
    b->transform()->SetLocalPosition(c->SpawnPointSwapBtn->transform()->localPosition());
    b->SetActive(true);
    btn = b;
    isPopupBtnOn = true;
    PopupBtnOnObject() = this;
}

void BaseSpawnPoint::PopupBtnOff() {
    // The slot owns its button: it is destroyed here, and a later opening makes a new copy.
    if (btn) Destroy(btn.get());
    btn = nullptr;
    isPopupBtnOn = false;
}

void BaseSpawnPoint::Unlock() {
    if (!Locked) return;
    Locked = false;
    if (LockSpr) LockSpr->SetActive(false);
}

}  // namespace game

using engine::Behaviour;
using game::BaseSpawnPoint;
TAVIK_REGISTER(BaseSpawnPoint, Behaviour) {
    c.Field("SPID", &BaseSpawnPoint::SPID);
    c.Field("Locked", &BaseSpawnPoint::Locked);
    c.Field("LockSpr", &BaseSpawnPoint::LockSpr);
    c.Field("SwapEffect", &BaseSpawnPoint::SwapEffect);
    c.Method("OnClick", &BaseSpawnPoint::OnClick);
}
