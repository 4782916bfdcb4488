#pragma once
// What the start-up's screens, popups and back-key chain reach in the subsystems above the server
// client (the mission manager, the in-mission HUD and its tutorial overlay, the menu's welcome
// popups), as narrow interfaces those subsystems implement. One set per World; a hook that is not
// set answers as a scene without that part would (no mission manager, no tutorial popup) and its
// actions are skipped with a log line.
#include <memory>

#include "engine/World.h"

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

class StartupHooks : public engine::EngineSystem {
public:
    explicit StartupHooks(engine::World&) {}
    static StartupHooks& Current();

    std::shared_ptr<IMissionSceneHooks> mission;
    std::shared_ptr<IMenuWelcomeHooks> welcome;

    // Shorthands over `mission` (false / nothing without it).
    bool HasMissionManager() const { return mission && mission->HasMissionManager(); }
};

// The libraries above the server client (the mission, later the menus and the side modes) fill
// its hooks and these with one run-long adapter each, which finds the scene's own objects at each
// call. Such a library registers its installer once, from a static initialiser; the start-up runs
// every registered installer when it installs its own hooks, once per World. An installer reaches
// the client and this World's hooks itself (HTTP::Instance(), StartupHooks::Current()).
using HookInstaller = void (*)();
void RegisterHookInstaller(HookInstaller installer);
// Runs each registered installer once, in the order they registered.
void RunHookInstallers();

}  // namespace game
