// The abilities besides the held weapon: blink, grappling hook, the jetpack's dash, grenades and
// the charge-limited shield, with their cool-downs (all in game time).
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "foundation/OtherConfig.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "missionapi/MissionApi.h"
#include "player/MainPlayerShieldEffect.h"
#include "player/PlayerServices.h"
#include "player/TavikFPSController.h"

namespace game {

using namespace engine;

namespace {

// May return null, so callers test the result; the abilities work on without a HUD.
IGUIManager* Hud() {
    IGUIManager* gui = IGUIManager::Instance();
    if (!gui) LogMissingOnce("GUIManager", "no HUD: the player's ability buttons are not updated");
    return gui;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Blink

void TavikFPSController::Blink() {
    // Picks a point ahead, fits its height to the ground, then moves the player there in one step.
    // The cool-down routine started at the end is what clears m_CanBlink.
    if (!m_CanBlink || !m_Camera) return;
    const uint32_t walls = player::Layers({names::kLayerLevelParts, names::kLayerBlockMainPlayer});
    const uint32_t ground = player::Layers({names::kLayerLevelParts});
    Utils::PlayAudioClip("Sounds/FlashBang ", m_FireSource.get());

    const Vector3 d = m_Camera->transform()->forward().normalized();
    const float L = player::Other().BlinkDistance;
    Vector3 T = transform()->position() + d * L;
    RaycastHit hit;
    // A wall in the way puts the goal one unit in front of the hit point. This ray starts at the
    // camera, while the unobstructed goal is measured from the player's position.
    if (Physics::Raycast(m_Camera->transform()->position(), d, hit, L, walls)) T = hit.point - d * 1;

    float y = T.y;
    // Ground less than 1.8 below the goal raises it to 1.8 above that ground: a goal at height 5
    // over ground at 4 ends at 5.8. If the first probe misses, a second one starts slightly
    // further back along the view.
    if (Physics::Raycast(T, Vector3::down, hit, 1.8f, ground)) {
        y = hit.point.y + 1.8f;
    } else if (Physics::Raycast(T - d * 0.1f, Vector3::down, hit, 1.8f, ground)) {
        y = hit.point.y + 1.8f;
    }
    if (!Physics::Raycast(Vector3(T.x, y, T.z), Vector3::down, hit, 200, ground)) {
        // Below the ground: lifted onto the first ground found from a little higher.
        bool found = false;
        // With the goal at -3 and the ground at 0, the probe from -1 finds nothing, the one from 1
        // hits, and the height becomes 1.8.
        for (float up : {2.0f, 4.0f, 6.0f}) {
            if (Physics::Raycast(Vector3(T.x, y + up, T.z), Vector3::down, hit, 200, ground)) {
                y = hit.point.y + 1.8f;
                found = true;
                break;
            }
        }
        // No ground from any height: the goal is just raised by 6.
        if (!found) y += 6;
    }
    transform()->SetPosition(Vector3(T.x, y, T.z));

    if (GameObject* eff = Utils::instantiatePrefab("FX/Prefabs/EFF_Blink_01", transform(), true, true)) {
        // Detached so that the effect stays where it appeared instead of following the player.
        eff->transform()->SetParent(nullptr);
        Destroy(eff, 2);
    }
    StartCoroutine(StartCoundownBlinkTimer(player::Other().BlinkCooldown));
}

// ---------------------------------------------------------------------------------------------
// Hook

Routine TavikFPSController::Hook() {
    // Runs over many frames: a short wait, the shot, the pull or the miss, then the cool-down. The
    // refusal for the two weapon modes comes before m_CanHook is cleared, so it costs no
    // cool-down.
    if (!m_CanHook) co_return;
    if (CurrentWeaponMode_ == WeaponMode::RPG7 || CurrentWeaponMode_ == WeaponMode::SNIPER) {
        if (IGUIManager* gui = Hud()) gui->ShowWarningText(player::L("CantHookRPGSniper"), 3, true, false);
        co_return;
    }
    // Cleared before the first wait, so a second call cannot start while this one runs; the
    // cool-down routine sets it again.
    m_CanHook = false;
    // The direction is fixed here. Looking around later does not bend the shot or the pull.
    const Vector3 D = m_Camera ? m_Camera->transform()->forward() : transform()->forward();
    Handle<IFirstBaseGun> gun(GetCurrentFirstGun());
    if (gun) gun->SetHook(true);

    const Quaternion q = transform()->rotation();
    // Holds for a rotation about the vertical axis only; w at 0 is a half turn. A yaw of 150 gives
    // limits of 65 and 235, and MouseLook wraps angles for a range that passes 180.
    const float yaw = q.w != 0 ? 2 * std::atan(q.y / q.w) * Mathf::Rad2Deg : 180.0f;
    const float minY = yaw - 85, maxY = yaw + 85;
    m_MouseLook.SetHook(true, minY, maxY, -60, 50);

    m_StopSlowMotionTimer = 0.1f;
    co_await WaitForSeconds{0.11f};

    Utils::PlayAudioClip("Sounds/Guns/HOOKER", m_FireSource.get());
    // Read again because the held weapon can change during the wait.
    gun = GetCurrentFirstGun();
    GameObject* hookHand = gun ? gun->GetHandHookObj() : nullptr;
    Handle<IDrawHooker> hooker(hookHand ? hookHand->GetComponent<IDrawHooker>() : nullptr);
    const uint32_t layers = player::Layers({names::kLayerDefault, names::kLayerLevelParts});
    RaycastHit hit;
    if (Physics::Raycast(transform()->position(), D, hit, MaxHookDistance, layers)) {
        m_HookTargetPosition = hit.point;
        m_BeginPositionHook = transform()->position();
        m_IsHooking = true;
        if (hooker) {
            hooker->SetTargetPoint(hit.point);
            if (Behaviour* owner = BehaviourOf(hooker.get())) owner->StartCoroutine(hooker->ShootHooker(hit.point, 0));
        }
        // Cleared just before the loop, so a collision from an earlier hook does not end this pull
        // at once.
        m_HookingCollision = false;

        // The pull; it ends near the target, on a collision, or (should the player stick) after
        // twice the time the distance asks at the hook's speed.
        bool freed = false, finished = false;
        // Based on the maximum distance, not the measured one, plus a second: 100 units at speed
        // 50 allow 5 seconds.
        float budget = (hookSpeed > 0 ? MaxHookDistance / hookSpeed : 0) * 2 + 1;
        while (!finished && !m_HookingCollision && budget > 0) {
            // The pull waits until the hook reports it is done, and starts at once when there is
            // no hook object. The budget is not used up while waiting.
            if (!hooker || hooker->HookDone()) {
                const float dt = Time::deltaTime();
                budget -= dt;
                if (m_CharacterController && m_CharacterController->isActiveAndEnabled())
                    m_CollisionFlags = m_CharacterController->Move(D * hookSpeed * dt);
                const float dist = Vector3::Distance(transform()->position(), m_HookTargetPosition);
                // Within 5 units the line goes and the view is freed, once, while the pull itself
                // goes on to 1.5 units.
                if (dist < 5 && !freed) {
                    if (hooker) hooker->RemoveHookLine();
                    if (gun) gun->SetHook(false);
                    m_MouseLook.SetHook(false, minY, maxY, -90, 90);
                    freed = true;
                }
                if (dist < 1.5f) finished = true;
            }
            co_await NextFrame{};
        }
        // Still set when a collision or the budget ended the pull before the release at 5 units.
        if (gun && gun->IsHooking()) gun->SetHook(false);
    } else {
        UlqDebug::Log("Hook Fail");
        if (hooker) {
            if (Behaviour* owner = BehaviourOf(hooker.get())) owner->StartCoroutine(hooker->ShootHooker(D, 10));
            // The handle is tested inside the condition, so the wait also ends when the hook
            // object goes away. It is tested again afterwards for the same reason.
            co_await WaitUntil{[hooker] { return !hooker || hooker->HookDone(); }};
            if (hooker) {
                hooker->RemoveHookLine();
                hooker->SetIsMoving(false);
            }
        }
        if (gun) gun->SetHook(false);
    }
    // Common end of hit and miss: the yaw limit goes off and the pitch range returns to -90 to 90.
    // The cool-down counts from here, not from the start of the hook.
    m_MouseLook.SetHook(false, minY, maxY, -90, 90);
    m_IsHooking = false;
    StartCoroutine(StartCoundownHookTimer(m_HookCooldown));
}

// ---------------------------------------------------------------------------------------------
// Jetpack dash

Routine TavikFPSController::Dash() {
    // Picks a target once, then moves the player every frame until dashTime drops below zero or
    // m_DashHit is set.
    Handle<IFirstJetPack> jet = m_JetPack_;
    if (!jet) co_return;
    dashTime = jet->DashTime();
    m_StopSlowMotionTimer = dashTime;
    m_Dashing = true;

    // Snap onto the enemy nearest the view's axis within 15 degrees.
    DashLockTarget.reset();
    if (m_Camera) {
        const Vector3 camPos = m_Camera->transform()->position(), fwd = m_Camera->transform()->forward();
        float best = 15;
        for (GameObject* enemy : GameObject::FindGameObjectsWithTag(names::kTagEnemy)) {
            // Measured to a point 1.5 above the enemy's position, the same point the dash later
            // steers for.
            const float angle = Vector3::Angle(fwd, enemy->transform()->position() + Vector3(0, 1.5f, 0) - camPos);
            if (angle >= 15) continue;
            UlqDebug::Log("Got Target to Lock When Dash");
            // Enemies at 12, 7 and 9 degrees leave the one at 7; on a tie the first stays.
            if (angle < best) {
                best = angle;
                DashLockTarget = enemy;
            }
        }
    }

    const float speed = jet->DashSpeed();
    // Cleared before the loop, or a hit left from earlier would stop this dash after one step.
    m_DashHit = false;
    while (dashTime >= 0) {
        const float dt = Time::deltaTime();
        dashTime -= dt;
        Vector3 dir;
        // The direction is worked out anew each frame, so the dash follows a moving target. If the
        // target goes away, it continues along the view.
        if (DashLockTarget) {
            dir = (DashLockTarget->transform()->position() + Vector3(0, 1.5f, 0) - transform()->position()).normalized();
        } else {
            dir = m_Camera ? m_Camera->transform()->forward() : transform()->forward();
        }
        if (m_CharacterController && m_CharacterController->isActiveAndEnabled())
            m_CollisionFlags = m_CharacterController->Move(dir * speed * dt);
        // A rammed hit box ends the dash (pressed against it, it would never run out otherwise).
        if (m_DashHit) break;
        co_await NextFrame{};
    }
    // Tested again because the jetpack may be gone after the waits.
    if (jet) jet->EndDash();
    DashLockTarget.reset();
    m_Dashing = false;
    // Keeps vertical movement stored before the dash from carrying on after it.
    m_MoveDir.y = 0;
}

// ---------------------------------------------------------------------------------------------
// Grenades

void TavikFPSController::ThrowGrenade() {
    if (!m_CanThrowGrenade || m_CurrentGrenadeAmount_ <= 0) return;
    GameObject* tmpl = Resources::Load<GameObject>("Prefabs/Grenade_bullet");
    if (!tmpl) {
        UlqDebug::LogError("ThrowGrenade: no template at Prefabs/Grenade_bullet");
        // Leaves before the count and the cool-down are touched, so a failed throw costs nothing.
        return;
    }
    const OtherConfig& o = player::Other();
    GameObject* grenade = Instantiate(tmpl);
    if (IGrenadeScript* g = grenade->GetComponent<IGrenadeScript>()) {
        g->UpdateInfo(static_cast<float>(o.FirstGrenadeDmg), names::kPlayerTeam, o.GrenadeRadius0);
        g->StartGrenadebyMainPlater();
    }
    Transform* spawn = ThrowObjectSpawn_ ? ThrowObjectSpawn_.get() : transform();
    grenade->transform()->SetParent(nullptr);
    grenade->transform()->SetPosition(spawn->position() + spawn->forward() * 0.8f);
    if (auto* body = grenade->GetComponent<Rigidbody>()) {
        // A kinematic body would not react to the impulse below.
        body->isKinematic = false;
        body->AddForce(spawn->forward() * 30, ForceMode::Impulse);
        body->SetAngularVelocity(Vector3(30, 0, 0));
    }
    m_StopSlowMotionTimer = 0.1f;
    // An amount of 100 or more is never used up: 100 stays 100, while 99 becomes 98.
    if (m_CurrentGrenadeAmount_ < 100) --m_CurrentGrenadeAmount_;
    StartCoroutine(StartCoundownThrowGrenadeTimer(m_ThrowGrenadeCooldown));
    switch (CurrentWeaponMode_) {
    case WeaponMode::HAND:
    case WeaponMode::PISTOL:
    case WeaponMode::LIGHTSABER:
    case WeaponMode::SMG:
    case WeaponMode::SHOTGUN:
    case WeaponMode::JETPACK:
    case WeaponMode::CROSSBOW:
    case WeaponMode::ASSAULT_RIFLE:
    case WeaponMode::SNIPER:
        if (IFirstBaseGun* gun = GetCurrentFirstGun()) gun->OnNemLuu();
        break;
    default: break;
    }
}

// Only the upper end is capped; ThrowGrenade refuses zero and negative amounts itself.
void TavikFPSController::SetGrenadeAmount(int ammo) { m_CurrentGrenadeAmount_ = std::min(ammo, MAX_GRENADE_AMOUNT_); }

// Blink, hook and grenade share one HUD visual, but each has its own flag, so one cooling down
// does not block the others. The visual runs as a separate routine, and the wait is the same
// without a HUD.
Routine TavikFPSController::StartCoundownBlinkTimer(float time) {
    m_CanBlink = false;
    if (IGUIManager* gui = Hud()) StartCoroutine(gui->SetThrowGrenadeCooldownVisual(time));
    co_await WaitForSeconds{time};
    m_CanBlink = true;
}

Routine TavikFPSController::StartCoundownHookTimer(float time) {
    m_CanHook = false;
    if (IGUIManager* gui = Hud()) StartCoroutine(gui->SetThrowGrenadeCooldownVisual(time));
    co_await WaitForSeconds{time};
    m_CanHook = true;
}

Routine TavikFPSController::StartCoundownThrowGrenadeTimer(float time) {
    m_CanThrowGrenade = false;
    if (IGUIManager* gui = Hud()) StartCoroutine(gui->SetThrowGrenadeCooldownVisual(time));
    co_await WaitForSeconds{time};
    m_CanThrowGrenade = true;
}

// ---------------------------------------------------------------------------------------------
// Shield

int TavikFPSController::GetShieldsNumber() const {
    // The higher unlock is tested first, since having it settles the number whatever the lower one
    // says.
    if (player::CharacterUnlocked(CharacterUnlockEnum::SHIELD2)) return 2;
    if (player::CharacterUnlocked(CharacterUnlockEnum::SHIELD1)) return 1;
    return 0;
}

// Hides the button at zero but does not show it again for a larger value.
void TavikFPSController::SetShields(int value) {
    shields_ = value;
    if (value == 0)
        if (IGUIManager* gui = IGUIManager::Instance()) gui->SetActiveShieldBtn(false);
}

void TavikFPSController::ActiveShield() {
    // isShieldActived stays set for the whole cool-down, not for the shield's duration, so the
    // next shield has to wait for StartShieldCountdown to finish.
    if (deadAlready || shields_ <= 0 || isShieldActived) return;
    const OtherConfig& o = player::Other();
    HoiSinhGodTimer = o.ShieldDuration;
    isShieldActived = true;
    SetShields(shields_ - 1);
    StartCoroutine(StartShieldCountdown());
    MainPlayerShieldEffect::StartOn(WeaponObj_.get(), o.ShieldDuration);
}

Routine TavikFPSController::StartShieldCountdown() {
    const float cooldown = player::Other().ShieldCooldown;
    float remaining = cooldown;
    while (remaining > 0) {
        // The HUD gets the share still to wait: 4 of 10 seconds left gives 0.4.
        if (IGUIManager* gui = Hud()) gui->SetShieldBtnCooldownVisual(cooldown > 0 ? remaining / cooldown : 0);
        co_await NextFrame{};
        remaining -= Time::deltaTime();
    }
    // The loop's last report is still above zero, so the visual is emptied here. A cool-down of
    // zero skips the loop and comes straight to this point.
    if (IGUIManager* gui = Hud()) gui->SetShieldBtnCooldownVisual(0);
    isShieldActived = false;
}

}  // namespace game
