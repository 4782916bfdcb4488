#pragma once
// A spawn slot of a wave page of the base editor: a drop target of the toolkit that takes a
// released soldier icon as its child. Each frame it keeps one icon (the one dropped last replaces
// the one there), empties itself while locked, and, while its wave is full and it is empty, shows
// the overload mark and swallows whatever is dropped on it. A tap opens the slot's pop-up button
// (fill it by choice), or the unlock popup of a locked slot.
#include <optional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "foundation/BattleSimulationConfig.h"

namespace game {

class SoldierDragIcon;

class BaseSpawnPoint : public engine::Behaviour {
public:
    using SlotInfo = BSNMapInfo::BSNSlotInfo;

    int SPID = 0;  // the slot's number 0 … 9 on its wave page
    int idx = -1;  // type index of the soldier on the slot; -1 when empty
    bool Locked = true;
    engine::Ref<engine::GameObject> LockSpr;
    std::optional<SlotInfo> _Slot;  // what the save pass writes
    engine::Ref<engine::GameObject> SprOverload;
    bool Overload = false;
    bool isPopupBtnOn = false;
    engine::Ref<engine::GameObject> btn;
    engine::Ref<engine::GameObject> SwapEffect;

    // The slot whose pop-up button was opened last (one per World).
    static engine::Ref<BaseSpawnPoint>& PopupBtnOnObject();

    // Puts a fresh icon of that unit on the slot (replacing what is there); nothing when the slot
    // already holds that very unit or is locked. A unit the table does not know leaves it empty.
    void Init(const SlotInfo& Slot);

    void Start() override;
    void Update() override;

    void SetData();
    void SetOverload();
    void GetData();
    void OverloadSoldier();
    void UnOverloadSoldier();
    void OnClick();
    void PopupBtnOn();
    void PopupBtnOff();
    void Unlock();

    // The record a save writes: the slot's unit at its type's current level (the placed soldier
    // carries it; on a wave page that is not shown the slot's own copy may be a frame behind, or an
    // upgrade behind); none when the slot is empty.
    std::optional<SlotInfo> SavedSlot() const;

    // The soldier icons under the slot, in child order (those being destroyed left out).
    std::vector<SoldierDragIcon*> Icons() const;

private:
    void DestroyIcons();
};

}  // namespace game
