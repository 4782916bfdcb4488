#pragma once
// The player controller (src/player) as the weapons, the enemies, the mission, the HUD, the bosses
// and the modes call it. Implemented by TavikFPSController, the component on the player's root
// object tagged "MainCharacter"; reached through IGameManager::MainPlayer() or FindMainPlayer().
#include <string>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "foundation/GameEnums.h"
#include "missionapi/MissionFwd.h"

namespace game {

class ITavikFPSController {
public:
    virtual ~ITavikFPSController() = default;

    // ---- identity and state
    // True from the player's death until a revive; the mission manager sets it when it handles the death.
    virtual bool DeadAlready() const = 0;
    virtual void SetDeadAlready(bool value) = 0;
    // The player drives a vehicle (the field m_IsDriving).
    virtual bool IsDriving() const = 0;
    // The move input is not zero.
    virtual bool IsInputMoving() const = 0;
    // The character stands on the ground.
    virtual bool IsGround() const = 0;
    // A platform box carries the player (set by UpdateSubMove).
    virtual bool IsInMaSatBox() const = 0;
    virtual bool IsStealth() const = 0;
    // The player rides the zip-line rope.
    virtual bool isRoping() const = 0;
    // A finger is on the screen.
    virtual bool isTouchingOnScreen() const = 0;
    // The infrared goggles are in use (the player's perception record then makes no footstep sounds).
    virtual bool IsUsingKinhHongNgoai() const = 0;
    // Above 0 while the player melee-dashes (bullets add it to their hit-test speed).
    virtual float MeleeDashSpeed() const = 0;
    // Above 0 while the shield or the revive protection is up.
    virtual float GetShieldTimer() const = 0;
    // The current movement vector; the motorbike's velocity while driving (bosses lead shots with x, z).
    virtual engine::Vector3 GetMoveDir() const = 0;
    // The weapon held now.
    virtual WeaponMode CurrentWeaponMode() const = 0;
    virtual void SetCurrentWeaponMode(WeaponMode mode) = 0;
    virtual WeaponName CurrentWeaponName() const = 0;
    virtual void SetCurrentWeaponName(WeaponName name) = 0;
    // The held weapon's object (its IFirstBaseGun is the weapon), or null.
    virtual engine::GameObject* WeaponObj() const = 0;
    // The gun of WeaponObj, or null.
    virtual IFirstBaseGun* GetCurrentFirstGun() const = 0;
    // The first-person camera.
    virtual engine::Camera* MainCamera() const = 0;
    // The main and the weapon-fire audio sources.
    virtual engine::AudioSource* GetAudioSource() const = 0;
    virtual engine::AudioSource* GetFireSource() const = 0;
    // The throwing point.
    virtual engine::Transform* ThrowObjectSpawn() const = 0;
    // The held jetpack, or null.
    virtual IFirstJetPack* m_JetPack() const = 0;
    // The current melee auto-target, or null.
    virtual engine::GameObject* GetMeleeTarget() const = 0;
    // The player's own perception record (team 0 and its allied teams); every player projectile is stamped with its team.
    virtual ITargetScript* GetTargetScript() const = 0;
    // Replaces the record GetTargetScript returns, and nothing else.
    virtual void SetTargetScriptManually(ITargetScript* target) = 0;
    // The run's replay record itself (not a copy): guns append fire entries, the mission stamps its end time.
    virtual MissionReplayData& GetReplayData() = 0;
    // Cheat invulnerability written by the developer console: while set, the player ignores every
    // hit that the revive protection would ignore.
    virtual bool GodModeCheat() const = 0;
    virtual void SetGodModeCheat(bool value) = 0;
    // The grenade cap and the grenades held.
    virtual int MAX_GRENADE_AMOUNT() const = 0;
    virtual int m_CurrentGrenadeAmount() const = 0;
    virtual void SetCurrentGrenadeAmount(int amount) = 0;

    // ---- time
    // Time runs at normal speed while this timer (seconds of game time) is above 0.
    virtual void SetStopSlowMotion(float seconds) = 0;
    // While true the game keeps normal time.
    virtual void SetForceStopSlowMotion(bool value) = 0;

