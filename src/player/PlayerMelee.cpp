// Melee aimed by the system: the one enemy a punch, a jetpack punch or a saber swing would hit,
// and the melee dash that closes the distance first.
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "foundation/OtherConfig.h"
#include "missionapi/MissionApi.h"
#include "player/PlayerServices.h"
#include "player/TavikFPSController.h"

namespace game {

using namespace engine;

namespace {

// Where a melee dash aims and where its hit is measured: above the enemy's feet.
float AimHeight(GameObject* enemy) { return enemy->GetComponent<IDogZombieAnimation>() ? 0.5f : 1.2f; }

}  // namespace

// Sets MeleeTarget to the first enemy in tag order that is in reach, in the view cone and visible,
// which need not be the nearest. The mode checks return before the reset, so calling this in saber
// mode leaves the target chosen by ProcessLightSaber untouched.
void TavikFPSController::ProcessHand() {
    const WeaponMode mode = CurrentWeaponMode_;
    if (mode != WeaponMode::JETPACK) {
        if (mode != WeaponMode::HAND) return;
        if (IFirstBaseGun* hand = GetCurrentFirstGun(); hand && hand->IsHandOnRope()) return;
    }
    if (!m_Camera) return;
    const OtherConfig& o = player::Other();
    const Vector3 camPos = m_Camera->transform()->position();
    const Vector3 camFwd = m_Camera->transform()->forward();

    // The jetpack punch stays at this base reach, because the upgrades below apply to bare hands
    // alone.
    float reach = o.CharacterMeleeRangle0;
    if (mode == WeaponMode::HAND) {
        IGameManager* gm = IGameManager::Instance();
        // The melee-only weekly event is tested before the unlocks, so it gives the same reach 2
        // to everybody, including players who own range 3.
        if (gm && gm->MissionType() == MISSION_TYPE::WEEKLY_EVENT && gm->WeeklyEventType() == WEEKLY_EVENT::MELEE_ONLY) {
            reach = o.CharacterMeleeRangle2;
        } else if (player::CharacterUnlocked(CharacterUnlockEnum::MELEE_RANGE3)) {
            reach = o.CharacterMeleeRangle3;
        } else if (player::CharacterUnlocked(CharacterUnlockEnum::MELEE_RANGE2)) {
            reach = o.CharacterMeleeRangle2;
        } else if (player::CharacterUnlocked(CharacterUnlockEnum::MELEE_RANGE1)) {
            reach = o.CharacterMeleeRangle1;
        }
    }

    const uint32_t walls = player::Layers({names::kLayerLevelParts});
    auto clear = [&](const Vector3& p) { return !Physics::Linecast(camPos, p, walls); };

    MeleeTarget.reset();
    for (GameObject* enemy : GameObject::FindGameObjectsWithTag(names::kTagEnemy)) {
        IBaseScript* brain = enemy->GetComponent<IBaseScript>();
        if (!brain) continue;
        ITargetScript* ts = enemy->GetComponent<ITargetScript>();
        const bool dog = enemy->GetComponent<IDogZombieAnimation>() != nullptr;
        const Vector3 pos = enemy->transform()->position();
        Transform* aimT = ts ? ts->targetObjectTransform() : nullptr;
        Vector3 a;
        // The aim point comes from the target script when there is one, otherwise from a height
        // above the enemy's position: 0.5 for a dog or a stunned enemy, 1.2 for one standing.
        if (ts) {
            a = aimT ? aimT->position() : TransformOf(ts)->position();
        } else if (dog) {
            a = pos + Vector3(0, 0.5f, 0);
        } else {
            a = pos + Vector3(0, brain->IsStunning() ? 0.5f : 1.2f, 0);
        }
        const Vector3 v = a - camPos;
        const float offAxis = Vector3::Angle(camFwd, v);
        float r = reach;
        // An enemy within 20 degrees of straight below the camera gets extra reach, since the
        // camera's own height uses up part of the distance. The bonuses add up: with a reach of 2,
        // a crawling zombie directly below is hit at up to 2 + 0.5 + 0.5 = 3.
        if (Vector3::Angle(Vector3::down, v) < 20) r += 0.5f;
        if (brain->isEnableSkills()) continue;
        const AgentType type = brain->MyAgentType();
        if ((type == AgentType::ZOMBIE || type == AgentType::ZOMBIE_MU) && brain->CrawlingState()) r += 0.5f;
        if (type == AgentType::ZOMBIE_CHO || type == AgentType::DOG) r += 0.3f;
        if (!(offAxis < 40 && v.magnitude() < r)) continue;

        Vector3 p[5];
        // aimT is set only when ts is, so TransformOf(ts) is valid in this branch. Points 0 to 2
        // run down the middle of the body, while 3 and 4 are its right and left edges; the shield
        // test depends on that order.
        if (aimT) {
            const Vector3 T = aimT->position();
            const Vector3 right = TransformOf(ts)->right().normalized();
            p[0] = T + Vector3(0, 0.3f, 0);
            p[1] = T - Vector3(0, 1.5f, 0);
            p[2] = T - Vector3(0, 0.7f, 0);
            p[3] = T + right * 0.4f;
            p[4] = T - right * 0.4f;
        } else {
            const Vector3 right = enemy->transform()->right();
            p[0] = pos;
            p[1] = pos + Vector3(0, 0.3f, 0);
            p[2] = pos - Vector3(0, 0.3f, 0);
            p[3] = pos + right * 0.3f;
            p[4] = pos - right * 0.3f;
        }
        IAIDrop* drop = enemy->GetComponent<IAIDrop>();
        bool visible = false;
        // With a shield up, one middle point and both edges must be clear, so a wall covering just
        // the left edge rules the enemy out. Without a shield, a single clear point will do.
        if (drop && drop->m_IsShield()) {
            // A shield hides the body unless both edges are in view.
            visible = (clear(p[0]) || clear(p[1]) || clear(p[2])) && clear(p[3]) && clear(p[4]);
        } else {
            for (const Vector3& q : p)
                if (clear(q)) {
                    visible = true;
                    break;
                }
        }
        if (visible) {
            MeleeTarget = enemy;
            return;
        }
    }
}

// A simpler choice than ProcessHand: the first enemy within 40 degrees of the view direction and 3
// units, with no wall test. The distance runs from the player's position rather than the camera,
// to a point 1.2 above the enemy's.
void TavikFPSController::ProcessLightSaber() {
    if (CurrentWeaponMode_ != WeaponMode::LIGHTSABER) return;
    MeleeTarget.reset();
    if (!m_Camera) return;
    const Vector3 camFwd = m_Camera->transform()->forward();
    const Vector3 me = transform()->position();
    for (GameObject* enemy : GameObject::FindGameObjectsWithTag(names::kTagEnemy)) {
        const Vector3 v = enemy->transform()->position() + Vector3(0, 1.2f, 0) - me;
        if (Vector3::Angle(camFwd, v) < 40 && v.magnitude() < 3) {
            MeleeTarget = enemy;
            return;
        }
    }
}

// Wraps the raw pointer in a Ref, because the coroutine outlives this call and must be able to
// test the target again later. A null target is accepted and gives a dash straight ahead.
void TavikFPSController::StartMeleeDash(GameObject* target, float time, float speed) {
    StartCoroutine(MeleeDash(Ref<GameObject>(target), time, speed));
}

// Moves the player frame by frame towards the target, keeps it as the lock target meanwhile, and
// deals damage once at the end if the target is close enough. The parameters are taken by value,
// since references could dangle across the waits.
Routine TavikFPSController::MeleeDash(Ref<GameObject> target, float time, float spd) {
    m_StopSlowMotionTimer = 0.1f;
    float remaining = time;
    MeleeDashSpeed_ = spd;
    // The test is >= 0, so a time of 0 still gives one step. With a time of 0.25 and frames of
    // 0.125, steps are made at 0.25, 0.125 and 0: three in all.
    while (remaining >= 0) {
        const float dt = Time::deltaTime();
        remaining -= dt;
        Vector3 dir;
        // Tested again on each frame, as the target can disappear while the coroutine is
        // suspended. The dash then carries on along the view direction.
        if (target) {
            dir = (target->transform()->position() + Vector3(0, 1.5f, 0) - transform()->position()).normalized();
        } else {
            dir = m_Camera ? m_Camera->transform()->forward() : transform()->forward();
        }
        Vector3 step = dir * spd * dt;
        // The vertical part of the direction is replaced by a steady pull of 30 units per second
        // that holds the player to the ground. The horizontal part keeps its length, so a target
        // well above or below is approached more slowly than spd.
        step.y = -30 * dt;
        if (m_CharacterController && m_CharacterController->isActiveAndEnabled())
            m_CollisionFlags = m_CharacterController->Move(step);
        if (target) {
            // A fresh record replaces the lock on each frame, which holds Timer at 1 and keeps the
            // aim offset in step with the enemy's animation.
            LockTargetEnemy record;
            record.enemy = target;
            ITargetScript* ts = target->GetComponent<ITargetScript>();
            Transform* aim = ts ? ts->targetObjectTransform() : nullptr;
            record.localAimPos = aim ? aim->position() - target->transform()->position() : Vector3::zero;
            record.Timer = 1;
            m_LockTarget = record;
        }
        co_await NextFrame{};
    }
    co_await NextFrame{};
    // Reset one frame after the loop ends and before the checks below, so the speed is cleared
    // even if the target is gone or the player has died.
    MeleeDashSpeed_ = 0;

    if (!target || deadAlready) co_return;
    const Vector3 v = target->transform()->position() + Vector3(0, AimHeight(target.get()), 0) - transform()->position();
    const OtherConfig& o = player::Other();
    // The hit is judged by where the dash really ended, using the base reach plus 0.5 and ignoring
    // range unlocks. With a base of 2, the target must be less than 2.5 away.
    if (v.magnitude() >= o.CharacterMeleeRangle0 + 0.5f) co_return;
    if (IHealthScript* health = target->GetComponent<IHealthScript>())
        health->Damage(DamageInfo(static_cast<float>(o.FirstHandDmg), names::kPlayerTeam, DamageType::MELEE, gameObject(),
                                  false));
    if (ITargetScript* ts = target->GetComponent<ITargetScript>())
        if (Transform* aim = ts->targetObjectTransform())
            if (IBulletManager* bullets = IBulletManager::Instance())
                bullets->CreateBulletHitEff(aim->position(), aim->rotation(), false);
}

}  // namespace game
