#pragma once
// A short-lived marker object placed where something died: it stands at the world height `yOffset`
// and destroys itself after `lifeTime` seconds of real time.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

class DieIndicator : public engine::Behaviour {
public:
    float yOffset = 0;
    float lifeTime = 1;

    void Start() override;

private:
    engine::Routine DestroyAfterLife();
};

}  // namespace game
