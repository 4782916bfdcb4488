/*
 * Turns contacts of one of the boss's hit boxes into effects on the boss's current skill. Triggers
 * and solid collisions take the same path, which reads the brain's skill flags: the tongue
 * destroys the item, and a dash may end in a stun.
 */
#include "ai/agent/BossZombieProcessCollision.h"

#include "ai/agent/BaseScript.h"
#include "ai/agent/BossSoundManager.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/ILevel.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"

namespace game {

using namespace engine;

void BossZombieProcessCollision::Start() {
    IHitBox* box = GetComponent<IHitBox>();
    IHealthScript* health = box ? box->myScript() : nullptr;
    // Replaces the registered reference only when a hit box with a health script is found. If that
    // script's brain is not a BaseScript, the cast leaves the reference null and contacts are
    // ignored.
    if (health) myAIBaseScript = dynamic_cast<BaseScript*>(health->myAIBaseScript());
}

void BossZombieProcessCollision::OnTriggerEnter(Collider* other) {
    if (other) ProcessEnter(other->gameObject());
}

void BossZombieProcessCollision::OnCollisionEnter(const Collision& c) {
    if (c.collider) ProcessEnter(c.collider->gameObject());
}

void BossZombieProcessCollision::ProcessEnter(GameObject* other) {
    BaseScript* brain = myAIBaseScript.get();
    if (!brain || !other || !other->CompareTag(kTagInteractItems)) return;
    IInteractItem* item = other->GetComponent<IInteractItem>();
    if (brain->isTheLuoing && IsActiveWhenTheLuoi && item) item->Destroy();
    if (brain->isDashing && IsActiveWhenDash && isStopDashHitBox) {
        // Clears isDashing, on which Dashing leaves its loop and later contacts no longer count as
        // a dash.
        StartCoroutine(brain->StopDash());
        StartCoroutine(brain->StunAI(brain->StunDuration_, false));
        if (BossSoundManager* sounds = brain->mBossSoundManager.get()) sounds->PlayStunAudio();
        IGameManager* gm = IGameManager::Instance();
        // The search for a player is used only when there is no game manager; a manager without a
        // main player means no camera shake.
        if (ITavikFPSController* player = gm ? gm->MainPlayer() : FindMainPlayer())
            player->StartCameraShake(0.2f, 0.5f);
        if (item) item->DropGuns();
    }
}

TAVIK_REGISTER(BossZombieProcessCollision, Behaviour) {
    using B = BossZombieProcessCollision;
    c.Field("myAIBaseScript", &B::myAIBaseScript);
    c.Field("isStopDashHitBox", &B::isStopDashHitBox);
    c.Field("IsActiveWhenDash", &B::IsActiveWhenDash);
    c.Field("IsActiveWhenTheLuoi", &B::IsActiveWhenTheLuoi);
}

}  // namespace game
