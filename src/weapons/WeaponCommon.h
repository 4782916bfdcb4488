#pragma once
// What every weapon and projectile of this folder reads of the game around it: the player's unlock
// masks, the combat tunables of the "Other" table, the mission's clocks and the player's team, and
// small shot helpers.
#include <memory>
#include <string_view>

#include "engine/Math.h"
#include "foundation/CombatConfig.h"
#include "foundation/GameEnums.h"
#include "missionapi/MissionFwd.h"

namespace engine {
class Transform;
}

namespace game::weapons {

// The logged-in player's unlock masks; all clear without a profile.
UnlockMasks PlayerUnlocks();
bool GunBasicUnlocked(GunBasicUnlockEnum e);
bool GunAdvanceUnlocked(GunAdvanceUnlockEnum e);
bool CharacterUnlocked(CharacterUnlockEnum e);

// The combat tunables of the "Other" table; a record of zeros while the tables are not read.
std::shared_ptr<const CombatConfig> Tunables();

// `value` when it is above 0; otherwise `fallback`, with a warning naming `what` once per World.
float PositiveOr(float value, float fallback, std::string_view what);

// The mission manager's scaled seconds since the level loaded (the engine's without a manager).
float ScaledTimeSinceLevelLoad();
// The mission manager's real frame time (the engine's unscaled frame time without a manager).
float RealDeltaTime();

// The player (the mission manager's, else the scene's), or null.
ITavikFPSController* MainPlayer();
// The team number of the player's perception record; 0 without one.
int PlayerTeam(ITavikFPSController* player);
// The player's camera transform, or null.
engine::Transform* PlayerCamera(ITavikFPSController* player);
// The scene's main camera transform: the player's camera, else the camera tagged "MainCamera".
engine::Transform* MainCameraTransform();

// A weapon class's fire rate by the player's fire-rate unlocks, and its animation speed (the
// rate over the ladder's first step). A ladder without a positive step keeps `templateRate`
// (logged once); the animation speed is then 1.
struct FireRateStep {
    float rate = 0;
    float firespeed = 1;
};
FireRateStep FireRateOf(CombatGunClass c, float templateRate);
// A class's bullet speed by the player's bullet-speed unlocks (0 when the ladder has none).
float BulletSpeedOf(CombatGunClass c);

// The shot's start: spawn position + its forward axis × `ahead`, and its Euler angles in degrees.
void SpawnPose(const engine::Transform* spawn, float ahead, engine::Vector3& position,
               engine::Vector3& euler);

}  // namespace game::weapons
