#pragma once
// Blinks the lock button when locking on would find a visible enemy: on the mission manager's
// object, one check every cycleTime real seconds while the player is not locking, silent for
// pressLockBtnStopTime seconds of game time after each press, and never while an enemy bullet is
// about to hit the player.
#include "engine/Component.h"
#include "missionapi/Handle.h"

namespace game {

class TavikFPSController;

class LockHighlightManager : public engine::Behaviour {
public:
    engine::Ref<TavikFPSController> mTavikFpsController;
    float cycleTime = 0.2f;            // real seconds between two checks
    float nextCheckTimeRemain = 0.2f;  // real seconds to the next check
    float pressLockBtnStopTime = 1;    // seconds of game time of silence after a press

    void Start() override;
    void Update() override;

    // The lock button was pressed: the blink stops and the checks pause.
    void PressLockBtn();
    // A visible enemy would be locked now (never with bare hands).
    bool HaveTargetToLock() const;
    // An enemy bullet will hit the player within half a second.
    bool HaveBulletAimToMainPlayer() const;
};

}  // namespace game
