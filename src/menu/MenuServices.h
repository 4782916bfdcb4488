#pragma once
// What the menus reach in the subsystems that are not part of this library: the tutorial overlay
// of the in-mission interface, the popups of the side modes and the economy, and the base editor
// and base-mode popups. Each is a narrow interface that its subsystem fills with a run-long adapter
// (the side modes and the base mode sit above the menu; the tutorial overlay is reached the same
// way). One set per World; a part that is not set answers as a game without it would (no tutorial
// running, no popup) and its actions are skipped with a log line.
#include <memory>
#include <string>

#include "engine/World.h"
#include "foundation/GameEnums.h"

namespace engine {
class GameObject;
}

namespace game {

class CenterGadgetPanel;

// The tutorial overlay ("TutorialPopup"): one tutorial at a time, shown step by step.
class ITutorialOverlay {
public:
    virtual ~ITutorialOverlay() = default;
    virtual bool Exists() const = 0;
    virtual bool IsShowing() const = 0;
    virtual std::string CurrentTut() const = 0;
    virtual int CurrentIndex() const = 0;          // the step shown
    virtual float TimeShowCurrentTut() const = 0;  // seconds the step has been shown
    virtual void ShowNextTutorial() = 0;
    virtual void ShowTutorialAtIndex(int index) = 0;
    virtual void Hide() = 0;
    virtual void Release() = 0;
    // Creates the overlay for a named tutorial; false when it could not be made.
    virtual bool Create(const std::string& name) = 0;
};

// The popups of the side modes and the economy that the menus open, and the ones the server
// client's economy replies close. Every operation does nothing unless the side modes override it.
class IModePopups {
public:
    virtual ~IModePopups() = default;
    virtual void OpenDailyReward() {}
    virtual void OpenChallengeInfo() {}
    virtual void OpenUpCycle() {}
    virtual void OpenPVPShowReward() {}
    virtual void OpenCycleInfo() {}
    virtual void OpenFarmInfo(int /*chapter*/) {}
    virtual void OpenWeeklyEventInfo() {}
    virtual void OpenPVPInfo() {}
    virtual void OpenDailyEvent() {}
    virtual void OpenEndlessInfo() {}
    virtual void OpenEnergy() {}
    virtual void OpenPurchase() {}      // the gem shop
    virtual void OpenGoldPurchase() {}  // the gold shop
    // Buys the missing battle points of a node with gems, then unlocks it.
    virtual void OpenBuyBPToUnlock(int /*missing*/, UnlockTreeEnum /*tree*/, int /*node*/) {}
    virtual void OpenLevelUp(int /*levels*/) {}
};

// The base editor container of the hub and the base-mode popups the menus open.
class IBaseEditor {
public:
    virtual ~IBaseEditor() = default;
    // Sets up the base editor in the hub's base container object (once per hub).
    virtual void Create(CenterGadgetPanel& panel, engine::GameObject& container) = 0;
    virtual void Display() = 0;
    // Saves the layout; the number of units placed in it.
    virtual int SaveMap() = 0;
    virtual void OpenModeSelection() = 0;
    virtual void OpenTreasureChest() = 0;
    virtual void OpenGunPicking() = 0;
};

class MenuServices : public engine::EngineSystem {
public:
    explicit MenuServices(engine::World&) {}
    static MenuServices& Current();

    std::shared_ptr<ITutorialOverlay> tutorial;
    std::shared_ptr<IModePopups> modes;
    std::shared_ptr<IBaseEditor> base;

    // The side-mode popups, or one that does nothing (with a log line naming what was asked).
    static IModePopups& Modes(const char* what);
    static ITutorialOverlay* Tutorial() { return Current().tutorial.get(); }
    static IBaseEditor* Base() { return Current().base.get(); }
};

// The questions the menus ask of the running tutorial, false / nothing without an overlay.
namespace Tutorial {
bool Exists();
bool Showing();
// The overlay exists and runs that tutorial.
bool Is(const std::string& name);
// ... and is showing it, for more than `seconds` (when given) at step `index` (when not -1).
bool IsShowing(const std::string& name, float seconds = -1, int index = -1);
void Next();
void AtIndex(int index);
// Records the tutorial as seen (the device preference `flag`, 1), creates it and shows step 0.
// Without an overlay nothing happens (the tutorial is not recorded as seen).
void Start(const std::string& name, const std::string& flag);
}  // namespace Tutorial

}  // namespace game
