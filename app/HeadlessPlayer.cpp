#include "HeadlessPlayer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/PopupYes.h"
#include "net/popups/PopupTermsOfService.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/screens/MainGUIManager.h"
#include "net/startup/ScreenLogin.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"
#include "ui/UIToggle.h"

namespace tavik {

using namespace engine;
using namespace game;

namespace {
constexpr int kMaxLoginPresses = 3;
constexpr float kPressAgainAfter = 3;  // seconds of real time after a failed attempt
}  // namespace

void HeadlessPlayer::Step() {
    if (reachedMenu_) return;

    // The first launch asks for the terms: tick the box, then confirm.
    if (PopupTermsOfService* terms = PopupTermsOfService::instance().get()) {
        if (ui::UIToggle* box = terms->checkbox.get(); box && !box->value()) {
            Log::Info("tavik: accepting the terms of service");
            box->Set(true);
        }
        terms->OnYesClick();
        return;
    }

    // A message popup (an error on the way): print it once and close it.
    if (PopupYes* message = PopupYes::instance().get()) {
        std::string text = message->messageLabel ? message->messageLabel->text() : std::string();
        if (text != lastPopupMessage_) Log::Warn("tavik: the game says: {}", text);
        lastPopupMessage_ = text;
        message->OnYesClick();
        return;
    }

    MainGUIManager* gui = MainGUIManager::instance();
    Scene* active = SceneManager::GetActiveScene();
    LoadingGUIManager* loading = LoadingGUIManager::Instance();
    if (active && active->name() == "MainSceneVersion2" && gui && gui->CurrentScreen() == GAME_SCREEN::GUIScreenMain &&
        !(loading && loading->isLoading)) {
        Log::Info("tavik: the menu is up");
        reachedMenu_ = true;
        return;
    }

    if (!gui || gui->CurrentScreen() != GAME_SCREEN::ScreenLogin) return;
    auto* login = dynamic_cast<ScreenLogin*>(gui->GetScreen(GAME_SCREEN::ScreenLogin, false));
    if (!login || login->IsLogging || loginPresses_ >= kMaxLoginPresses) return;
    if (Time::realtimeSinceStartup() < nextPressAt_) return;
    Transform* button = login->transform()->Find("ButtonLogin");
    ++loginPresses_;
    nextPressAt_ = Time::realtimeSinceStartup() + kPressAgainAfter;
    Log::Info("tavik: pressing the login button");
    if (!button || !ui::UICamera::Tap(button->gameObject())) login->StartLogin();
}

}  // namespace tavik
