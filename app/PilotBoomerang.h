#pragma once
// The pilot and a boomerang lying in its mission: it takes it up before any gun, throws it at the
// first enemy it fights, waits (time running) while it flies out and back, and takes it up again
// where it fell; then it goes on as before (the next gun it picks up takes the boomerang's place).
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace game {
class ITavikFPSController;
}

namespace tavik {

struct PilotBoomerang {
    int picks = 0;   // times it took the boomerang up
    int throws = 0;  // times it threw it
    int frames = 0;  // frames since its last step of the round
    bool done = false;
    engine::Ref<engine::GameObject> boomerang;  // the one it plays with

    // The boomerang lying where the pilot can take it up, if there is one (none once the round is
    // done or given up).
    engine::GameObject* Lying(game::ITavikFPSController* player) const;
    // The held boomerang is one it still means to throw: no gun is picked up meanwhile.
    bool Keeps(game::ITavikFPSController* player) const;
};

}  // namespace tavik
