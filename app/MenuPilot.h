#pragma once
// The player at the menu: starts a story mission as a player does, by touches (the campaign button
// of the main container, the chapter's tab, the mission's icon, then the start popup's go button),
// each tap only once its widget has come in, stopped moving and nothing covers it. The side modes
// start through their own menu legs (app/legs); a mode without one starts through the server
// client, with the request its menu would send.
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/GameEnums.h"
#include "legs/BaseAttackLeg.h"
#include "legs/RevengeLeg.h"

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
    // How the menu is left: the mode's own way, or the revenge list (watching a replay of an attack
    // on the player's base, which plays no mission, or attacking back).
    enum class Entry { Mode, RevengeWatch, RevengeAttack };
    Entry entry = Entry::Mode;
};

class MenuPilot {
public:
    MenuPilot(MissionChoice choice, RoadLog& log);
    ~MenuPilot();

    // Once per frame while the menu is up, until Started(); false when the menu cannot start it
    // (StuckReason says why).
    bool Step();
    bool Started() const { return started_; }
    const std::string& StuckReason() const { return stuck_; }

private:
    bool StepStory();
    bool StartThroughServer();
    bool StepSideMode();
    // Taps `go` once it can take a tap; true when tapped this frame.
    bool TapWhenReady(engine::GameObject* go, const std::string& what);
    bool Stuck(std::string why);

    MissionChoice choice_;
    RoadLog& log_;
    std::unique_ptr<SideModeLeg> leg_;
    BaseAttackLeg baseAttack_{log_};
    std::unique_ptr<RevengeLeg> revenge_;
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
