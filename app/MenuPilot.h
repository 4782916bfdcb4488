#pragma once
// The player at the menu: starts a story mission as a player does, by touches (the campaign button
// of the main container, the chapter's tab, the mission's icon, then the start popup's go button),
// each tap only once its widget has come in, stopped moving and nothing covers it; what the menu
// opens by itself on arrival (the daily reward, the level-up) it closes first, before any leg (the
// side modes', the base attack's and the base editor's too). The side modes
// start through their own menu legs (app/legs); a mode without one starts through the server
// client, with the request its menu would send.
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/GameEnums.h"
#include "legs/BaseAttackLeg.h"

namespace engine {
class GameObject;
}

namespace tavik {

class RoadLog;
class SideModeLeg;

struct MissionChoice {
    game::MISSION_TYPE type = game::MISSION_TYPE::STORY;
    int chapter = -1;  // -1: the campaign's current chapter
    int mission = -1;  // -1: its first mission not cleared yet
};

class MenuPilot {
public:
    MenuPilot(MissionChoice choice, RoadLog& log);
    ~MenuPilot();

    // Once per frame while the menu is up, until Started(); false when the menu cannot start it
    // (StuckReason says why).
    bool Step();
    // Once per frame while the menu is up, before any leg (Step calls it first; a leg the road runs
    // itself calls it too): true while the hub is still to open what it opens by itself on arrival
    // (its daily check is pending) or while such a popup (the daily reward, the level-up) is up,
    // which the pilot closes by its button as a player does; StuckReason says when it cannot.
    bool ClearingArrival();
    bool Started() const { return started_; }
    const std::string& StuckReason() const { return stuck_; }

private:
    bool StepStory();
    // True while a popup the menu opened by itself (the daily reward, the level-up) is up; the
    // pilot taps its close button once it can take the tap.
    bool DismissWelcomePopups();
    // The hub's daily check has yet to run (it opens the daily reward when it does).
    static bool DailyCheckPending();
    bool StartThroughServer();
    bool StepSideMode();
    // Taps `go` once it can take a tap; true when tapped this frame.
    bool TapWhenReady(engine::GameObject* go, const std::string& what);
    bool Stuck(std::string why);

    MissionChoice choice_;
    RoadLog& log_;
    std::unique_ptr<SideModeLeg> leg_;
    BaseAttackLeg baseAttack_{log_};
    bool started_ = false;
    std::string stuck_;
    // The widget being watched before a tap, where it was last frame and for how many frames it stood.
    engine::Ref<engine::GameObject> watched_;
    engine::Vector2 lastPoint_{-1, -1};
    int stillFrames_ = 0;
    int framesSinceTap_ = 1000;
    int framesWaiting_ = 0;
};

}  // namespace tavik
