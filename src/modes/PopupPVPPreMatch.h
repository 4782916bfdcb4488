#pragma once
// The pre-match popup of a player-versus-player match ("GUI/Popup/PopupPVPPreMatch"): the player
// and the opponent side by side, a countdown of `timeWait` game seconds, the go text, and then the
// match's scene behind the loading screen. The player cannot close it.
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
class UITexture;
}  // namespace ui

namespace game {

class PopupPVPPreMatch : public PopupBase {
public:
    engine::Ref<ui::UITexture> avatar_1, avatar_2;
    engine::Ref<ui::UILabel> lb_name_1, lb_name_2, lb_tip, lb_btnGo_countdown;
    int timeWait = 5;
    // The running countdown, so that a new popup stops the old one.
    engine::Coroutine _rep;

    static engine::Ref<PopupPVPPreMatch>& instance();
    static PopupPVPPreMatch* Create(const std::string& sceneName);
    static void DestroyPopup();

    void SetInfo(const std::string& sceneName);
    static engine::Routine CallActionPVP(std::string sceneName);
    // Every tween on `go` and below, from its beginning.
    void ResetAndPlayTween(engine::GameObject* go);
    // Loads the scene through the loading screen (nothing for an empty name), then closes.
    void OnClickBtnOk(const std::string& sceneName);
    void OnBackBtnClick() override {}
};

}  // namespace game
