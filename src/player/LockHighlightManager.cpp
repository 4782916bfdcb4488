/*
 * Decides at intervals whether the HUD's lock button should blink for the player found in Start.
 * Update passes through two countdowns in turn, then combines the target search and the bullet
 * test into one show or hide call. A press hides the blink at once and refills the second
 * countdown.
 */
#include "player/LockHighlightManager.h"

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "missionapi/MissionApi.h"
#include "player/PlayerServices.h"
#include "player/TavikFPSController.h"

namespace game {

using namespace engine;

TAVIK_REGISTER(LockHighlightManager, Behaviour) {
    c.Field("cycleTime", &LockHighlightManager::cycleTime);
    c.Field("pressLockBtnStopTime", &LockHighlightManager::pressLockBtnStopTime);
    c.Method("PressLockBtn", &LockHighlightManager::PressLockBtn);
}

void LockHighlightManager::Start() {
    IGameManager* gm = IGameManager::Instance();
    ITavikFPSController* p = gm ? gm->MainPlayer() : FindMainPlayer();
    mTavikFpsController = dynamic_cast<TavikFPSController*>(ComponentOf(p));
    // The first check waits a full second, whatever cycleTime is.
    nextCheckTimeRemain = 1;
}

void LockHighlightManager::Update() {
    TavikFPSController* p = mTavikFpsController.get();
    if (!p || p->IsLockingTarget()) return;
    if (nextCheckTimeRemain > 0) {
        nextCheckTimeRemain -= player::RealDelta();
        return;
    }
    // This countdown starts only once the cycle's wait is over, so the two add up rather than
    // overlap.
    if (pressLockBtnStopTime > 0) {
        pressLockBtnStopTime -= Time::deltaTime();
        return;
    }
    if (IGUIManager* gui = IGUIManager::Instance()) {
        // The bullet scan over the whole world runs only when a target was found.
        if (HaveTargetToLock() && !HaveBulletAimToMainPlayer()) {
            gui->ShowLockBtnHighLightBlink();
        } else {
            gui->HideLockBtnHighLightBlink();
        }
    }
    nextCheckTimeRemain = cycleTime;
}

void LockHighlightManager::PressLockBtn() {
    if (IGUIManager* gui = IGUIManager::Instance()) gui->HideLockBtnHighLightBlink();
    // The field is itself the running countdown, so a press has to refill it.
    pressLockBtnStopTime = 1;
}

bool LockHighlightManager::HaveTargetToLock() const {
    TavikFPSController* p = mTavikFpsController.get();
    if (!p || p->CurrentWeaponMode() == WeaponMode::HAND) return false;
    const ScreenState& s = World::Current().screen();
    // The search starts from the middle of the screen.
    return p->FindLockTarget(false, Vector2(s.width * 0.5f, s.height * 0.5f)).has_value();
}

bool LockHighlightManager::HaveBulletAimToMainPlayer() const {
    for (IBulletScript* bullet : World::Current().FindObjectsOfType<IBulletScript>())
        if (bullet->CheckBulletHitMainPlayer(0.5f)) return true;
    return false;
}

}  // namespace game
