#pragma once
// The base editor: the centre panel's container in which the player lays out the base others
// attack. It builds, once per menu scene, one layout page per layout holding one wave page per
// wave of the table (ten spawn slots each) from the user's map records, and the inventory row of
// soldier icons (one per unit type) with its information panel; it counts the placed soldiers every
// frame for the slots' and icons' limits, moves between layouts and waves, writes the pages back
// into the user's map record and sends it, and carries the buttons that lead on (attack, revenge,
// change layout, unlock a wave).
//
// Saving: the pages are written into the user data's own map record (edited in place); a request
// goes out when the working layout holds a soldier and its slots differ from what the last request
// sent, so an edit made while an earlier save is on its way still reaches the server.
#include <optional>
#include <string>
#include <vector>

#include "basemode/editor/EditorData.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "foundation/BattleSimulationConfig.h"

namespace ui {
class UILabel;
class UISprite;
class TweenColor;
class TweenPosition;
}  // namespace ui

namespace game {

class BaseSpawnPoint;
class CenterGadgetPanel;
class SoldierDragIcon;

class GUIContainerBase : public engine::Behaviour {
public:
    using SlotInfo = BSNMapInfo::BSNSlotInfo;

    engine::Ref<ui::UILabel> _lbTitle;
    engine::Ref<engine::GameObject> _rootIcon, _prefabIcon, _SampleWaves;
    // The live editor (one per menu scene).
    static engine::Ref<GUIContainerBase>& instance();
    engine::Ref<engine::GameObject> _rootLayout;
    engine::Ref<ui::UILabel> _lbWave, _lbMaxSoldier;
    engine::Ref<engine::GameObject> _rootSpawnPoint;
    // Information panel of the inventory.
    engine::Ref<engine::GameObject> _InforPanel, _BtnUpgrade, _BtnUnlockSoldier;
    engine::Ref<ui::UILabel> _lbInventory, _lbMobName, _lbMobLvl, _lbMobHealth;
    engine::Ref<ui::UISprite> _sprHealth;
    engine::Ref<ui::UILabel> _lbMobSpeed, _lbMobAtkSpeed;
    engine::Ref<ui::UISprite> _sprAttackSpeed;
    engine::Ref<ui::UILabel> _lbMobUpgrade, _lbMobUnlock;
    engine::Ref<engine::GameObject> _lb_UsedGold, _Spr_UsedGold;
    engine::Ref<ui::UILabel> _lb_AttackFee;
    std::vector<int> SoldierTypeCount;  // index = type - 1: on the unlocked waves of the layout
    int SoldierCount = 0;               // on the shown wave
    std::vector<engine::Ref<BaseSpawnPoint>> SpawnPoints;
    std::vector<engine::Ref<SoldierDragIcon>> Soldiers;
    int currentItemSelect = -1;
    int currentWorkingWave = 0;
    int currentWorkingLayout = 0;  // Layout - 1
    editor::Cfg BSNCfg;            // the table, taken again at each display
    engine::Ref<ui::UISprite> sprNotice;
    engine::Ref<engine::GameObject> SprOverloadSample, SpawnPointSwapBtn;
    engine::Ref<engine::GameObject> NextWaveBtn, UnlockWaveBtn, PrevWaveBtn;
    engine::Ref<engine::GameObject> BSPSwapEff, BSPLockSpr, BSPBgrSpr, BSP;
    engine::Ref<ui::TweenPosition> _TweenMap, _TweenInven, _TweenBtn;
    bool initDone = false;
    int totalMobsInLayout = 0;
    // What the last save request carried (a copy: the record itself may be replaced by a reply).
    std::optional<BSNMapInfo> PrevSavedMap;
    engine::Ref<engine::GameObject> BtnTestMap;
    engine::Ref<engine::GameObject> NextWaveAnim;

    // ---- lifecycle and display
    GUIContainerBase* Create(CenterGadgetPanel* centerGadget);
    void Display();
    void Init();
    void InitMapInfo();
    void SetInfo();
    void PlayTweenAnimation();
    static void DestroyPopup();
    void Start() override;
    void Update() override;

    // ---- layout and wave
    void SelectLayout(int idx);
    void SelectWave(int idx);
    void SetSpawnPointID();
    void SetInfoMap();
    void SetWaveButtonStatus();
    void SetAnimNextWaveBtn();
    void UnlockSpawnPoint(int mid, int unlockIdx);

    // ---- counting and signals
    void GetSpawnCount();
    void CheckTotalMobPerType();
    void ResetTypeCount();
    int TotalCurrentMobs() const;
    // Soldiers of type index `typeIdx` counted by the last count (0 outside the table's types).
    int TypeCount(int typeIdx) const;
    void PlayMaxSoldierTextColorAnim();
    void OffTextColorAnim();
    void SetRevengeNotification();

    // ---- saving and buttons
    void BSNSaveMap();
    std::string GetSlotInfo(int Wave, int Slot, int workinglayout);
    void OnTestMapBtnClick();
    void OnSaveMapBtnClick() { BSNSaveMap(); }
    bool CheckSaveMapOK() const { return totalMobsInLayout > 0; }
    bool CheckBaseMapDataOK();
    void OnAttackBtnClick();
    void RequestAttack();
    void OnRevengeBtnClick();
    void OnChangeMapBtnClick();
    void OnNextWaveBtnClick();
    void OnPrevWaveBtnClick();
    void OnUnlockWaveBtnClick();

    // ---- swap hooks of the placing
    void OnBaseSpawnPointBtnClick();
    void Swap(int idx, const SlotInfo& Slot);
    void OffSwap();

    // ---- inventory
    void SetInfoInventory(int idx);
    std::string SetTextAsType(int type, int idx, int lvl);
    void IconClick(int idx);
    void SetIconInforAfterUnlock(int type, int level);
    void OnUpgradeBtnClick();
    void OnSoldierUnlockBtnClick();

    // The wave page `wave` of layout page `layout` (none outside the pages), and the slot `slot`
    // on it.
    engine::GameObject* WavePage(int layout, int wave) const;
    BaseSpawnPoint* SlotAt(int layout, int wave, int slot) const;
    // The inventory icon of type index `typeIdx` (child typeIdx of the row); none outside the row.
    SoldierDragIcon* InventoryIcon(int typeIdx) const;

private:
    // Writes the slot strings of the map's unlocked waves from the pages of `layout`, counting the
    // soldiers into totalMobsInLayout.
    void WriteSlots(BSNMapInfo& map, int layout);
    // Closes the open pop-up buttons of slots and placed icons and ends swap mode.
    void ClosePlacingModes();
};

}  // namespace game
