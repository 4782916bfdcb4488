#pragma once
// Base of the full screens of the menu side (the login screen, the menu hub, the in-game
// placeholder). The screen manager (MainGUIManager) loads each from "GUI/Screens/<GAME_SCREEN name>"
// and calls OnActive when it becomes the current screen and OnDeactive when another replaces it.
#include "engine/Component.h"
#include "engine/Object.h"
#include "foundation/GameEnums.h"

namespace game {

class ScreenBase : public engine::Behaviour {
public:
    bool isFirstTimeInitialized = false;
    GAME_SCREEN screenId = GAME_SCREEN::None;  // set in the template

    // Each time the screen becomes current; the base runs firstTimeInit() the first time.
    virtual void OnActive();
    virtual void OnDeactive() {}
    // One-time set-up.
    virtual void firstTimeInit() {}
};

}  // namespace game
