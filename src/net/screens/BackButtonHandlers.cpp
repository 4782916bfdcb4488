/*
 * Turns a release of Escape into at most one action. Update hands the key to the head of a linked
 * chain, and OnBackButtonClick walks it, asking IsCanHanler until one handler accepts. The answers
 * come from live state (popup children, the active scene, the hub's container, a login screen) and
 * several can be true together, such as a popup over the hub, so the order set in Start decides
 * who wins.
 */
#include "net/screens/BackButtonHandlers.h"

#include <functional>
#include <utility>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "foundation/PopupManager.h"
#include "foundation/PopupYesNo.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/screens/MainGUIManager.h"
#include "net/startup/ScreenLogin.h"
#include "net/startup/StartupHooks.h"
#include "ui/Localization.h"

namespace game {

using namespace engine;

namespace {

// Only the quit callback is supplied; the other one is null, so answering NO runs nothing from
// this code.
void AskQuit(std::function<void()> quit) {
    PopupYesNo::Create(ui::Localization::Get("QuitGameTitle"), ui::Localization::Get("QuitGameMessage"),
                       ui::Localization::Get("YES"), ui::Localization::Get("NO"), std::move(quit), nullptr);
}

bool HubIn(IMenuHubHooks* hub, IMenuHubHooks::Container type) { return hub && hub->HubShows(type); }

}  // namespace

void AbstractBackButtonHandler::OnBackButtonClick() {
    for (AbstractBackButtonHandler* h = this; h; h = h->nextHandler) {
        if (h->IsCanHanler()) {
            h->HandleBackButtonUp();
            // Stops here, or one press could close a popup and then also raise the hub's quit
            // question.
            return;
        }
    }
}

// ---- front popup

bool PopupBackButtonHandler::IsCanHanler() {
    PopupManager* pm = PopupManager::instance();
    const int children = pm ? pm->transform()->childCount() : 0;
    IMissionSceneHooks* mission = StartupHooks::Current().mission.get();
    const bool tutorial = mission && mission->TutorialPopupExists();
    if (!tutorial) return children >= 1;
    // A showing tutorial claims the key whatever the child count, even with no popup manager; that
    // is why HandleBackButtonUp checks the manager again.
    if (mission->TutorialPopupShowing()) return true;
    // With the tutorial hidden, one more popup gives 2 children and claims the key; the hidden one
    // alone gives 1 and lets the key pass on.
    return children > 1;  // the hidden tutorial popup is one of them
}

void PopupBackButtonHandler::HandleBackButtonUp() {
    if (PopupManager* pm = PopupManager::instance())
        pm->RemoveFrontPopup();
    else
        Log::Info("back key: no popup manager in this scene");
}

// ---- mission scene

bool InBattleBackButtonHandler::IsCanHanler() {
    return LoadingGUIManager::isInBattle();
}

void InBattleBackButtonHandler::HandleBackButtonUp() {
    if (IMissionSceneHooks* mission = StartupHooks::Current().mission.get())
        mission->ShowMenuIngamePopup();
    else
        Log::Info("back key: no mission HUD to open the pause menu");
}

// ---- hub

IMenuHubHooks* HubBackButtonHandler::Hub() { return StartupHooks::Current().menu.get(); }

bool SkillSystemBackButtonHandler::IsCanHanler() {
    return HubIn(Hub(), IMenuHubHooks::Container::UNLOCK_SYSTEM);
}
void SkillSystemBackButtonHandler::HandleBackButtonUp() {
    if (IMenuHubHooks* hub = Hub()) hub->HubDisplayMain();
}

bool CampaignContainerBackButtonHandler::IsCanHanler() {
    return HubIn(Hub(), IMenuHubHooks::Container::CAMPAIGN);
}
void CampaignContainerBackButtonHandler::HandleBackButtonUp() {
    if (IMenuHubHooks* hub = Hub()) hub->HubTopBack();
}

bool MainScreenBackButtonHandler::IsCanHanler() {
    return HubIn(Hub(), IMenuHubHooks::Container::MAIN);
}
void MainScreenBackButtonHandler::HandleBackButtonUp() {
    // The hub is asked again when the answer comes: the question may outlive the scene.
    AskQuit([] {
        if (!World::HasCurrent()) return;
        if (IMenuHubHooks* hub = Hub()) hub->HubQuit();
    });
}

// ---- login screen

bool LoginScreenBackButtonHandler::IsCanHanler() {
    // Searched again on each query until a login screen is found, then kept in the reference.
    if (!_screenLogin) _screenLogin = FindObjectOfType<ScreenLogin>();
    return static_cast<bool>(_screenLogin);
}

void LoginScreenBackButtonHandler::HandleBackButtonUp() {
    // The callback captures this copy and not the handler, which BackButtonProcress destroys when
    // it clears handlers_.
    Ref<ScreenLogin> login = _screenLogin;
    AskQuit([login] {
        if (login) login->Quit();
    });
}

// ---- the chain

void BackButtonProcress::Start() {
    // handlers_ owns the handlers; nextHandler and backButtonHandler are plain pointers into it,
    // so both must be set anew after a rebuild.
    handlers_.clear();
    handlers_.push_back(std::make_unique<PopupBackButtonHandler>());
    handlers_.push_back(std::make_unique<InBattleBackButtonHandler>());
    handlers_.push_back(std::make_unique<SkillSystemBackButtonHandler>());
    handlers_.push_back(std::make_unique<CampaignContainerBackButtonHandler>());
    handlers_.push_back(std::make_unique<MainScreenBackButtonHandler>());
    handlers_.push_back(std::make_unique<LoginScreenBackButtonHandler>());
    // Six handlers give five links, 0 to 1 up to 4 to 5. The last nextHandler stays null, which
    // ends the walk.
    for (size_t i = 0; i + 1 < handlers_.size(); ++i) handlers_[i]->SetNextHandler(handlers_[i + 1].get());
    backButtonHandler = handlers_.front().get();
}

void BackButtonProcress::Update() {
    if (backButtonHandler && Input::GetKeyUp(KeyCode::Escape)) backButtonHandler->OnBackButtonClick();
}

}  // namespace game

using engine::Behaviour;
using game::BackButtonProcress;
TAVIK_REGISTER(BackButtonProcress, Behaviour) {}
