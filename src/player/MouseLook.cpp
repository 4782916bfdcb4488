/*
 * Keeps two target rotations, yaw for the character and pitch for the camera, and writes them to
 * the transforms. LookRotation and LookTarget add increments to the targets, clamp them and hand
 * them to Apply, while LookAt turns the transforms first and copies the result back into the
 * targets. Init must run first so that the targets match the transforms and the yaw limit has an
 * object to notify. SetHook and Init decide when the yaw limit applies.
 */
#include "player/MouseLook.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "missionapi/MissionNames.h"

namespace game {

using namespace engine;

namespace {

// Brings an angle into 0 up to but not including 360: -200 becomes 160, and 360 becomes 0.
float WrapAngle(float v) {
    while (v < 0) v += 360;
    return std::fmod(v, 360.0f);
}

}  // namespace

void MouseLook::Init(Transform* character, Transform* camera, bool isDriving) {
    m_Character = character;
    m_CharacterTargetRot = character ? character->localRotation() : Quaternion::identity;
    m_CameraTargetRot = camera ? camera->localRotation() : Quaternion::identity;
    m_isDriving = isDriving;
    // Driving only switches the limit on; Init without driving leaves the switch as it was.
    if (isDriving) m_ShouldCheckLimitAngle = true;
}

void MouseLook::LookRotation(Transform* character, Transform* camera, const Vector3& RecoilVec, float& xRot,
                             float& yRot) {
    yRot = Input::GetAxisRaw("Mouse X") * XSensitivity;
    xRot = Input::GetAxisRaw("Mouse Y") * YSensitivity;
    m_CharacterTargetRot = m_CharacterTargetRot * Quaternion::Euler(0, yRot + RecoilVec.y, 0);
    // Pitch is subtracted, so a positive "Mouse Y" and a positive recoil x turn the camera the
    // same way.
    m_CameraTargetRot = m_CameraTargetRot * Quaternion::Euler(-xRot - RecoilVec.x, 0, 0);
    if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);
    if (m_ShouldCheckLimitAngle) m_CharacterTargetRot = ClampRotationAroundYAxis(m_CharacterTargetRot);
    Apply(character, camera);
}

void MouseLook::LookTarget(Transform* character, Transform* camera, float speed_h, float speed_v) {
    m_CharacterTargetRot = m_CharacterTargetRot * Quaternion::Euler(0, speed_h, 0);
    m_CameraTargetRot = m_CameraTargetRot * Quaternion::Euler(-speed_v, 0, 0);
    if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);
    // Here the driving and hook flags decide, not m_ShouldCheckLimitAngle as in LookRotation.
    if (m_isDriving || m_isHook) m_CharacterTargetRot = ClampRotationAroundYAxis(m_CharacterTargetRot);
    Apply(character, camera);
}

void MouseLook::Apply(Transform* character, Transform* camera) {
    if (smooth) {
        // The share of the remaining turn made this frame: a smoothTime of 5 and a frame of 0.02 s
        // give 0.1.
        const float t = smoothTime * Time::deltaTime();
        if (character)
            character->SetLocalRotation(Quaternion::Slerp(character->localRotation(), m_CharacterTargetRot, t));
        if (camera) camera->SetLocalRotation(Quaternion::Slerp(camera->localRotation(), m_CameraTargetRot, t));
    } else {
        if (character) character->SetLocalRotation(m_CharacterTargetRot);
        if (camera) camera->SetLocalRotation(m_CameraTargetRot);
    }
}

void MouseLook::LookAt(const Vector3& targetPosition, Transform* character, Transform* camera) {
    if (character) {
        // Using the character's own height for the target keeps the body upright.
        character->LookAt(Vector3(targetPosition.x, character->position().y, targetPosition.z));
        // The targets take over the new rotations; otherwise the next look step would turn back to
        // the old ones. No limit is applied here, only at that next step.
        m_CharacterTargetRot = character->localRotation();
    }
    if (camera) {
        camera->SetLocalRotation(Quaternion::identity);
        camera->LookAt(targetPosition);
        m_CameraTargetRot = camera->localRotation();
    }
}

