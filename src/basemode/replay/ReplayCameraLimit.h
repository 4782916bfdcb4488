#pragma once
// A limit volume of the replay viewer's camera (a trigger placed with it): the attacker entering it
// sends the camera up (isTopLimit) or down; leaving it stops the camera.
#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class ReplayTopDownCamera;

class ReplayCameraLimit : public engine::Behaviour {
public:
    bool isTopLimit = false;
    engine::Ref<ReplayTopDownCamera> camera;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

}  // namespace game
