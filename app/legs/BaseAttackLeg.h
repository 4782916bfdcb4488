#pragma once
// The base attack's menu leg, by touches: the hub's base button opens the base editor (its base
// given a soldier when it holds none), whose attack button saves the base and sends the opponent
// search; or, with `byModeChoice` in a build with the developer tools, the main screen's key A
// opens the base-mode choice, whose attack button sends it. The match popup shows the defender the
// server found (its fees, waves and possible gold go into the road's log), and the popup's attack
// button sends the start with the defender's map. The reply's base scene is the mission.
#include <functional>
#include <string>

#include "BaseEditorEntry.h"

namespace engine {
class GameObject;
}
namespace game {
class PopupBSNMatchInfo;
}

namespace tavik {

class RoadLog;

// The match popup as the player sees it, into the road's log ("base-match"): the defender and the
// map shown, the gold at stake it was given and the possible gold it shows, its form (revenge or
// not) and fees, and the player's own gold and rank points.
void LogMatchPopup(RoadLog& log, game::PopupBSNMatchInfo& match);

class BaseAttackLeg {
public:
    // Taps `go` once it can take a tap; true when it was tapped this frame.
    using Tap = std::function<bool(engine::GameObject* go, const std::string& what)>;

    BaseAttackLeg(bool byModeChoice, RoadLog& log)
        : byModeChoice_(byModeChoice), log_(log), editor_(BaseEditorEntry::Button::Attack, log) {}

    // Once a frame while the menu is up; false when the leg cannot go on (StuckReason says why).
    bool Step(const Tap& tap);
    bool Started() const { return started_; }
    const std::string& StuckReason() const { return stuck_; }

private:
    bool Searched();
    bool Stuck(std::string why);

    bool byModeChoice_;
    RoadLog& log_;
    BaseEditorEntry editor_;
    bool started_ = false;
    bool keyDown_ = false;
    bool matchLogged_ = false;
    int searches_ = 0;
    std::string stuck_;
};

}  // namespace tavik
