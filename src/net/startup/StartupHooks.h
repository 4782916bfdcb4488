#pragma once
// What the start-up's screens, popups and back-key chain reach in the subsystems above the server
// client (the mission manager, the in-mission HUD and its tutorial overlay, the menu's welcome
// popups), as narrow interfaces those subsystems implement. One set per World; a hook that is not
// set answers as a scene without that part would (no mission manager, no tutorial popup) and its
// actions are skipped with a log line.
#include <memory>
#include <vector>

#include "engine/World.h"
#include "platform/SocialLogin.h"

namespace game {

// The mission scene's manager, HUD root and tutorial overlay.
class IMissionSceneHooks {
public:
    virtual ~IMissionSceneHooks() = default;
    // The scene has a mission manager ("GameManager").
    virtual bool HasMissionManager() const = 0;
    virtual bool IsPause() const = 0;
    // Time scale 0 when paused, 1 otherwise; records the flag.
    virtual void SetPause(bool pause) = 0;
    // The HUD root opens the in-mission pause menu.
    virtual void ShowMenuIngamePopup() = 0;
    // The tutorial overlay exists in the scene / is showing its content.
    virtual bool TutorialPopupExists() const = 0;
    virtual bool TutorialPopupShowing() const = 0;
};

// The menu's welcome popups after the menu scene loaded; creating each clears its mark on the
// loading manager.
class IMenuWelcomeHooks {
public:
    virtual ~IMenuWelcomeHooks() = default;
    virtual void OpenChapterUnlocked() = 0;
    virtual void OpenLevelUp(int levels) = 0;
};

// The menu scene's hub screen, as the back-key chain, the social login and the user-data merge
// reach it. Each call finds the hub afresh through the screen manager (which loads it when it is
// missing, as the back-key chain always did), so no unloaded scene is ever called.
class IMenuHubHooks {
public:
    enum class Container { MAIN, CAMPAIGN, UNLOCK_SYSTEM, BASE };
    virtual ~IMenuHubHooks() = default;
    // The hub's centre panel shows that container now (false without a hub).
    virtual bool HubShows(Container container) = 0;
    // The centre panel shows its main container (the back key from the skill trees).
    virtual void HubDisplayMain() = 0;
    // The hub's back action (the back key from the campaign).
    virtual void HubTopBack() = 0;
    virtual void HubQuit() = 0;
    // The scene has a hub screen.
    virtual bool HasHub() = 0;
    // The completion of the social picture request: the hub's top bar shows the picture.
    virtual void ShowSocialAvatar(const platform::SocialPicture& picture) = 0;
    // The hub's top bar refreshes from the user data (nothing outside the menu scene).
    virtual void RefreshTopPanel() = 0;
};

class StartupHooks : public engine::EngineSystem {
public:
    explicit StartupHooks(engine::World&) {}
    static StartupHooks& Current();

    std::shared_ptr<IMissionSceneHooks> mission;
    std::shared_ptr<IMenuWelcomeHooks> welcome;
    std::shared_ptr<IMenuHubHooks> menu;

    // The subsystems above the start-up install their run-long adapters through these: a library
    // adds its installer when it is loaded (a static initialiser), and the start-up manager runs
    // every installer once for its World. Without the library nothing is installed.
    using Installer = void (*)(engine::World& world);
    static bool AddInstaller(Installer installer);
    static void RunInstallers(engine::World& world);

    // Shorthands over `mission` (false / nothing without it).
    bool HasMissionManager() const { return mission && mission->HasMissionManager(); }
};

}  // namespace game
