#pragma once
// The player's weapons and the projectiles (src/weapons) as the player, the enemies, the mission,
// the HUD, the bosses and the modes call them.
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "foundation/GameEnums.h"
#include "missionapi/MissionFwd.h"

namespace game {

// The display model of a gun in the base-attack gun picker (designer data).
struct GunModelData {
    engine::Ref<engine::GameObject> prefab;        // template of the model
    engine::Ref<engine::GameObject> goldenPrefab;  // template of its golden-skin model
    float size = 500;                              // display size
    float offset = 0;                              // horizontal offset in the picker
};
// One designer-set pair of the picker's array.
struct SerialiableGunModelData {
    WeaponName key = WeaponName::NONE;
    GunModelData value;
};
// The picker's models by gun; made empty, filled from the array in order.
using GunModelDictionary = std::map<WeaponName, GunModelData>;

// The gun component on the player's current weapon object (FirstBaseGun and the classes derived
// from it, one per weapon class). The class-specific operations are the IFirst* interfaces below,
// implemented by the same component.
class IFirstBaseGun {
public:
    virtual ~IFirstBaseGun() = default;
    // Binds the weapon to the player, sets both ammunition counts and keeps the skin ("Golden" or
    // empty) as CustomSkinName; called right after the weapon object is made, before its first frame.
    virtual void InitGun(ITavikFPSController* controller, int ammo, int secondaryAmmo, const std::string& gunSkin) = 0;
    // Sets both ammunition counts.
    virtual void SetAmmo(int ammo, int secondaryAmmo) = 0;
    // Rounds left; 1000 or more counts as unlimited.
    virtual int GetAmmo() const = 0;
    // Secondary rounds left (the submachine gun's grenades); the player compares it with 0.
    virtual int m_SecondaryAmmo() const = 0;
    // Seconds before the next secondary shot (the HUD's grenade-button cool-down after one).
    virtual float SecondaryFireCd() const = 0;
    virtual float GetSecondaryFireCd() const = 0;
    // One trigger pull when cool-down and ammunition allow; true when a shot (or strike) happened.
    virtual bool Fire(bool updateCrossHair) = 0;
    // One secondary round when its own cool-down allows; true when it fired.
    virtual bool FireSecondary() = 0;
    // Whether lock-on may start now.
    virtual bool CanAim() = 0;
    // Sets and clears the gun's locking flag.
    virtual void LockTarget() = 0;
    virtual void UnLockTarget() = 0;
    // The frame's vertical and horizontal look input (degrees) for the weapon sway.
    virtual void OnMouseLook(float x, float y) = 0;
    // The grenade-throw animation trigger.
    virtual void OnNemLuu() = 0;
    // The gun model's death trigger; called once when a hit kills the player.
    virtual void OnDie() = 0;
    // Marks the weapon as equipped from a pickup.
    virtual void SetGetFromPick() = 0;
    // Hook hand on (made with its rope animations) or off (ended and destroyed).
    virtual void SetHook(bool on) = 0;
    virtual bool IsHooking() const = 0;
    // The left-hand hook object that survives a change of weapon; the setter hands it to this weapon.
    virtual engine::GameObject* GetHandHookObj() const = 0;
    virtual void SetHandHookObj(engine::GameObject* hand) = 0;
    // Rope pose and the rope-holding hand on or off.
    virtual void SetDuDay(bool on) = 0;
    // True while the rope hand exists.
    virtual bool IsHandOnRope() const = 0;
    virtual engine::GameObject* GetHandRopeObj() const = 0;
    virtual void SetHandRopeObj(engine::GameObject* hand) = 0;
    // Driving pose on or off.
    virtual void SetDriving(bool on) = 0;
};

// The boomerang weapon.
class IFirstBoomerang {
public:
    virtual ~IFirstBoomerang() = default;
    // The thrower's transform.
    virtual engine::Transform* source() const = 0;
    virtual void SetSource(engine::Transform* thrower) = 0;
    // Aims a ray of 100 from the camera and flies to what it meets; true when the throw is taken.
    virtual bool Launch() = 0;
};

// Bare hands.
class IFirstHand {
public:
    virtual ~IFirstHand() = default;
    // The hand animator's "stealth" flag.
    virtual void SetStealthMode(bool on) = 0;
};

// The jetpack (the player keeps it as m_JetPack while equipped).
class IFirstJetPack {
public:
    virtual ~IFirstJetPack() = default;
    virtual bool CanJump() const = 0;
    virtual float JumpMultiplier_Jetpack() const = 0;
    // Clears CanJump, restarts the recharge, plays the jump sound and animation.
    virtual void Jump() = 0;
    virtual bool CanDash() const = 0;
    // Starts the dash reload, sound, animation and particles.
    virtual void Dash() = 0;
    virtual float DashTime() const = 0;   // seconds
    virtual float DashSpeed() const = 0;  // metres per second
    // The dash end animation, particles off.
    virtual void EndDash() = 0;
    // A melee strike: its animation and the swing's cool-down; false (nothing done) while the
    // last strike's cool-down runs, and the player deals no damage then.
    virtual bool OnMelee() = 0;
};

// The light saber; its swing is IFirstBaseGun::Fire(true). Found among the player's descendants.
class IFirstLightSaber {
public:
    virtual ~IFirstLightSaber() = default;
};

// The sniper rifle.
class IFirstSniper {
public:
    virtual ~IFirstSniper() = default;
    // Shows or hides every renderer of the rifle model; nothing when already so.
    virtual void SetVisual(bool on) = 0;
    // Appends the shot's fire record to the player's replay.
    virtual void LogFireEventForReplaying() = 0;
};

// The throwable-prop weapon.
class IFirstThrowable {
public:
    virtual ~IFirstThrowable() = default;
    // Where a held prop is placed.
    virtual engine::Transform* ThrowItemRoot() const = 0;
};

// The bullet and effect pools of the mission scene (BulletManager, on its own object "BulletManager").
class IBulletManager {
public:
    virtual ~IBulletManager() = default;
    // The scene's manager, made on first use: the kept one while it lives; else an existing object
    // "BulletManager" with an implementation; else a new object "BulletManager" with the registered
    // class "BulletManager"; Init runs once on each newly kept manager. Null (logged once) when no
    // library registered the class.
    static IBulletManager* Instance();

