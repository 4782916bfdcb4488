#include "HeadlessPlayer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/LocalizedText.h"
#include "foundation/PopupYes.h"
#include "net/HTTP.h"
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

std::string TextOf(const Ref<ui::UILabel>& label) {
    return label ? label->text() : std::string();
}

ScreenLogin* LoginScreen() {
    MainGUIManager* gui = MainGUIManager::instance();
    if (!gui || gui->CurrentScreen() != GAME_SCREEN::ScreenLogin) return nullptr;
    return dynamic_cast<ScreenLogin*>(gui->GetScreen(GAME_SCREEN::ScreenLogin, false));
}

}  // namespace

std::vector<std::string> HeadlessPlayer::FailedScenes() {
    LoadingGUIManager* loading = LoadingGUIManager::Instance();
    return loading ? loading->FailedLoads() : std::vector<std::string>{};
}

void HeadlessPlayer::Step() {
    if (Finished()) return;

    // The first launch asks for the terms: tick the box, then confirm.
    if (PopupTermsOfService* terms = PopupTermsOfService::instance().get()) {
        if (ui::UIToggle* box = terms->checkbox.get(); box && !box->value()) {
            if (Tap(box->gameObject())) Log::Info("tavik: ticking the terms of service");
        } else if (Transform* yes = terms->transform()->Find("ButtonYes")) {
            if (Tap(yes->gameObject())) Log::Info("tavik: accepting the terms of service");
        }
        return;
    }

    if (HandlePopups()) return;

    MainGUIManager* gui = MainGUIManager::instance();
    Scene* active = SceneManager::GetActiveScene();
    LoadingGUIManager* loading = LoadingGUIManager::Instance();
    if (active && active->name() == "MainSceneVersion2" && gui &&
        gui->CurrentScreen() == GAME_SCREEN::GUIScreenMain && !(loading && loading->isLoading)) {
        Log::Info("tavik: the menu is up");
        reachedMenu_ = true;
        return;
    }

    ScreenLogin* login = LoginScreen();
    if (!login) return;
    // An attempt runs from the press until the screen leaves its logging-in state, which it does
    // only when the attempt failed.
    if (login->IsLogging) {
        attemptRunning_ = true;
        return;
    }
    if (attemptRunning_) {
        attemptRunning_ = false;
        ++failedAttempts_;
        nextPressAt_ = Time::realtimeSinceStartup() + kPressAgainAfter;
        if (failedAttempts_ >= kMaxLoginPresses) {
            stuckReason_ = "every login attempt failed (" + std::to_string(failedAttempts_) + " of " +
                           std::to_string(kMaxLoginPresses) + ")";
            return;
        }
    }
    if (Time::realtimeSinceStartup() < nextPressAt_) return;
    PressLogin();
}

// A message popup: read it aloud and press its button. The update popup of a client the server
// no longer takes ends the road (its button only opens the store page).
bool HeadlessPlayer::HandlePopups() {
    PopupYes* message = PopupYes::instance().get();
    if (!message) return false;
    const std::string title = TextOf(message->titleLabel);
    if (lastPopup_.get() != message) {
        Log::Warn("tavik: popup \"{}\": {} [{}]", title, TextOf(message->messageLabel),
                  TextOf(message->yesLabel));
        lastPopup_ = message;
        lastPopupText_ = title + ": " + TextOf(message->messageLabel);
        HTTP* http = HTTP::Existing();
        const bool loggedIn = http && http->UserInfo().GID != 0;
        for (const char* key : {"NETWORK_ERROR", "NETWORK_TIMEOUT", "NETWORK_FAIL_UNKNOWN"})
            if (loggedIn && title == LocalizedText::Get(key)) networkFailure_ = true;
    }
    if (title == LocalizedText::Get("UpdateGameTitle")) {
        stuckReason_ = "the server asks for a newer client (the update popup)";
        return true;
    }
    if (Transform* yes = message->transform()->Find("ButtonYes")) Tap(yes->gameObject());
    return true;
}

bool HeadlessPlayer::Tap(GameObject* go) {
    // Once the last tap had time to arrive, and only what a tap at the middle would reach (a
    // popup still growing in, or covered, is waited for).
    if (!go || !go->activeInHierarchy()) return false;
    if (Time::frameCount() - lastTap_ < kTapSettleFrames || ui::UICamera::pendingInjectionFrames() > 0)
        return false;
    if (ui::UICamera::Raycast(ui::UICamera::ScreenPointOf(go)) != go) return false;
    if (!ui::UICamera::Tap(go)) return false;
    lastTap_ = Time::frameCount();
    return true;
}

void HeadlessPlayer::PressLogin() {
    ScreenLogin* login = LoginScreen();
    if (!login) return;
    Transform* button = login->transform()->Find("ButtonLogin");
    nextPressAt_ = Time::realtimeSinceStartup() + kPressAgainAfter;  // again if the press went nowhere
    Log::Info("tavik: pressing the login button (attempt {} of {})", failedAttempts_ + 1, kMaxLoginPresses);
    if (button) Tap(button->gameObject());
}

}  // namespace tavik
