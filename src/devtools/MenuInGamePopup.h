#pragma once
// The developer's level menu over a mission scene: 28 buttons that load the scenes of build indices
// 0 to 27, a button that kills the player (the mission's death flow follows) and a close button.
// While it is open the look pad takes no touches, so that taps on the menu do not turn the camera.
//
// It is no popup of the popup framework: it sits under the popup manager (drawn above the open
// popups) but the back key does not close it and it does not pause the mission. Nothing in the
// game opens it; a developer calls Create.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class MenuInGamePopup : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "Prefabs/Popup/MenuInGamePopup";
    static constexpr int kLevelButtons = 28;

    // The open menu of the current World, or null.
    static engine::Ref<MenuInGamePopup>& instance();

    // Closes an open menu, opens a new one from its template and switches the look pad off. Null
    // (and nothing else changes) when the template is missing.
    static MenuInGamePopup* Create();
    // Switches the look pad back on (also with no menu open) and closes the menu.
    static void DestroyPopup();

    // Button k loads the scene of build index k - 1. The buttons call OnSelectLevel1 to
    // OnSelectLevel28 by name (OnSelectLevelK<k>).
    void OnSelectLevel(int level);
    template <int K>
    void OnSelectLevelK() {
        OnSelectLevel(K);
    }
    // The player's death, as the mission handles it (no revive point, no reload).
    void OnResetClick();
    void OnCloseClick() { DestroyPopup(); }

    // Destroyed some other way (every popup closed at once), the open menu still gives the look
    // pads it switched off back.
    void OnDestroy() override;

private:
    std::vector<engine::Ref<engine::Behaviour>> padsOff_;
};

}  // namespace game
