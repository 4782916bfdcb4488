#pragma once
// The view record of the player: turns the player object (yaw) and its camera (pitch) from the look
// axes "Mouse X" and "Mouse Y", toward a target, or onto a point, within designer-set limits.
//
// Designer fields come first (they are read from a scene as one object, "m_MouseLook": {...}); the
// target rotations and the limit switch are runtime state.
#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

namespace game {

class MouseLook {
public:
    float XSensitivity = 2;  // degrees of yaw per unit of "Mouse X"
    float YSensitivity = 2;  // degrees of pitch per unit of "Mouse Y"
    bool clampVerticalRotation = true;
    float MinimumX = -90, MaximumX = 90;  // pitch limits, degrees
    float MinimumY = -60, MaximumY = 60;  // yaw limits, degrees; only while the yaw limit is on
    bool smooth = false;
    float smoothTime = 5;  // easing rate per second of scaled time

    engine::Quaternion m_CharacterTargetRot;
    engine::Quaternion m_CameraTargetRot;
    bool m_isDriving = false;
    bool m_isHook = false;
    engine::Ref<engine::Transform> m_Character;
    bool m_ShouldCheckLimitAngle = false;

    void Init(engine::Transform* character, engine::Transform* camera, bool isDriving);
    // One look step from the axes; xRot and yRot are the raw pitch and yaw increments (without recoil).
    void LookRotation(engine::Transform* character, engine::Transform* camera, const engine::Vector3& RecoilVec,
                      float& xRot, float& yRot);
    // A turn by the given yaw and pitch increments (degrees).
    void LookTarget(engine::Transform* character, engine::Transform* camera, float speed_h, float speed_v);
    // Faces the point: the character turns on its own height, the camera looks straight at it.
    void LookAt(const engine::Vector3& targetPosition, engine::Transform* character, engine::Transform* camera);
    void SetHook(bool isHook, float minY, float maxY, float minX, float maxX);
    void SetShouldCheckLimitAngle(bool value) { m_ShouldCheckLimitAngle = value; }

    // The pitch of q clamped to [MinimumX, MaximumX].
    engine::Quaternion ClampRotationAroundXAxis(engine::Quaternion q) const;
    // The yaw of q clamped to [MinimumY, MaximumY]; touching a limit while the limit is on sends
    // "StopLockingTarget" to the character's object.
    engine::Quaternion ClampRotationAroundYAxis(engine::Quaternion q);

private:
    void Apply(engine::Transform* character, engine::Transform* camera);
};

// Scene files give the designer fields as an object; keys it lacks keep their values.
void to_json(nlohmann::json& j, const MouseLook& m);
void from_json(const nlohmann::json& j, MouseLook& m);

}  // namespace game
