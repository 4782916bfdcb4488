#pragma once
// The last step before a story mission of the newer main screen ("GUI/Popup/PopupStartCampaign"):
// the mission's name, description, picture and energy cost; Go starts the mission when the energy
// suffices (the server client's start request, whose reply loads the mission scene) and otherwise
// opens the energy popup.
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
class UITexture;
}  // namespace ui

namespace game {

class PopupStartCampaign : public PopupBase {
public:
    engine::Ref<ui::UILabel> lb_mission_name, lb_mission_des, lb_mission_go, lb_mission_the_luc_need;
    engine::Ref<ui::UITexture> texture_avatar;
    int _chapter_index = 0;
    int _mission_index = 0;
    int _WS_ChapterIndex = 0;
    int _WS_MissionIndex = 0;

    static engine::Ref<PopupStartCampaign>& instance();
    static PopupStartCampaign* Create(int chapterIndex, int missionIndex);
    static void DestroyPopup();
    void SetInfo(int chapterIndex, int missionIndex);
    void OnClick_BtnGo();
    void OnClick_BtnBack();
    void OnBackBtnClick() override;
    void Start() override;
};

}  // namespace game
