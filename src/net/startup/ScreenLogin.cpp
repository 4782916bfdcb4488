/*
 * Starts a login from the login screen and leaves for the menu afterwards. A press raises the
 * IsLogging latch, stores the device identifier in the HTTP client, then hands over to the
 * game-service wrapper or, without one, sends the device login itself. The latch is lowered from
 * outside, by StartupFlow::OnLoginFailed, so a failed attempt can be repeated. The block at the
 * end registers two fields and three handlers by name.
 */
#include "net/startup/ScreenLogin.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "net/HTTP.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/services/TavikGPGS.h"
#include "net/startup/MainGameManager.h"
#include "platform/Device.h"
#include "ui/Localization.h"

namespace game {

using namespace engine;

void ScreenLogin::OnActive() {
    // One-time setup hangs on this flag, while the prompt below is switched on again at every
    // activation.
    if (!isFirstTimeInitialized) {
        firstTimeInit();
        isFirstTimeInitialized = true;
    }
    if (GameObject* prompt = playMessageLb.get()) prompt->SetActive(true);
}

void ScreenLogin::firstTimeInit() {
    Time::SetTimeScale(1);
    // A step of 0.04 s gives 25 fixed updates per second of game time.
    Time::SetFixedDeltaTime(0.04f);
    if (ui::UILabel* label = lb_build_version.get())
        label->SetText(ui::Localization::Format("BuildVersion", MainGameManager::GAMER_VERSION));
}

void ScreenLogin::StartLogin() {
    // Drops further presses while a login is under way; the latch goes up before any request
    // leaves.
    if (IsLogging) return;
    IsLogging = true;
    HTTP* http = HTTP::Instance();
    if (!http) return;
    // Must be set before the branch below, because the device login copies its identifier from
    // here.
    http->DeviceID = platform::DeviceInfo::Current().deviceUniqueIdentifier();
    Log::Info("login: signing in to the game service");
    if (TavikGPGS* gpgs = TavikGPGS::Instance()) {
        gpgs->Login();
        return;
    }
    // No game-service wrapper in the scene: the device login straight away.
    Log::Warn("login: no game-service wrapper; logging in by device identifier");
    HTTPLoginRequest request;
    request.LoginType = LoginType::DEVICE_ID;
    request.DeviceID = http->DeviceID;
    http->Login(std::move(request));
}

void ScreenLogin::LoadingToMainScreen() { LoadMenuScene(); }

void ScreenLogin::LoadMenuScene() {
    if (LoadingGUIManager* loading = LoadingGUIManager::Instance()) loading->LoadScene(HTTP::kSceneMain);
    else Log::Error("login: no loading-screen manager to load {}", HTTP::kSceneMain);
}

void ScreenLogin::Quit() {
    Log::Info("QUIT");
    Application::Quit();
}

}  // namespace game

using game::ScreenLogin;
using game::ScreenBase;
TAVIK_REGISTER(ScreenLogin, ScreenBase) {
    c.Field("playMessageLb", &ScreenLogin::playMessageLb);
    c.Field("lb_build_version", &ScreenLogin::lb_build_version);
    c.Method("StartLogin", &ScreenLogin::StartLogin);
    c.Method("EndLogin", &ScreenLogin::EndLogin);
    c.Method("Quit", &ScreenLogin::Quit);
}
