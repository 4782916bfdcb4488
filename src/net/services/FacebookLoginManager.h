#pragma once
// The social-login wrapper: the login with the "public_profile" read permission, which then runs
// the game-service sign-in and the server login again with the social user id attached, and the
// player's social picture for the main menu.
#include <string>

#include "engine/Component.h"
#include "platform/SocialLogin.h"

namespace game {

class FacebookLoginManager : public engine::Behaviour {
public:
    static constexpr int kPictureSize = 128;
    static constexpr const char* kPicturePath = "/me/picture?type=square&height=128&width=128";

    // The live wrapper (the first one of the run), or null.
    static FacebookLoginManager* Instance();

    // The picture is to be loaded when the main menu's top panel next initialises.
    bool isNeedToLoadFBAvar = false;

    void Awake() override;

    // The settings popup's social-login button.
    void OnStartLoginFacebook();
    // The login's completion: the social id (empty when not logged in) goes to the game service.
    void AuthCallBack(const platform::SocialLoginResult& result);
    // Requests the picture for the hub screen's top panel; clears isNeedToLoadFBAvar.
    void LoadAvatarFb();
    // The initialisation's completion (the initialisation passes none; kept for the scene).
    void InitCallBackFacebook();
    // The social service's screen covering (false) or uncovering (true) the game.
    void OnHideUnity(bool isGameShown);
};

}  // namespace game
