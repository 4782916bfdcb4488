#pragma once
// The older base builder ("GUI/Screens/GUIScreenMain/ContainerBase"): the base editor as a popup,
// with the same wave pages, inventory and placing, fixed English texts, a button to the gold shop,
// and no attack or revenge buttons, wave counter, next-wave hint or save conditions (every save is
// sent). Its slots and icons take their templates, counts and limits from the live editor
// container, so it opens only while that container exists; the unlock and upgrade replies reach the
// container, not this popup. No screen opens it.
#include <string>
#include <vector>

#include "basemode/editor/EditorData.h"
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
}

namespace game {

class BaseSpawnPoint;
class SoldierDragIcon;

class PopupBuilderInfo : public PopupBase {
public:
    engine::Ref<ui::UILabel> _lbTitle;
    engine::Ref<engine::GameObject> _rootIcon, _prefabIcon, _SampleWaves;
    static engine::Ref<PopupBuilderInfo>& instance();
    engine::Ref<engine::GameObject> _rootLayout;
    engine::Ref<ui::UILabel> _lbWave;
    engine::Ref<engine::GameObject> _rootSpawnPoint;
    engine::Ref<engine::GameObject> _InforPanel, _BtnUpgrade, _BtnUnlockSoldier;
    engine::Ref<ui::UILabel> _lbInventory, _lbMobName, _lbMobLvl, _lbMobHealth, _lbMobSpeed, _lbMobAtkSpeed,
        _lbMobUpgrade, _lbMobUnlock;
    engine::Ref<engine::GameObject> _lb_UsedGold, _Spr_UsedGold;
    std::vector<engine::Ref<BaseSpawnPoint>> SpawnPoints;
    std::vector<engine::Ref<SoldierDragIcon>> Soldiers;
    int currentItemSelect = -1;
    int currentWorkingWave = 0;
    int currentWorkingLayout = 0;
    editor::Cfg BSNCfg;
    engine::Ref<engine::GameObject> SprOverloadSample;

    static constexpr const char* kTemplate = "GUI/Screens/GUIScreenMain/ContainerBase";
    static PopupBuilderInfo* Create();
    static void DestroyPopup();
    void OnBackBtnClick() override { DestroyPopup(); }
    void Update() override;

    void Init();
    void InitMapInfo();
    void SetInfo();
    void SetInfoInventory(int idx);
    std::string SetTextAsType(int type, int idx, int lvl);
    void SelectLayout(int idx);
    void SelectWave(int idx);
    void SetSpawnPointID();
    void SetInfoMap();
    void IconClick(int idx);
    void SetIconInforAfterUnlock(int type, int level);
    void UnlockSpawnPoint(int mid, int unlockIdx);
    void OnSaveMapBtnClick();
    void OnTestMapBtnClick();
    std::string GetSlotInfo(int Wave, int Slot);
    void OnNextWaveBtnClick();
    void OnPrevWaveBtnClick();
    void OnUpgradeBtnClick();
    void OnSoldierUnlockBtnClick();
    void OnChangeMapBtnClick();
    void OnGoldPurchaseBtnClick();

    engine::GameObject* WavePage(int layout, int wave) const;

private:
    void Save(bool test);
};

}  // namespace game