// The limits are overwritten in both directions, so the caller that ends a hook must pass the ones
// to go on with.
void MouseLook::SetHook(bool isHook, float minY, float maxY, float minX, float maxX) {
    m_isHook = isHook;
    m_ShouldCheckLimitAngle = isHook;
    MinimumY = minY;
    MaximumY = maxY;
    MinimumX = minX;
    MaximumX = maxX;
}

Quaternion MouseLook::ClampRotationAroundXAxis(Quaternion q) const {
    // With w at 0 the rotation is a half turn and the division below is impossible, so it is
    // returned unclamped.
    if (q.w == 0) return q;
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1;
    // After the division by w, q.x is the tangent of half the pitch. A q.x of 1 means 2 * 45 = 90
    // degrees; clamped to 60, it becomes tan(30), about 0.577.
    float angle = 2 * Mathf::Rad2Deg * std::atan(q.x);
    angle = Mathf::Clamp(angle, MinimumX, MaximumX);
    q.x = std::tan(0.5f * Mathf::Deg2Rad * angle);
    return q.normalized();
}

Quaternion MouseLook::ClampRotationAroundYAxis(Quaternion q) {
    if (q.w == 0) return q;
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1;
    float angle = 2 * Mathf::Rad2Deg * std::atan(q.y);
    // A range reaching past -180 is moved into 0 to 360 together with the angle. Limits of -200
    // and -30 become 160 and 330, and a yaw of -100 becomes 260, which lies between them. The
    // moved limits are stored, so the next call finds a maximum above 180 and wraps only the
    // angle.
    if (MinimumY <= -180) {
        MinimumY = WrapAngle(MinimumY);
        MaximumY = WrapAngle(MaximumY);
        angle = WrapAngle(angle);
    } else if (MaximumY > 180) {
        angle = WrapAngle(angle);
    }
    angle = Mathf::Clamp(angle, MinimumY, MaximumY);
    // The angle is already clamped, so any yaw beyond a limit also counts as touching it.
    if (m_ShouldCheckLimitAngle && (std::fabs(angle - MinimumY) < 0.1f || std::fabs(angle - MaximumY) < 0.1f)) {
        if (m_Character && m_Character->gameObject())
            m_Character->gameObject()->SendMessage(names::kMsgStopLockingTarget, SendMessageOptions::DontRequireReceiver);
    }
    // The tangent repeats every 180 degrees, so a wrapped angle gives the same q.y: 240 and -120
    // both give about -1.73.
    q.y = std::tan(0.5f * Mathf::Deg2Rad * angle);
    return q.normalized();
}

void to_json(nlohmann::json& j, const MouseLook& m) {
    j = nlohmann::json{{"XSensitivity", m.XSensitivity},
                       {"YSensitivity", m.YSensitivity},
                       {"clampVerticalRotation", m.clampVerticalRotation},
                       {"MinimumX", m.MinimumX},
                       {"MaximumX", m.MaximumX},
                       {"MinimumY", m.MinimumY},
                       {"MaximumY", m.MaximumY},
                       {"smooth", m.smooth},
                       {"smoothTime", m.smoothTime}};
}

// A key of the wrong type is skipped like a missing one, and a value that is not an object changes
// nothing.
void from_json(const nlohmann::json& j, MouseLook& m) {
    auto num = [&j](const char* key, float& out) {
        if (auto it = j.find(key); it != j.end() && it->is_number()) out = it->get<float>();
    };
    auto flag = [&j](const char* key, bool& out) {
        if (auto it = j.find(key); it != j.end() && it->is_boolean()) out = it->get<bool>();
    };
    if (!j.is_object()) return;
    num("XSensitivity", m.XSensitivity);
    num("YSensitivity", m.YSensitivity);
    flag("clampVerticalRotation", m.clampVerticalRotation);
    num("MinimumX", m.MinimumX);
    num("MaximumX", m.MaximumX);
    num("MinimumY", m.MinimumY);
    num("MaximumY", m.MaximumY);
    flag("smooth", m.smooth);
    num("smoothTime", m.smoothTime);
}

}  // namespace game
