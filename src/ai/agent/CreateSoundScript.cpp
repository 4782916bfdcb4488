/*
 * Waits delayTime seconds, then passes this object's position, the radius and the list of teams to
 * the current controller as a noise. Start launches this when makeSoundOnAwake is set; otherwise
 * MakeSound has to be started from elsewhere.
 */
#include "ai/agent/CreateSoundScript.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "missionapi/Directory.h"
#include "missionapi/IDamageModel.h"

namespace game {

using namespace engine;

void CreateSoundScript::Start() {
    if (makeSoundOnAwake) StartCoroutine(MakeSound());
}

Routine CreateSoundScript::MakeSound() {
    // The controller and the position are read after the wait, so an object that moves meanwhile
    // sounds from its new place.
    co_await WaitForSeconds{static_cast<float>(delayTime)};
    if (IControllerScript* controller = IControllerScript::currentController()) {
        controller->CreateSound(transform()->position(), radius, teamsThatShouldHear);
    } else {
        LogMissingOnce("ControllerScript", "no agent registry in the scene: a scripted noise goes unheard");
    }
}

TAVIK_REGISTER(CreateSoundScript, Behaviour) {
    using C = CreateSoundScript;
    c.Field("radius", &C::radius);
    c.Field("teamsThatShouldHear", &C::teamsThatShouldHear);
    c.Field("delayTime", &C::delayTime);
    c.Field("makeSoundOnAwake", &C::makeSoundOnAwake);
    c.Method("MakeSound", &C::MakeSound);
}

}  // namespace game
