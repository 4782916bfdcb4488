/*
 * Connects the platform's social login to the game's own login. Awake starts the social service or
 * reactivates it; a login request then ends in AuthCallBack, which passes the user id to
 * TavikGPGS, and that wrapper sends the server login. The picture takes a separate path, from the
 * service straight to the menu hooks. Answers come later, so each callback checks again that its
 * target still exists.
 */
#include "net/services/FacebookLoginManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "foundation/KeptAlive.h"
#include "foundation/GameEnums.h"
#include "net/services/TavikGPGS.h"
#include "net/startup/StartupHooks.h"
#include "platform/Services.h"

using namespace engine;

namespace game {

namespace {
platform::SocialLogin* Service() {
    if (!World::HasCurrent()) return nullptr;
    return platform::Services::Current().socialLogin.get();
}
}  // namespace

FacebookLoginManager* FacebookLoginManager::Instance() {
    if (!World::HasCurrent()) return nullptr;
    return World::Current().Singleton<FacebookLoginManager>().get();
}

void FacebookLoginManager::Awake() {
    if (!KeepAlive(this)) return;  // a later copy of a reloaded scene, on its way out
    platform::SocialLogin* s = Service();
    if (!s) return;
    // A service that is already initialised is only activated; Init is not run on it a second
    // time.
    if (s->IsInitialized())
        s->ActivateApp();
    else
        s->Init(nullptr);
}

void FacebookLoginManager::InitCallBackFacebook() {
    platform::SocialLogin* s = Service();
    if (s && s->IsInitialized())
        s->ActivateApp();
    else
        Log::Warn("Failed to Initialize the facebook SDK");
}

// Covering the game sets the time scale to 0, and uncovering sets it to 1, whatever the scale was
// before.
void FacebookLoginManager::OnHideUnity(bool isGameShown) {
    Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void FacebookLoginManager::OnStartLoginFacebook() {
    platform::SocialLogin* s = Service();
    if (!s) return;
    // The answer may come after this object is destroyed; the Ref then yields null and the answer
    // is dropped.
    Ref<FacebookLoginManager> self(this);
    s->LogInWithReadPermissions({"public_profile"}, [self](const platform::SocialLoginResult& result) {
        if (FacebookLoginManager* me = self.get()) me->AuthCallBack(result);
    });
}

// The service's own state decides, not `result`, whose status is used only in the warning. A
// cancelled login still goes on, with an empty id.
void FacebookLoginManager::AuthCallBack(const platform::SocialLoginResult& result) {
    std::string id;
    platform::SocialLogin* s = Service();
    if (s && s->IsLoggedIn()) {
        id = s->userId();
    } else {
        Log::Info("User cancelled login");
    }
    if (TavikGPGS* gpgs = TavikGPGS::Instance())
        gpgs->LoginWithFbGoogleApple(id);
    else
        Log::Warn("FacebookLoginManager: no game-service wrapper for the login (status {})",
                  static_cast<int>(result.status));
}

void FacebookLoginManager::LoadAvatarFb() {
    IMenuHubHooks* hub = StartupHooks::Current().menu.get();
    if (!hub || !hub->HasHub()) return;
    platform::SocialLogin* s = Service();
    if (!s) return;
    // The picture may arrive after the scene changed: the hub is asked for again then.
    s->RequestProfilePicture(kPictureSize, kPictureSize, [](const platform::SocialPicture& picture) {
        if (!World::HasCurrent()) return;
        if (IMenuHubHooks* menu = StartupHooks::Current().menu.get()) menu->ShowSocialAvatar(picture);
    });
    // Cleared once the request is made, not when the picture arrives; the early returns above
    // leave it set for a later try.
    isNeedToLoadFBAvar = false;
}

}  // namespace game

using engine::Behaviour;
using game::FacebookLoginManager;
TAVIK_REGISTER(FacebookLoginManager, Behaviour) {
    c.Field("isNeedToLoadFBAvar", &FacebookLoginManager::isNeedToLoadFBAvar);
    c.Method("OnStartLoginFacebook", &FacebookLoginManager::OnStartLoginFacebook);
    c.Method("LoadAvatarFb", &FacebookLoginManager::LoadAvatarFb);
    c.Method("InitCallBackFacebook", &FacebookLoginManager::InitCallBackFacebook);
}
