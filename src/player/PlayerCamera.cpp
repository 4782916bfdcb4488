// The player's camera: the look step, the target turns (an object, a locked enemy, the killer after
// death), the field of view, the shake, the vehicle balance and the camera switches.
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "foundation/SceneHelpers.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"
#include "net/HTTP.h"
#include "player/PlayerServices.h"
#include "player/TavikFPSController.h"

namespace game {

using namespace engine;

namespace {

// The crossbow is not in this set, so with a crossbow in hand RotateView still turns the view but
// passes no look movement on to the gun.
bool IsGunMode(WeaponMode m) {
    return m == WeaponMode::PISTOL || m == WeaponMode::SMG || m == WeaponMode::SHOTGUN || m == WeaponMode::RPG7 ||
           m == WeaponMode::ASSAULT_RIFLE || m == WeaponMode::SNIPER;
}

// Dropping the height leaves the heading alone, so a target on a stair or a roof gives the same
// turn angle as one on level ground.
Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

}  // namespace

// The infrared glasses take over the look step completely while in use, so the player's own view
// stays where it was. Otherwise the movement that the look step leaves in x and y is also passed
// to the gun in hand.
void TavikFPSController::RotateView() {
    if (deadAlready) return;
    if (m_isUsingKinhHongNgoai) {
        if (m_KinhHongNgoai) m_KinhHongNgoai->LookRotation();
        return;
    }
    Transform* cam = m_Camera ? m_Camera->transform() : nullptr;
    float x = 0, y = 0;
    m_MouseLook.LookRotation(transform(), cam, RecoilAngle, x, y);
    if (IsGunMode(CurrentWeaponMode_))
        if (IFirstBaseGun* gun = GetCurrentFirstGun()) gun->OnMouseLook(x, y);
    // Clearing the recoil here applies a kick in one look step instead of adding it again in the
    // next. The early returns above skip this line, so recoil pending at that moment is kept.
    RecoilAngle = Vector3::zero;
}

// Three turns compete for the camera in a fixed order: death, then an object, then a locked enemy.
// A branch that is active returns before the next, so two of them cannot pull the view in the same
// call. A player who dies while driving gets no death camera.
void TavikFPSController::UpdateRotateToTarget() {
    Transform* cam = m_Camera ? m_Camera->transform() : nullptr;

    // The death camera: from straight ahead toward the killer, tilting and sinking to the ground.
    if (deadAlready && !m_IsDriving) {
        // The length of the death turn in seconds of game time. The first story chapter stretches
        // it from 0.02 to 0.1.
        float a = 0.02f;
        HTTP* http = HTTP::Existing();
        if (http && http->PreviousStartMissionResponse && player::MissionType() == MISSION_TYPE::STORY &&
            http->PreviousStartMissionResponse->ChapterIdx == 0)
            a = 0.1f;
        // DieRot.x is used as a clock here, not as an angle. With a at 0.02 and frames of 0.016,
        // the first call gives k = 0.8 and the second, at 0.032, is clamped to 1. ReInit sets it
        // back to zero for the next death.
        if (DieRot.x < a) DieRot.x += Time::deltaTime();
        const float k = Mathf::Clamp01(DieRot.x / a);
        if (cam) {
            // SetKillerPos put PlayerPosWhenKill straight ahead of the camera, so k = 0 matches
            // the view at the moment of death and the turn starts without a jump.
            cam->LookAt(Vector3::Lerp(PlayerPosWhenKill, KillerPos, k), Vector3::Lerp(Vector3::up, Vector3(0.3f, 1, 0), k));
            // The height falls from 0.845, the standing eye height that ReInit restores, to 0.2
            // below the player's origin. Halfway it is 0.3225.
            cam->SetLocalPosition(Vector3(0, Mathf::Lerp(0.845f, -0.2f, k), 0));
        }
        return;
    }

    // A turn toward an object, at a constant rate, until within 3 degrees.
    if (m_RotateToTarget) {
        const Vector3 toTarget = Flat(m_RotateToTarget->transform()->position() - transform()->position());
        if (Vector3::Angle(Flat(transform()->forward()), toTarget) <= 3) {
            m_RotateToTarget.reset();
            return;
        }
        m_MouseLook.LookTarget(transform(), cam, m_RotateSpeed, 0);
        return;
    }

    // The lock-on turn: a share of the aim point's pixel offset each frame, for at most its timer.
    if (m_LockTarget) {
        m_LockTarget->Timer -= player::RealDelta();
        // The timer is reduced before this test, so a lock that runs out in this frame ends
        // without one more turn. An enemy that has gone ends it the same way.
        if (!m_LockTarget->enemy || m_LockTarget->Timer <= 0) {
            m_LockTarget.reset();
            UlqDebug::LogWarning("Stop Locking Target");
            return;
        }
        if (!m_Camera) return;
        const Vector3 aim = m_LockTarget->enemy->transform()->position() + m_LockTarget->localAimPos;
        const Vector3 p = m_Camera->WorldToScreenPoint(aim);
        const Vector2 d = Vector2(p.x, p.y) - ScreenCenter;
        // Less than two pixels from the screen centre counts as on target and ends the lock before
        // its timer does.
        if (d.magnitude() < 2) {
            m_LockTarget.reset();
            return;
        }
        // The step is proportional to the remaining offset, so the turn slows down as it closes
        // in. An offset of 100 pixels gives 4 with most weapons but 1 with the sniper, whose aim
        // moves more gently.
        const float g = CurrentWeaponMode_ == WeaponMode::SNIPER ? 0.01f : 0.04f;
        m_MouseLook.LookTarget(transform(), cam, d.x * g, d.y * g);
    }
}

// Stores the target and the signed speed that UpdateRotateToTarget then uses call after call. A
// null target cancels a turn in progress.
void TavikFPSController::RotateToTarget(GameObject* target, float rotateSpd) {
    m_RotateToTarget = target;
    if (!target) return;
    const Vector3 toTarget = Flat(target->transform()->position() - transform()->position());
    // The angle to the right-hand side tells left from right: a target 30 degrees to the left is
    // 120 degrees away from it, so the speed becomes negative.
    const float side = Vector3::Angle(Flat(transform()->right()), toTarget);
    m_RotateSpeed = side > 90 ? -rotateSpd : rotateSpd;
}

// The sign of FOVSpeed has to match the direction of the change; with the opposite sign the view
// jumps to the target at once. A step may pass the target slightly, and the next call then sets
// the exact value: from 58 toward 60 in steps of 3, the results are 61 and then 60. A speed of
// zero freezes the view, and 10000 or more means no transition.
void TavikFPSController::UpdateFOV() {
    if (!m_Camera) return;
    float f = m_Camera->fieldOfView;
    const float t = TargetFOV, s = FOVSpeed, r = player::RealDelta();
    if (s >= 10000) {
        if (f == t) return;
        f = t;
    } else if (f == t) {
        return;
    } else if (s > 0) {
        f = f < t ? f + s * r : t;
    } else if (s < 0) {
        f = f > t ? f + s * r : t;
    } else {
        return;
    }
    m_Camera->fieldOfView = f;
    // The camera for the held model gets the same angle, so the two pictures keep matching during
    // a zoom.
    if (m_MainModelCamera) m_MainModelCamera->fieldOfView = f;
}

void TavikFPSController::StartCameraShake(float intensity, float timer) {
    // The jolts are taken around this saved rotation and not around the previous jolt, so they do
    // not add up over the shake.
    originRotation = transform()->rotation();
    shakeIntensity = intensity;
    // At 30 pulses a second this brings the intensity to zero as the time runs out: 0.3 over half
    // a second is 15 pulses of 0.02.
    shakeDecay = timer > 0 ? intensity / (timer * 30) : intensity;
    shakeTimer = timer;
    pulseTimer = 1.0f / 30;
    isShaking = true;
}

// Advances the shake and returns a position offset for the caller, which is zero except on a
// pulse. The rotation is set here directly. The flag isShaking drops on the first call after the
// intensity or the time is used up.
Vector3 TavikFPSController::CameraShakeStep() {
    Vector3 offset = Vector3::zero;
    if (shakeIntensity > 0 && shakeTimer > 0) {
        const float r = player::RealDelta();
        pulseTimer -= r;
        shakeTimer -= r;
        if (pulseTimer < 0) {
            offset = Random::insideUnitSphere() * shakeIntensity;
            Quaternion q = originRotation;
            q.x += Random::Range(-shakeIntensity, shakeIntensity) * 0.2f;
            q.y += Random::Range(-shakeIntensity, shakeIntensity) * 0.2f;
            q.z += Random::Range(-shakeIntensity, shakeIntensity) * 0.2f;
            q.w += Random::Range(-shakeIntensity, shakeIntensity) * 0.2f;
            transform()->SetRotation(q);
            shakeIntensity -= shakeDecay;
            pulseTimer = 1.0f / 30;
        }
    } else {
        isShaking = false;
    }
    return offset;
}

void TavikFPSController::DrivingBalance() {
    Transform* vehicle = transform()->parent();
    if (!vehicle) return;
    const float z = vehicle->localEulerAngles().z;
    // The roll runs from 0 to 360, so a small lean to the other side reads as nearly 360. A roll
    // of 10 shifts the player by -0.15 and one of 350 by 0.15; the limit of 0.2 is reached at
    // about 13 degrees.
    const float x = z < 90 ? std::max(-0.015f * z, -0.2f) : std::min(0.015f * (360 - z), 0.2f);
    const Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition(Vector3(x, p.y, p.z));
    const Vector3 e = transform()->localEulerAngles();
    // The opposite roll cancels the vehicle's own, which keeps the horizon level while the vehicle
    // leans.
    transform()->SetLocalEulerAngles(Vector3(e.x, e.y, -z));
}

void TavikFPSController::SwitchToSupCamera(Camera* supCamera) {
    if (m_Camera) m_Camera->SetEnabled(false);
    // Kept after the switch because SwitchToOriginalCamera reads its direction and Fire2 reads its
    // position on the way back.
    m_SupCamera = supCamera;
    if (supCamera) supCamera->SetEnabled(true);
}

void TavikFPSController::SwitchToOriginalCamera() {
    if (m_SupCamera) {
        Transform* sup = m_SupCamera->transform();
        // The player is turned to a point five units ahead of the other camera before the main one
        // comes on, so the view direction carries over the switch.
        m_MouseLook.LookAt(sup->position() + sup->forward() * 5, transform(), m_Camera ? m_Camera->transform() : nullptr);
        m_SupCamera->SetEnabled(false);
    }
    if (m_Camera) m_Camera->SetEnabled(true);
}

void TavikFPSController::TurnOnNightVision() {
    if (auto* starter = gameObject()->GetComponentInChildren<PostprocessStarter>(true)) starter->SetEnabled(true);
}

void TavikFPSController::TurnOffNightVision() {
    if (auto* starter = gameObject()->GetComponentInChildren<PostprocessStarter>(true)) starter->SetEnabled(false);
}

}  // namespace game