    // Loads the templates and clips and builds the pools.
    virtual void Init() = 0;
    // A pooled hit effect at a point; with the flag also the flesh-hit sound.
    virtual engine::GameObject* CreateBulletHitEff(engine::Vector3 pos, engine::Quaternion rot, bool playSound) = 0;
    // A pooled miss effect; null when there is no miss pool.
    virtual engine::GameObject* CreateBulletMissEff(engine::Vector3 pos, engine::Quaternion rot) = 0;
    // The special hit effect with the flesh sound (destroyed after 5 s).
    virtual engine::GameObject* CreateBulletHitSpecialEff(engine::Vector3 pos, engine::Quaternion rot) = 0;
    // The shield-hit effect (destroyed after 3 s).
    virtual engine::GameObject* CreateBulletShieldEff(engine::Vector3 pos, engine::Quaternion rot) = 0;
    // One of the flesh-impact clips at the point.
    virtual void PlayBulletHitSound(engine::Vector3 hitPoint) = 0;
    // A pooled enemy bullet, placed and active; arming it is the caller's.
    virtual engine::GameObject* CreateAIBullet(engine::Vector3 pos, engine::Quaternion rot) = 0;
    // One armed player bullet (Euler angles in degrees), recorded in the replay.
    virtual engine::GameObject* CreatePistolBullet(engine::Vector3 pos, engine::Vector3 rotEuler, float damage,
                                                   float bulletSpeed, float throughPercent) = 0;
    // One shotgun volley, recorded once in the replay with `number`.
    virtual void CreateShotGunBullets(engine::Vector3 pos, engine::Vector3 rotEuler, int number, float damage,
                                      float speed, float colLength) = 0;
};

// The grappling hook's line, on the hook hand object.
class IDrawHooker {
public:
    virtual ~IDrawHooker() = default;
    virtual engine::Vector3 TargetPoint() const = 0;
    virtual void SetTargetPoint(engine::Vector3 point) = 0;
    // Shoots the line to the point when maxDistance is 0 or less, else along the direction for
    // maxDistance metres; sets HookDone when it arrives.
    virtual engine::Routine ShootHooker(engine::Vector3 target, float maxDistance) = 0;
    virtual bool HookDone() const = 0;
    virtual void SetHookDone(bool value) = 0;
    // Destroys the line's end object and stops the visual.
    virtual void RemoveHookLine() = 0;
    virtual bool IsMoving() const = 0;
    virtual void SetIsMoving(bool value) = 0;
};

// A zip-line rope placed in a level; the player keeps the site's rope and hands it to the ride.
class IRope {
public:
    virtual ~IRope() = default;
};

// The ride on a zip line (RopeController, added to the player's object by class name).
class IRopeController {
public:
    virtual ~IRopeController() = default;
    // Binds the ride to the rope and starts it.
    virtual void Init(IRope* rope) = 0;
    // One step of the ride; the player calls it instead of its own movement.
    virtual void Move() = 0;
    // Destroys the rope's object and the controller.
    virtual void Finish() = 0;
};

// A thrown item in flight (ThrowingItem, added by class name to thrown props and guns).
class IThrowingItem {
public:
    virtual ~IThrowingItem() = default;
    // Seconds before it removes its object (or itself when isImmotal); 4 by default.
    virtual float LifeTimer() const = 0;
    virtual void SetLifeTimer(float seconds) = 0;
    // When set, only the component goes at the end of its life (a thrown gun that stays a pickup).
    virtual bool isImmotal() const = 0;
    virtual void SetIsImmotal(bool value) = 0;
    // Marks the item as thrown by an enemy.
    virtual void SetAIThrow(bool isAI) = 0;
    // Stores the target point and launches at once.
    virtual void SetTarget(engine::Vector3 target) = 0;
};

// A rocket.
class IRPG7Bullet {
public:
    virtual ~IRPG7Bullet() = default;
    // Sets the rocket's team only (bosses pass 1, enemy guns their agent's team).
    virtual void UpdateTeamID(int teamID) = 0;
    // Sets damage, team, blast radius and the ragdoll request of the player's rockets.
    virtual void UpdateRPGDamage(float damage, float blastRadius, int teamID, bool useRagdoll) = 0;
};

// A homing missile.
class IHomingMissile {
public:
    virtual ~IHomingMissile() = default;
    // Gives the missile its target, makes its collider a trigger and clears its lost-target flag.
    virtual void Init(engine::Transform* target) = 0;
};

}  // namespace game
