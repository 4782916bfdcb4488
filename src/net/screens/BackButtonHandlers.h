#pragma once
// The phone's back key (Escape): one chain of handlers asked in a fixed order; the first that
// claims the key handles it. BackButtonProcress ("Prefabs/BackButtonProcress") builds the chain
// before its first frame and feeds it every release of the key:
//   popup (close the front popup) → in battle (the pause menu) → skill trees (back to the hub's
//   main container) → campaign (the hub's top back) → hub main (quit question) → login (quit
//   question).
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class IMenuHubHooks;
class ScreenLogin;

class AbstractBackButtonHandler {
public:
    virtual ~AbstractBackButtonHandler() = default;
    void SetNextHandler(AbstractBackButtonHandler* handler) { nextHandler = handler; }
    // Walks the chain from this handler; the first that claims the key handles it.
    void OnBackButtonClick();

    virtual void HandleBackButtonUp() = 0;
    virtual bool IsCanHanler() = 0;

    AbstractBackButtonHandler* nextHandler = nullptr;
};

class PopupBackButtonHandler : public AbstractBackButtonHandler {
public:
    void HandleBackButtonUp() override;
    bool IsCanHanler() override;
};

class InBattleBackButtonHandler : public AbstractBackButtonHandler {
public:
    void HandleBackButtonUp() override;
    bool IsCanHanler() override;
};

// Base of the handlers that look at the hub screen, through the menu's hooks (which ask the screen
// manager for the hub, loading it when it is missing). Without the menu they claim nothing.
class HubBackButtonHandler : public AbstractBackButtonHandler {
protected:
    static IMenuHubHooks* Hub();
};

class SkillSystemBackButtonHandler : public HubBackButtonHandler {
public:
    void HandleBackButtonUp() override;
    bool IsCanHanler() override;
};

class CampaignContainerBackButtonHandler : public HubBackButtonHandler {
public:
    void HandleBackButtonUp() override;
    bool IsCanHanler() override;
};

class MainScreenBackButtonHandler : public HubBackButtonHandler {
public:
    void HandleBackButtonUp() override;
    bool IsCanHanler() override;
};

class LoginScreenBackButtonHandler : public AbstractBackButtonHandler {
public:
    void HandleBackButtonUp() override;
    bool IsCanHanler() override;

private:
    engine::Ref<ScreenLogin> _screenLogin;
};

class BackButtonProcress : public engine::Behaviour {
public:
    // The head of the chain (null before the first frame).
    AbstractBackButtonHandler* backButtonHandler = nullptr;

    void Start() override;
    void Update() override;

private:
    std::vector<std::unique_ptr<AbstractBackButtonHandler>> handlers_;
};

}  // namespace game
