#pragma once
// The base-mode choice ("GUI/Popup/PopupBSNModeSelection"): attack (find an opponent), defend (the
// base editor) or revenge (the revenge list). A developer aid: the main screen opens it on the key A.
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
}

namespace game {

class PopupBSNModeSelection : public PopupBase {
public:
    engine::Ref<ui::UILabel> attackLabel, defendLabel, titleLabel;

    PopupBSNModeSelection() { ResetOnBegin = true; }

    static engine::Ref<PopupBSNModeSelection>& instance();
    static PopupBSNModeSelection* Create();
    static void DestroyPopup();

    // Sends the find-opponent request and opens the finding popup, then closes.
    void OnAttackClick();
    // The main screen shows the base editor, then closes.
    void OnDefendClick();
    // The revenge list (it asks the server for the list itself).
    void OnRevengeClick();
    void OnBackBtnClick() override { DestroyPopup(); }
};

}  // namespace game
