#pragma once
// The player of a headless run: accepts the terms at the first launch, presses the login button
// when the login screen is up, and tells when the menu scene stands (loaded, loading screen gone,
// the hub shown). It acts only through what a player could touch.
#include <string>

namespace tavik {

class HeadlessPlayer {
public:
    // Once per frame, after the World stepped.
    void Step();
    bool ReachedMenu() const { return reachedMenu_; }

private:
    bool reachedMenu_ = false;
    int loginPresses_ = 0;
    float nextPressAt_ = 0;  // real time before which the button is not pressed again
    std::string lastPopupMessage_;
};

}  // namespace tavik
