#pragma once
// The farm popup of the older main screen ("GUI/Popup/PopupFarmInfo"): the mode, its energy cost
// and Go, which asks the server to start a farm mission without naming one. While the request runs
// a finding animation flips through farm mission pictures; once the server named the mission and
// at least `TimeMinRolling` has rolled, the picture settles on it, the found text shows and the
// mission's scene loads.
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

class PopupFarmInfo : public PopupBase {
public:
    engine::Ref<ui::UILabel> lb_Title, lb_Description, lb_btn_go, lb_btn_staminaNeed;
    int chapterIndex = -1;
    engine::Ref<engine::GameObject> RollingListObj, GoBtnObj, CloseBtnObj;
    engine::Ref<ui::UISprite> RollingSprite;
    engine::Ref<ui::UILabel> FindingMissionLb;
    float TimeDelayAfterFoundMission = 1.5f;
    float TimeMinRolling = 1;
    float mNormalTime = 0.1f;
    float mFindingLabelUpdateTime = 0;
    int mFindingLbDot = 1;
    bool mShouldStopRolling = false;
    std::string mSceneNameMission;
    bool mRolling = false;
    bool showTut = false;
    engine::Ref<engine::GameObject> _groupTest;

    static engine::Ref<PopupFarmInfo>& instance();
    static PopupFarmInfo* Create(int chapterIndex);
    static void DestroyPopup();

    void SetInfo(int chapterIndex);
    void StopRollingAnimAtMission(const std::string& missionName);
    engine::Routine RollingImage();

    void OnGoClick();
    void OnCloseClick();
    void OnBackBtnClick() override { DestroyPopup(); }
    void Update() override;
};

}  // namespace game
