/*
 * Punches the target that the player's controller reports for melee. Fire needs a target and the
 * base class's consent, locks the player onto the target, and then either starts a dash or deals
 * the damage at once, depending on the distance. The animation, the sound and the StopSlow call
 * follow in both cases.
 */
#include "weapons/FirstHand.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/IAgent.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IHud.h"
#include "missionapi/MissionNames.h"
#include "missionapi/MissionTypes.h"
#include "ui/Localization.h"
#include "weapons/AnimatorParams.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

void FirstHand::init() {
    FirstBaseGun::init();
    mode = WeaponMode::HAND;
    Damage = weapons::Tunables()->FirstHandDmg;
}

void FirstHand::Start() {
    init();
    ITavikFPSController* player = Player();
    if (player && player->IsStealth()) SetStealthMode(true);
}

void FirstHand::SetStealthMode(bool on) {
    anim::SetBool(m_Animator.get(), Animator::StringToHash("stealth"), on);
}

bool FirstHand::Fire(bool) {
    if (FireCd > 0) return false;
    ITavikFPSController* player = Player();
    GameObject* target = player ? player->GetMeleeTarget() : nullptr;
    // Without a target there is only the warning: no cool-down starts and the base Fire is not
    // called. A null player ends up here too, so player can be used without a test from here on.
    if (!target) {
        if (IGUIManager* gui = IGUIManager::Instance())
            gui->ShowWarningText(ui::Localization::Get("NoTargetMelee"), 2, true, false);
        return false;
    }
    if (!FirstBaseGun::Fire(true)) return false;
    FireCd = CoolDown();

    Transform* self = TransformOf(player);
    const Vector3 targetPos = target->transform()->position();
    // Height of the aimed point above the target's origin, lower for a target with the dog
    // animation component.
    const float h = target->GetComponent<IDogZombieAnimation>() ? 0.5f : 1.2f;
    const float distance =
        (targetPos + Vector3(0, h, 0) - (self ? self->position() : Vector3::zero)).magnitude();

    LockTargetEnemy lock;
    lock.enemy = target;
    // The offset is in world axes from the target's position, and keeps its default when the
    // target has no record or no aim object.
    if (ITargetScript* record = target->GetComponent<ITargetScript>())
        if (Transform* aim = record->targetObjectTransform()) lock.localAimPos = aim->position() - targetPos;
    player->SetLockTarget(lock);

    if (distance > kReach) {
        // The stretch beyond reach is divided by the same 0.1 that is passed before it. A target
        // 0.9 units away on level ground with h = 1.2 is at distance 1.5, which gives 1.1 / 0.1 =
        // 11. This branch deals no damage itself.
        player->StartMeleeDash(target, 0.1f, (distance - kReach) / 0.1f);
    } else if (IHealthScript* health = target->GetComponent<IHealthScript>()) {
        health->Damage(DamageInfo(static_cast<float>(weapons::Tunables()->FirstHandDmg), names::kPlayerTeam,
                                  DamageType::MELEE, GameObjectOf(player), false));
    }
    anim::SetTrigger(m_Animator.get(), AnimFiringHash);
    PlayClassFireSound();
    StopSlow(0.3f);
    return true;
}

}  // namespace game

using game::FirstBaseGun;
using game::FirstHand;
TAVIK_REGISTER(FirstHand, FirstBaseGun) {
    c.Method("SetStealthMode", &FirstHand::SetStealthMode);
}
