#pragma once
// The player of a headless run: accepts the terms at the first launch, presses the login button
// when the login screen is up, reads every message popup aloud (title and text) and closes it, and
// tells when the menu scene stands (loaded, loading screen gone, the hub shown) or when the road
// cannot go on: every login press answered with a failure, or the update popup of a client the
// server no longer takes. It acts only by taps through the engine's input.
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
class GameObject;
}
namespace game {
class PopupYes;
}

namespace tavik {

class HeadlessPlayer {
public:
    static constexpr int kMaxLoginPresses = 3;    // failed attempts before the runner gives up
    static constexpr float kPressAgainAfter = 3;  // seconds of the World's clock after a failed attempt

    // Once per frame, after the World stepped.
    void Step();
    bool ReachedMenu() const { return reachedMenu_; }
    // The road cannot go on; StuckReason() says why.
    bool Stuck() const { return !stuckReason_.empty(); }
    const std::string& StuckReason() const { return stuckReason_; }
    // Done either way: the runner stops.
    bool Finished() const { return reachedMenu_ || Stuck(); }
    // Every scene the game could not load so far.
    static std::vector<std::string> FailedScenes();
    // A message popup is up: read aloud (once) and closed with its button. True when one was.
    bool HandlePopups();
    // The popup handled last shows a network failure (no connection, a time-out) after the server
    // had accepted the login: the server stopped answering.
    bool NetworkFailureShown() const { return networkFailure_; }
    // The title and message of the popup read last.
    const std::string& LastPopupText() const { return lastPopupText_; }

    // Taps `go` through the engine's input; true when the tap was injected this frame.
    bool Tap(engine::GameObject* go);

private:
    static constexpr int kTapSettleFrames = 10;  // frames a tap is given to arrive
    void PressLogin();
    int lastTap_ = -1000;  // frame of the last tap
    bool reachedMenu_ = false;
    std::string stuckReason_;
    int failedAttempts_ = 0;
    bool attemptRunning_ = false;            // the login screen was seen logging in since the last failure
    float nextPressAt_ = 0;                  // clock time before which the button is not pressed again
    engine::Ref<game::PopupYes> lastPopup_;  // the popup read aloud last
    std::string lastPopupText_;
    bool networkFailure_ = false;
};

}  // namespace tavik
