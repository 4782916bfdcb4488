#pragma once
// The control layout editor, opened from the pause popup: copies of the six controls at their
// stored places that the player drags and scales, then saves, cancels or resets to the preset of
// the device type. Time stands still and the live layout is hidden while it is open.
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/GameEnums.h"
#include "foundation/PopupBase.h"

namespace game {

class PopupCostumUI : public PopupBase {
public:
    engine::Ref<engine::GameObject> LockBtn, JoyStick, JumpBtn, FireBtn, GrenadeBtn, ShieldBtn;

    static engine::Ref<PopupCostumUI>& Instance();
    static PopupCostumUI* Create();
    // Shows the live layout again with the stored values, restarts time and closes the editor.
    static void DestroyPopup();

    engine::GameObject* Copy(CustomUIType type) const;
    void RepositionAndResize();
    void OnSaveBtnClick();
    void OnCancelBtnClock();
    void OnResetBtnClick();
    void OnBackBtnClick() override { OnCancelBtnClock(); }

    void Start() override;
};

}  // namespace game