    // ---- weapons
    // The one way to change the held weapon: builds it from its template and calls its InitGun.
    virtual void SetWeaponMode(WeaponMode mode, WeaponName name, int ammo, IPickableItem* pickItem) = 0;
    // The first-person template of a weapon through the mission's object cache (NONE: the mode's default gun).
    virtual engine::GameObject* LoadWeapon(WeaponMode mode, WeaponName name) = 0;
    // The pickable template "Prefabs/Pickable/Drop"+name, or null for modes without a drop form.
    virtual engine::GameObject* LoadDropWeapon(WeaponMode mode, WeaponName name) = 0;
    // Stores recoil angles in degrees (x upward, y sideways) that the look code adds to the view.
    virtual void Recoil(float x, float y) = 0;
    // Makes the record the current lock-on (the view turns to enemy + localAimPos).
    virtual void SetLockTarget(const LockTargetEnemy& record) = 0;
    // Ends the lock-on (crosshair, field of view and sniper model back).
    virtual void UnlockTarget() = 0;
    // Dashes toward the target at that speed for that time and ends with a MELEE hit of FirstHandDmg.
    virtual void StartMeleeDash(engine::GameObject* target, float time, float speed) = 0;
    // Refreshes the per-frame HUD state (crosshair mode, buttons).
    virtual void ProcessHUD() = 0;
    // Throws the held weapon as a pickable; nothing while dead, driving or after a win.
    virtual void ThrowCurrentGun(bool canPickBack) = 0;
    // Raises the shield; nothing when dead, without shields left or while one is active.
    virtual void ActiveShield() = 0;
    // Picks up the item in reach, or else the tutorial's item, turning toward it when out of reach.
    virtual engine::Routine PickItemManual() = 0;
    // Adds or removes a pickable item of the list examined each frame.
    virtual void AddPickable(IPickableItem* item) = 0;
    virtual void RemovePickable(IPickableItem* item) = 0;
    // True when the mission's designed weapon is kept and the base-attack gun is not dropped.
    virtual bool IsEquippedGunIgnored() const = 0;

    // ---- damage, death and revive (each ignored while protected, dead, after a win or a lost match)
    // An enemy bullet or a thrown item kills the player (also the engine message "Damage").
    virtual void Damage(BulletInfo* info) = 0;
    // An explosion kills the player (also the engine message "Damage").
    virtual void Damage(ExplosionInfo* info) = 0;
    // A melee hit kills the player whatever the amount; the death message names the last attacker.
    virtual void Damage(float d) = 0;
    // Stores the attacking agent just before its melee damage (also the message "UpdateObjectMelee").
    virtual void UpdateObjectMelee(IBaseScript* attacker) = 0;
    // Kills the player with the localized reason key as a lasting death message, no reborn point.
    virtual void DamageWithReason(float d, const std::string& reasonKey) = 0;
    // A routine the caller starts: kills the player by a hazard (protection pierced by isXuyenBatTu)
    // and hands the reborn point and reload flag to the mission manager's death routine.
    virtual engine::Routine MainPlayerDieByDeathBox(const std::string& nguyennhan, engine::Transform* rebornTransform,
                                                    bool reloadScene, bool isXuyenBatTu) = 0;
    // Revives the player, at the point when one is given, with a short protection and the shield visual.
    virtual void HoiSinh(engine::Transform* rebornTransform) = 0;
    // Places the player (or the driven vehicle); BP above 0 becomes the mission's battle points.
    virtual void RebornWithPosition(engine::Vector3 position, engine::Quaternion rotation, int BP) = 0;
    // Invulnerability for that many seconds without the shield visual.
    virtual void SetGodTimerWithoutVisualEffect(float seconds) = 0;
    // Opens the hit overlay unless a recorded run is replayed.
    virtual void BloodSpatterEffect() = 0;
    // The revive's reset; closes an open hit overlay.
    virtual void ReInit() = 0;

    // ---- view
    // Turns the player toward the object at that speed.
    virtual void RotateToTarget(engine::GameObject* target, float speed) = 0;
    // Shakes the view for `timer` real seconds, starting at `intensity`.
    virtual void StartCameraShake(float intensity, float timer) = 0;
    // Switches the character collider, and with it the movement, on or off.
    virtual void SetCharacterController(bool on) = 0;

    // ---- vehicles, platforms and sites
    // The motorbike's velocity each frame (also the message "UpdateCurrentBikeSpeed").
    virtual void UpdateCurrentBikeSpeed(engine::Vector3 velocity) = 0;
    // A carried step: the extra displacement and whether a platform box carries the player.
    virtual void UpdateSubMove(engine::Vector3 subMove, bool isDelayMove) = 0;
    // The player stands at a bomb site.
    virtual void SetGoBomb(bool value) = 0;
};

// The animated gun crosshair, one of the player's controls held by the HUD root.
class ITavikGunCrossHair {
public:
    virtual ~ITavikGunCrossHair() = default;
    // When the crosshair is shown, runs its fire-kick position and colour tweens over `duration`.
    virtual void FireAnimation(float duration) = 0;
    // Pulls every piece zoomLevel units toward the centre over `duration` (lock-on).
    virtual void ZoomInTween(float duration, float zoomLevel) = 0;
    // Returns every piece to its rest position over `duration` (end of lock-on).
    virtual void ZoomOutTween(float duration) = 0;
};

// The move stick of the touch controls (held by the HUD root as its live move control).
class ITavikMoveStick {
public:
    virtual ~ITavikMoveStick() = default;
    // Sets the stick's scale factor (the layout editor's joystick scale).
    virtual void SetScale(float scale) = 0;
};

// The scene's player: the cached controller while it lives, else the controller on the object
// tagged "MainCharacter" (then cached); null when there is none. The mission manager's MainPlayer
// answers with this lookup.
ITavikFPSController* FindMainPlayer();

}  // namespace game
