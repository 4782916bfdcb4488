/*
 * Keeps the agent in place by making its own position the goal, and with FireWhileWatching hands
 * the gun a marker object as its target. The marker is made on the first cycle that needs it and
 * reused after that.
 */
#include "ai/agent/Watch.h"

#include "ai/agent/BaseScript.h"
#include "engine/Serialize.h"
#include "engine/World.h"

namespace game {

using namespace engine;

void Watch::Initiate() {
    CustomAIBehaviour::Initiate();
    behaviourName = "Watch";
}

void Watch::AICycle() {
    BaseScript* brain = baseScript.get();
    if (!brain || !myTransform) return;
    targetVector = myTransform->position();
    if (!brain->FireWhileWatching) return;
    if (!_dumpGameObject) {
        GameObject* marker = GameObject::Create(gameObject()->name() + "_WatchPoint");
        // Set 4 units ahead and 1.5 up from the pose of that moment; later cycles do not move it.
        marker->transform()->SetPosition(myTransform->position() + myTransform->forward() * 4 +
                                         Vector3::up * 1.5f);
        _dumpGameObject = marker;
    }
    if (IGunScript* gun = gunScript.get())
        gun->AssignTarget(_dumpGameObject->transform(), _dumpGameObject->transform());
}

TAVIK_REGISTER(Watch, CustomAIBehaviour) {
    c.Field("_dumpGameObject", &Watch::_dumpGameObject);
}

}  // namespace game
