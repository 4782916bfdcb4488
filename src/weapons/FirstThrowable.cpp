/*
 * Plays the throw and then, through a coroutine, returns the player to bare hands; Fire goes
 * without the base class's Fire and reports success on each call.
 */
#include "weapons/FirstThrowable.h"

#include "engine/Serialize.h"
#include "weapons/AnimatorParams.h"

using namespace engine;

namespace game {

void FirstThrowable::init() {
    FirstBaseGun::init();
    mode = WeaponMode::THROWABLE;
}

bool FirstThrowable::Fire(bool) {
    anim::SetTrigger(m_Animator.get(), AnimFiringHash);
    StopSlow(0.1f);
    StartCoroutine(BackToHand());
    return true;
}

Routine FirstThrowable::BackToHand() {
    co_await WaitForSeconds{0.3f};
    // The player is looked up after the wait, and a missing one is skipped.
    if (ITavikFPSController* player = Player())
        player->SetWeaponMode(WeaponMode::HAND, WeaponName::NONE, 1, nullptr);
}

}  // namespace game

using game::FirstBaseGun;
using game::FirstThrowable;
TAVIK_REGISTER(FirstThrowable, FirstBaseGun) {
    c.Field("ThrowItemRoot", &FirstThrowable::mThrowItemRoot);
}
