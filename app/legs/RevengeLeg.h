#pragma once
// The revenge leg, on the device of a player whose base was attacked, by touches: the hub's base
// button opens the base editor, whose revenge button opens the revenge list (or, with
// `byModeChoice` in a build with the developer tools, the main screen's key A opens the base-mode
// choice, whose revenge button does); the list's first row either plays the attack's replay
// (watch) or asks for the attacker's base and attacks back through the match popup's revenge form
// (attack back; the battle is the mission then).
//
// Watching plays the replay twice (the viewer's watch-again button) and records, frame by frame,
// the attacker's position on the scene's scaled clock and when each defender came and went, into
// the event log ("replays"); each end is checked as the player sees it: the button 1.5 s of real
// time after the replay is over, the base scene unloaded, the menu shown with the time scale and
// physics step it had. Then the back key closes the viewer, the list and the choice.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "BaseEditorEntry.h"

namespace engine {
class GameObject;
}
namespace game {
class PopupBSNReplay;
}

namespace tavik {

class RoadLog;

class RevengeLeg {
public:
    enum class Goal { Watch, AttackBack };
    // Taps `go` once it can take a tap; true when it was tapped this frame.
    using Tap = std::function<bool(engine::GameObject* go, const std::string& what)>;

    RevengeLeg(Goal goal, bool byModeChoice, RoadLog& log)
        : goal_(goal),
          byModeChoice_(byModeChoice),
          log_(log),
          editor_(BaseEditorEntry::Button::Revenge, log) {}

    // Once a frame while the menu (or the viewer over it) is up; false when the leg cannot go on.
    bool Step(const Tap& tap);
    // Watch: both replays watched and the menu back. Attack back: the start request went out.
    bool Done() const { return done_; }
    const std::string& StuckReason() const { return stuck_; }

    static constexpr int kWatches = 2;

private:
    enum class Phase { OpenList, PickRow, Watching, Closing, Match };
    bool Stick(std::string why);
    bool OpenList(const Tap& tap);
    bool StepWatching(const Tap& tap);
    bool TapWatchAgain(const Tap& tap, game::PopupBSNReplay& viewer);
    bool PressBack();

    Goal goal_;
    bool byModeChoice_;
    RoadLog& log_;
    BaseEditorEntry editor_;
    bool listAsked_ = false;  // the editor's revenge button was tapped
    bool matchLogged_ = false;
    Phase phase_ = Phase::OpenList;
    bool done_ = false;
    std::string stuck_;
    bool keyDown_ = false;
    int waited_ = 0;
    int watchPatience_ = 0;  // frames the replay being watched may last (its length and a minute)
    // The watching under way (1, 2), its trace, the menu's clock settings before it, and the real
    // time at which its defenders' replay ended.
    int watch_ = 0;
    nlohmann::json trace_;
    float timeScaleBefore_ = 1, fixedStepBefore_ = 0;
    float endedAt_ = -1;
    bool sceneSeen_ = false;
    bool endSeen_ = false;  // the end of this watching was logged
    nlohmann::json firstTrack_;
};

}  // namespace tavik
