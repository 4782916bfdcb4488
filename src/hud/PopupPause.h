#pragma once
// The pause popup: the game's time stands still while it is open; it offers resume, the settings,
// the control layout editor and back to the menu (which reports nothing to the server).
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace game {

class PopupPause : public PopupBase {
public:
    static engine::Ref<PopupPause>& Instance();
    static PopupPause* Create();
    // Restarts time, closes the popup and brings the audio back.
    static void DestroyPopup();

    void OnResumeClick();
    void OnSettingClick();
    void OnCustomHUDClick();
    void OnBackToMenuClick();
    void OnBackBtnClick() override { OnResumeClick(); }
};

}  // namespace game
