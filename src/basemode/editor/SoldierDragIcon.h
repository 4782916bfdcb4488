#pragma once
// A soldier icon of the base editor: an inventory icon (named by its index, one per unit type) or,
// as a copy of the icon template (its name carries "(Clone)"), a soldier placed on a spawn slot or
// being dragged. The icon's drag item is the toolkit's; the inventory icons leave a copy of
// themselves when dragged, a placed icon moves. Templates, counts and limits come from the live
// editor (GUIContainerBase::instance()).
//
// The placing's modes are shared by every icon and slot of the scene (class-level in the design,
// one set per World here): swap mode with the slot it fills and the record it replaces, and the one
// icon whose delete and swap buttons are open.
#include <optional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "foundation/BattleSimulationConfig.h"

namespace ui {
class UIDragDropItem;
class UILabel;
class UISprite;
class TweenColor;
class TweenScale;
}  // namespace ui

namespace game {

class BaseSpawnPoint;

class SoldierDragIcon : public engine::Behaviour {
public:
    using SlotInfo = BSNMapInfo::BSNSlotInfo;

    // The placing's shared state (one per World).
    struct Placing : engine::EngineSystem {
        explicit Placing(engine::World&) {}
        bool isSwapping = false;
        int SwappingIdx = -1;                           // the slot of the shown wave that swap mode fills
        std::optional<SlotInfo> SlotToSwap;             // the record swap mode replaces; none: it fills
        engine::Ref<SoldierDragIcon> PopupBtnOnObject;  // the icon whose buttons are open
    };
    static Placing& placing() { return engine::World::Current().GetSystem<Placing>(); }

    engine::Ref<ui::UIDragDropItem> item;
    engine::Ref<ui::UISprite> _sprSelect, _sprOverload, _sprLocked, _sprIcon;
    engine::Ref<ui::UILabel> _lbTypeCount;
    int idx = -1;  // type index (type - 1)
    int SID = 0;   // position in the inventory
    bool isLocked = true;
    std::optional<SlotInfo> _Slot;
    engine::Ref<engine::GameObject> BtnSwap, BtnDel, BtnBgr;
    bool isPopupBtnOn = false;
    engine::Ref<engine::GameObject> SwapEffect;
    engine::Ref<ui::TweenScale> TS;
    engine::Ref<ui::TweenColor> TC;

    // An owned unit: its record; nothing for a record of type 0 or below.
    void Init(const SlotInfo& Slot);
    // A unit type the player does not own: {idx + 1, level 0}, locked; nothing for idx < 0.
    void Init(int idx);

    void Start() override;
    void Update() override;

    void SelectIcon();
    void UnSelectIcon();
    void PopupButtonOn();
    void PopupButtonOff();
    void PlayTextColorAnim();
    void OffTextColorAnim();
    void PlayEffectSwap();

    void OnClick();
    void OnDrag();
    void OnSwap();
    void OnDelete();

    // A copy of the icon template (placed or dragged), told by "(Clone)" in its name.
    bool IsCopy() const;
    // The slot the icon sits on (none when its parent is no slot).
    BaseSpawnPoint* ParentSlot() const;
    // The record the icon stands for now: a placed copy carries the inventory record of its type
    // (the type's current level), an inventory icon its own.
    std::optional<SlotInfo> CurrentSlot() const;
    // The inventory icon's limit mark shows (its type is at its per-type limit).
    bool AtLimit() const;

    // Every inventory icon flashes its count (no type has room left).
    static void FlashAllCounts();

private:
    void SetPicture();
    void UpdateCopy();
    void UpdateInventoryIcon();
};

}  // namespace game
