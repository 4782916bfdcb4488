#pragma once
// The menu legs of the side modes: how a player starts each mode from the hub by touches. A leg
// brings the hub back to its main container (the top bar's back button) when it stands on another,
// taps the mode's button once it has come in, then the popup's buttons up to the start request.
// One leg per mode, each in its own file (FarmLeg.cpp, ChallengeLeg.cpp, ...).
#include <functional>
#include <memory>
#include <string>

#include "foundation/GameEnums.h"

namespace engine {
class GameObject;
class Component;
}  // namespace engine

namespace game {
class GUIContainerMain;
class GUIEventButton;
}  // namespace game

namespace tavik {

class RoadLog;
struct MissionChoice;

class SideModeLeg {
public:
    // Taps `go` once it can take a tap; true when tapped this frame (the menu pilot's own tap).
    using Tap = std::function<bool(engine::GameObject* go, const std::string& what)>;

    virtual ~SideModeLeg() = default;
    // Once a frame while the menu is up; true once the start request went out.
    bool Step(const Tap& tap, RoadLog& log);
    // Why the leg cannot go on (empty while it can).
    const std::string& StuckReason() const { return stuck_; }

protected:
    // The mode's button of the hub's main container.
    virtual game::GUIEventButton* Button() const = 0;
    virtual const char* ButtonName() const = 0;
    // With the mode's popups up: taps towards the start; true once the start request went out.
    // False while no popup of the mode is open (the button is tapped then).
    virtual bool StepPopups(const Tap& tap, bool& started) = 0;
    // The hub's main container (also while it is hidden); null before the hub is up.
    static game::GUIContainerMain* Main();
    // Taps the child `path` of an open popup; true when tapped.
    static bool TapIn(const Tap& tap, engine::Component* popup, const char* path, const std::string& what);
    void Stick(std::string why) { stuck_ = std::move(why); }

private:
    std::string stuck_;
};

// The leg of a side mode (FARM, CHALLENGE, WEEKLY_EVENT, ENDLESS, PVP, BOSS); null for the others.
std::unique_ptr<SideModeLeg> MakeSideModeLeg(const MissionChoice& choice);

// Each mode's leg, in its own file.
std::unique_ptr<SideModeLeg> MakeFarmLeg(const MissionChoice& choice);
std::unique_ptr<SideModeLeg> MakeChallengeLeg();
std::unique_ptr<SideModeLeg> MakeWeeklyLeg();
std::unique_ptr<SideModeLeg> MakeEndlessLeg();
std::unique_ptr<SideModeLeg> MakePvpLeg();
std::unique_ptr<SideModeLeg> MakeBossLeg();
// How the boss mode's fight in the scene went. The transformer cannot be killed: the fight is
// scored by the damage dealt to it and ends by the player's deaths (the free revives spent) unless
// the total reaches its last phase's threshold first. The road counts a fight played when its
// total passed the first phase's threshold (the boss was fought, not stood before); with the
// mission's own rifle the last threshold lies beyond the damage its rounds can deal.
struct BossFightOutcome {
    bool found = false;          // a transformer is in the scene
    bool lastThreshold = false;  // the fight ended at the last threshold
    float firstThreshold = 0;    // the first phase's threshold
    int phase = 0;               // the phase in force (0-based) and the phase count
    int phases = 0;
};
BossFightOutcome BossFightResult();

}  // namespace tavik
