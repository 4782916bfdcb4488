#pragma once
// The base attack's menu leg, by touches and keys: the main screen's key A opens the base-mode
// choice, its attack button sends the opponent search, the match popup shows the defender the
// server found (its fees, waves and possible gold go into the road's log), and the popup's attack
// button sends the start with the defender's map. The reply's base scene is the mission.
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace tavik {

class RoadLog;

class BaseAttackLeg {
public:
    // Taps `go` once it can take a tap; true when it was tapped this frame.
    using Tap = std::function<bool(engine::GameObject* go, const std::string& what)>;

    explicit BaseAttackLeg(RoadLog& log) : log_(log) {}

    // Once a frame while the menu is up; false when the leg cannot go on (StuckReason says why).
    bool Step(const Tap& tap);
    bool Started() const { return started_; }
    const std::string& StuckReason() const { return stuck_; }

private:
    RoadLog& log_;
    bool started_ = false;
    bool keyDown_ = false;
    bool matchLogged_ = false;
    int searches_ = 0;
    int keyPresses_ = 0;
    std::string stuck_;
};

}  // namespace tavik
