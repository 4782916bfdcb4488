#pragma once
// The screen manager of a menu-side scene ("LoginScene", "MainSceneVersion2"): shows one full
// screen at a time, each loaded on demand from the template "GUI/Screens/<GAME_SCREEN name>" and
// kept (inactive when not shown) in SCREENS; remembers the previous screen; classifies the main
// camera's aspect ratio for the menus' layouts.
//
// What a scene holds for it:
//   UI Root (UIRoot, with the UI camera tagged "MainCamera" or a main camera elsewhere)
//     ScreenContainer          an empty object; MainGUIManager.ScreenContainer points here.
//                              Screens are placed under it; any ScreenBase object already under it
//                              is removed when the manager wakes (screens always come from their
//                              templates).
//     PopupManager             (optional: the popup layer) MainGUIManager.PopupContainer
//   MainGUIManager             StartGameScreen: 2 (ScreenLogin) in "LoginScene",
//                              5 (GUIScreenMain) in "MainSceneVersion2".
// The first screen is loaded once the start-up manager (MainGameManager) exists, and shown one
// frame later.
#include <map>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "foundation/GameEnums.h"
#include "net/screens/ScreenBase.h"

namespace game {

class MainGUIManager : public engine::Behaviour {
public:
    enum class SCREEN_RATIO { SCREEN_3_2 = 0, SCREEN_16_9 = 1, SCREEN_4_3 = 2 };
    static constexpr const char* kScreenFolder = "GUI/Screens/";

    // The manager of the current scene (null when the scene has none).
    static MainGUIManager* instance();

    engine::Ref<engine::Transform> ScreenContainer;
    engine::Ref<engine::GameObject> PopupContainer;  // set in the scene; not used here
    GAME_SCREEN StartGameScreen = GAME_SCREEN::None;
    bool IsReady = false;
    std::map<GAME_SCREEN, engine::Ref<ScreenBase>> SCREENS;

    // The loaded screen; when it is not loaded, null unless isForceLoad (then it is loaded).
    ScreenBase* GetScreen(GAME_SCREEN screen, bool isForceLoad);
    // Loads a screen from its template under ScreenContainer, inactive; null without a template
    // or without a ScreenBase on it.
    ScreenBase* LoadScreen(GAME_SCREEN screen);
    // Makes a screen current (loading it when needed); the current screen itself: nothing.
    void SetScreen(GAME_SCREEN screen);

    // The same on the current scene's manager; nothing (null) without one.
    static void setScreen(GAME_SCREEN screen);
    static ScreenBase* getScreen(GAME_SCREEN screen);
    static void GoBackLastScreen();

    GAME_SCREEN CurrentScreen() const { return currentScreen_; }
    GAME_SCREEN LastScreen() const { return lastScreen_; }
    SCREEN_RATIO ScreenRatio() const { return screenRatio_; }
    // The aspect class of width / height.
    static SCREEN_RATIO RatioOf(float aspect);

    engine::Routine InitScreens();

    void Awake() override;
    void Update() override;

private:
    GAME_SCREEN currentScreen_ = GAME_SCREEN::None;
    GAME_SCREEN lastScreen_ = GAME_SCREEN::None;
    SCREEN_RATIO screenRatio_ = SCREEN_RATIO::SCREEN_16_9;
    bool duplicate_ = false;
};

}  // namespace game
