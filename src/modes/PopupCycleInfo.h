#pragma once
// The farm cycle popup ("GUI/Popup/PopupCycleInfo"): the cycle level, a strip of the farm missions
// open so far (those of the chapters up to the latest cleared one), each marked done or not; 0.2 s
// after it opens it selects and centres the first mission not done. Paging steps four missions;
// Go starts the selected one.
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
}

namespace game {

class PopupCycleInfo : public PopupBase {
public:
    static constexpr float kFirstIconX = -257;
    static constexpr float kIconStep = 168;
    static constexpr float kSelectDelay = 0.2f;
    static constexpr float kPagingRest = 0.2f;

    engine::Ref<ui::UILabel> lb_Cycle_Title, lb_Info, lb_energy, lb_btnGo;
    engine::Ref<engine::GameObject> _rootMissions, _prefabMission, _panel;
    int _missionIndex = 0;
    int _energy = 0;
    int _level = 0;
    bool nextBtnDelay = false;
    bool showTut = false;

    static engine::Ref<PopupCycleInfo>& instance();
    // The scene name of the selected mission (kept across popups, read by the gun picker).
    static std::string& SceneName();
    static PopupCycleInfo* Create();
    static void DestroyPopup();

    void SetInfo();
    void Init();
    void SetEnergy();
    void SelectNearestUnClearMission();
    void CenterElement(int idx);
    void StartMission();
    void ResetDelay() { nextBtnDelay = false; }

    void OnClick_BtnGo();
    void OnNextBtnClick();
    void OnPreviousBtnClick();
    void OnCancelButtonClick();
    void OnClick_BtnCheat();
    void OnBackBtnClick() override;

    void Update() override;

private:
    int ChildCount() const;
    // Selects the icon at child position `child` (bounds-checked) and centres on `center`.
    void SelectChild(int child);
    void SelectAndCenter(int child, int centerOffset);
    bool PagingBlocked() const;
    void RestPaging();
};

}  // namespace game
