/*
 * Hands a stun from a bullet to the unit it hits. Init arms the component, StunEnemy follows the
 * hit box to its health and on to the brain, and OnDisable ends the component's life with the
 * bullet's use.
 */
#include "basemode/battle/BsnSpecialBullet.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "foundation/UlqDebug.h"
#include "missionapi/Handle.h"
#include "missionapi/IAgent.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/MissionNames.h"

namespace game {

void BsnSpecialBullet::Init(bool stun, float duration) {
    stunEnemy = stun;
    stunDuration = duration;
}

void BsnSpecialBullet::StunEnemy(IHitBox* hitBox) {
    if (!stunEnemy || !hitBox || !hitBox->isActive()) return;
    IHealthScript* health = hitBox->myScript();
    // A box without health leaves the brain null, just as health without a brain does.
    IBaseScript* brain = health ? health->myAIBaseScript() : nullptr;
    engine::Behaviour* agent = BehaviourOf(brain);
    if (!agent) return;
    agent->StartCoroutine(brain->StunAI(stunDuration, false));
    UlqDebug::Log("Stun: " + agent->gameObject()->name());
}

void BsnSpecialBullet::OnDisable() {
    // Destroys this component alone; the bullet object remains for reuse.
    engine::Destroy(this);
}

}  // namespace game

using engine::Behaviour;
using game::BsnSpecialBullet;
TAVIK_REGISTER(BsnSpecialBullet, Behaviour) {
    c.Field("stunEnemy", &BsnSpecialBullet::stunEnemy);
    c.Field("stunDuration", &BsnSpecialBullet::stunDuration);
}
