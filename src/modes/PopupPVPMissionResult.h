#pragma once
// The result of a player-versus-player match ("GUI/Popup/PopupPVPMissionResult"), opened in the
// mission scene: both players with their win or lose marks and the mission manager's message; OK
// runs the follow-up the mission manager handed over. The back key is ignored.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
class UISprite;
class UITexture;
}  // namespace ui

namespace game {

class PopupPVPMissionResult : public PopupBase {
public:
    engine::Ref<ui::UITexture> texture_avatar1, texture_avatar2;
    engine::Ref<ui::UILabel> lb_name1, lb_name2, lb_mess, lb_stt1, lb_stt2;
    engine::Ref<ui::UISprite> sp_stt1, sp_stt2;
    engine::Color color_win{0.2f, 0.8f, 0.2f, 1};
    engine::Color color_lose{0.85f, 0.2f, 0.2f, 1};
    std::function<void()> okAction;

    static engine::Ref<PopupPVPMissionResult>& instance();
    static PopupPVPMissionResult* Create(bool isMainWin, const std::string& mess,
                                         std::function<void()> action);
    static void DestroyPopup();

    void SetInfo(bool isMainWin, const std::string& mess, std::function<void()> action);
    void OnClickBtnOk();
    void OnBackBtnClick() override {}
};

}  // namespace game
