#pragma once
// The level components of the mission runtime (src/mission: spawners, pickups, destructibles,
// hazards, switches, doors, objectives, cut scenes, timers) as the player, the weapons, the
// enemies, the HUD, the bosses and the modes call them. Their other public operations are targets
// of the scenes' callback lists and are called by name only.
#include <string>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "foundation/GameEnums.h"
#include "missionapi/MissionFwd.h"

namespace game {

// An enemy spawner (AISpawner).
class IAISpawner {
public:
    virtual ~IAISpawner() = default;
    // Registers the animated body of a child enemy that died (kept until the spawner clears them).
    virtual void AddCorpse(engine::GameObject* body) = 0;
    // The unit template to spawn.
    virtual engine::GameObject* AIPrefabs() const = 0;
    virtual void SetAIPrefabs(engine::GameObject* templ) = 0;
    // Makes one unit from AIPrefabs; none (a pending spawn is counted) while paused or held by the
    // off-screen check.
    virtual engine::GameObject* SpawnAIGameObject() = 0;
};

// A level pickup (PickableItem): weapons, grenades, hook, blink, boomerangs and throwable props.
class IPickableItem {
public:
    virtual ~IPickableItem() = default;
    virtual game::WeaponMode WeaponMode() const = 0;
    virtual game::WeaponName WeaponName() const = 0;
    // The rounds given when it is taken.
    virtual int Ammo() const = 0;
    virtual void SetAmmo(int ammo) = 0;
    virtual int GetSecondaryAmmo() const = 0;
    virtual void SetSecondaryAmmo(int ammo) = 0;
    // The pickup is a gun the player threw.
    virtual bool IsGunThrew() const = 0;
    virtual void SetIsGunThrew(bool value) = 0;
    // The equipped base-attack gun: no unlock-tree ammunition bonus is added at creation.
    virtual bool bsnEquippedGun() const = 0;
    virtual void SetBsnEquippedGun(bool value) = 0;
    // Where a picked prop sits in the throwing hand.
    virtual engine::Vector3 ThrowableLocalPos() const = 0;
    virtual engine::Vector3 THrowableLocalEul() const = 0;
    // Damage when thrown at an enemy; 0 makes the throw stun instead.
    virtual int ThrowDamage() const = 0;
    // −1 while being picked or out of pick range from the camera, else the angle in degrees between
    // the camera's forward and the direction to the item.
    virtual float CanPick() = 0;
    // The item flies to the owner over `delay` seconds.
    virtual void Pick(float delay, engine::GameObject* owner) = 0;
    // Runs its pick-up callbacks, unregisters from the player and destroys its object.
    virtual void Destroy() = 0;
    // Its marker over the item, plain or highlighted, or hidden.
    virtual void ShowPickableIndicator(bool highlight) = 0;
    virtual void HidePickableIndicator() = 0;
    // Turns the rim highlight off.
    virtual void ClearGreen() = 0;
    // Plays "Sounds/PickItem" on the source.
    virtual void CreateSound(engine::AudioSource* source) = 0;
};

// A destructible (Breakable): glass and props that crack and shatter.
class IBreakable {
public:
    virtual ~IBreakable() = default;
    // A bullet or blast hit at the point, along the direction; a hit of team 0 pays its points.
    virtual void BulletHit(engine::Vector3 position, engine::Vector3 direction, BulletInfo* info) = 0;
    // Breaks it now.
    virtual void BreakFunction() = 0;
    // Breaks it with an explosion force from its configured point.
    virtual void BreakFunctionWithForce() = 0;
    virtual bool IsBroken() const = 0;
    // Already cracked.
    virtual bool Cracked() const = 0;
};

// A hazard volume that kills the player and may hurt enemies (DeathBox).
class IDeathBox {
public:
    virtual ~IDeathBox() = default;
    // A paused volume ignores everything.
    virtual bool IsPause() const = 0;
    virtual void SetIsPause(bool value) = 0;
    // A ground marker that goes with the volume (a falling rock's).
    virtual void SetIndicator(engine::GameObject* marker) = 0;
};

// Pauses and resumes the death volumes under it (TurnOffDeathBox).
class ITurnOffDeathBox {
public:
    virtual ~ITurnOffDeathBox() = default;
    virtual void EnableDeathBox() = 0;
    virtual void DisableDeathBox() = 0;
};

// A door's one-shot animation list (AnimationTrigger).
class IAnimationTrigger {
public:
    virtual ~IAnimationTrigger() = default;
    // It has fired.
    virtual bool IsTriggerAlready() const = 0;
    virtual void StartTrigger() = 0;
};

// An infrared-goggles post with its own camera (KinhHongNgoaiController).
class IKinhHongNgoaiController {
public:
    virtual ~IKinhHongNgoaiController() = default;
    // The substitute camera.
    virtual engine::Camera* SupCamera() const = 0;
    // Turns that camera from the look axes with its own sensitivities and yaw limits.
    virtual void LookRotation() = 0;
    // Remembers the camera's local rotation.
    virtual void Init() = 0;
    // Run its turn-on and turn-off callback lists.
    virtual void ExcuteTurnOnKinh() = 0;
    virtual void ExcuteEventTurnOffKinh() = 0;
};

// The scene's cut-scene player (CutSceneManager, on the scene object "CutSceneManager").
class ICutSceneManager {
public:
    virtual ~ICutSceneManager() = default;
    // The kept one while it lives, else the one on the scene object "CutSceneManager"; null without.
    static ICutSceneManager* Instance();
    // Ends the cut scene: the player, the level objects and the HUD come back.
    virtual void StopCutScene() = 0;
};

// A timed trigger (TimerTrigger).
class ITimerTrigger {
public:
    virtual ~ITimerTrigger() = default;
    virtual bool IsPaused() const = 0;
    virtual void SetIsPaused(bool value) = 0;
    // Clears IsPaused and restarts the countdown.
    virtual void SetUnpause() = 0;
};

// A zombie swarm spawner (ZombieSwarmSpawner).
class IZombieSwarmSpawner {
public:
    virtual ~IZombieSwarmSpawner() = default;
    virtual void UnPause() = 0;
    virtual void SetPause() = 0;
    // Its count of spawned enemies back to 0.
    virtual void ResetEnemySpawned() = 0;
};

// A gun rack of a boss arena (InteractItem).
class IInteractItem {
public:
    virtual ~IInteractItem() = default;
    // A dash hit the rack: its gun drops (or the rack goes when it already dropped).
    virtual void DropGuns() = 0;
    // The tongue attack destroys the rack.
    virtual void Destroy() = 0;
};

}  // namespace game
