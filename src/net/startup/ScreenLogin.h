#pragma once
// The login screen ("GUI/Screens/ScreenLogin"): the client version, the login button (which
// signs in to the game service and then logs in to the game server) and quit.
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "net/screens/ScreenBase.h"
#include "ui/UILabel.h"

namespace game {

class ScreenLogin : public ScreenBase {
public:
    engine::Ref<engine::GameObject> playMessageLb;
    engine::Ref<ui::UILabel> lb_build_version;
    bool IsLogging = false;

    void StartLogin();
    void EndLogin() { LoadingToMainScreen(); }
    void LoadingToMainScreen();
    void Quit();
    // Loads the menu scene behind the loading screen (also without a login screen at hand).
    static void LoadMenuScene();
    void OnActive() override;
    void firstTimeInit() override;
};

}  // namespace game
