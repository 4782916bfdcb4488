#pragma once
// The base of every weapon the player holds in first person (FirstBaseGun, on the root of the
// weapon object the player makes from its template): ammunition and its rule (1000 or more never
// runs out), the fire cool-down in game time, the shot's noise for the enemies and its sound, the
// recoil of the gun row, the sway against the look input, the crosshair kick, attachments by
// unlock, golden skins, the base-attack damage, the hook and zip-line hands and the laser's
// visibility. The classes derived from it decide what one shot does; they run their `init` on
// their first frame (the base class's own first frame does nothing).
//
//   auto* gun = Instantiate(templ)->GetComponent<IFirstBaseGun>();
//   gun->InitGun(player, 30, 0, "");        // before its first frame
//   gun->Fire(true);                          // the fire button
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "foundation/GameEnums.h"
#include "foundation/GunConfig.h"
#include "missionapi/Handle.h"
#include "missionapi/IPlayer.h"
#include "missionapi/IWeapons.h"

namespace game {

class FirstBaseGun : public engine::Behaviour, public IFirstBaseGun {
public:
    // ---- designer fields (defaults when the object is created)
    std::string ANIM_W_ON = "w_on", ANIM_W_GET = "w_get", ANIM_IDLE = "idle", ANIM_FIRE_A = "fire_a",
                ANIM_FIRE_B = "fire_b", ANIM_FIRE_C = "fire_c", ANIM_RUN = "run";
    engine::Ref<engine::GameObject> BulletSpawn;  // where shots leave (position and forward axis)
    float FireRate = 5;                           // shots per second
    float FireCd = 0;                             // game seconds before the next shot
    float mSecondaryFireCd = 0;                   // "SecondaryFireCd"
    float SecondaryFireRate = 2;
    int Damage = 10;
    int m_Ammo = 10;
    int mSecondaryAmmo = 0;  // "m_SecondaryAmmo"
    WeaponMode mode = WeaponMode::PISTOL;
    WeaponName weaponName = WeaponName::NONE;
    engine::Ref<engine::Transform> FlashSpawn;
    engine::Ref<engine::GameObject> FlashObject;
    engine::Ref<engine::AudioSource> FireSoundSrc;
    Handle<ITavikFPSController> controller;
    engine::Ref<engine::AudioClip> m_FireSound;
    float FireSoundDistance = 30;
    engine::Ref<engine::Transform> LaserTransform, ScopeTransform;
    engine::Ref<engine::GameObject> LaserParticle, LaserLineRenderer;
    engine::Ref<engine::Animation> m_Animation;
    engine::Ref<engine::Animator> m_Animator;
    int AnimRunHash = 0, AnimFiringHash = 0, AnimFireHash = 0, AnimNemLuuHash = 0, AnimDieHash = 0,
        AnimRopeHash = 0, AnimRopeStartHash = 0, AnimRopeEndHash = 0, lookupHash = 0, lookrightHash = 0,
        runspeedHash = 0, firespeedHash = 0;
    bool IsGetFromPick = false;
    float MAX_LOOK = 14;
    float LOOK_TIME = 0.3f;
    float Current_Look_X = 0, Current_Look_Y = 0, Target_Look_X = 0, Target_Look_Y = 0;
    bool mWeaponOnAlready = false;
    bool NeedSetAlwayRender = true;
    engine::Ref<engine::GameObject> m_HandHookObj;
    bool m_IsHooking = false;
    engine::Ref<engine::GameObject> m_HandRopeObj;
    std::optional<GunConfig> cfg;
    std::string CustomSkinName;
    bool mUnlockLaser = false, mUnlockScope = false;
    bool mLockingTarget = false;

    // ---- IFirstBaseGun
    void InitGun(ITavikFPSController* player, int ammo, int secondaryAmmo,
                 const std::string& gunSkin) override;
    void SetAmmo(int ammo, int secondaryAmmo) override;
    int GetAmmo() const override { return m_Ammo; }
    int m_SecondaryAmmo() const override { return mSecondaryAmmo; }
    float SecondaryFireCd() const override { return mSecondaryFireCd; }
    float GetSecondaryFireCd() const override { return mSecondaryFireCd; }
    // The shared fire step: takes one round (none from 1000 up), raises the first empty magazine,
    // plays the class sound, alerts the enemies and kicks the crosshair; false without ammunition.
    bool Fire(bool updateCrossHair) override;
    // One secondary round, without a cool-down of its own here; false when none is left.
    bool FireSecondary() override;
    bool CanAim() override { return true; }
    void LockTarget() override { mLockingTarget = true; }
    void UnLockTarget() override { mLockingTarget = false; }
    void OnMouseLook(float x, float y) override;
    void OnNemLuu() override;
    void OnDie() override;
    void SetGetFromPick() override { IsGetFromPick = true; }
    void SetHook(bool on) override;
    bool IsHooking() const override { return m_IsHooking; }
    engine::GameObject* GetHandHookObj() const override { return m_HandHookObj.get(); }
    void SetHandHookObj(engine::GameObject* hand) override;
    void SetDuDay(bool on) override;
    bool IsHandOnRope() const override { return static_cast<bool>(m_HandRopeObj); }
    engine::GameObject* GetHandRopeObj() const override { return m_HandRopeObj.get(); }
    void SetHandRopeObj(engine::GameObject* hand) override;
    void SetDriving(bool on) override;

    // ---- the rest of the weapon's operations
    // The base set-up: gun row, spawn point, class sound, animator identifiers and run speed,
    // driving pose, fire source, attachments by unlock and the skin.
    virtual void init();
    // The fire-button cool-down picture and the crosshair's kick, over one cool-down.
    void UpdateCrossHair();
    void SetFirespeedAnim(float speed);
    // Stops the hook hand's fixed-rotation component (the hand then follows the camera).
    void DisableHookFixRotation();
    // The damage of the base-attack gun table for this weapon, when the player carries the gun
    // record; a weapon without a row keeps the damage its set-up gave it.
    void BSNBulletsInit();
    // One recoil kick within the gun row's bounds; nothing without a row or with an all-zero row.
    void RecoilOnShot();
    void SetCustomSkin();
    void SetFirstModelAlwayRender();

    // 1 / FireRate, with a positive rate (a rate of 0 or less counts as the default 5, logged).
    float CoolDown() const;
    // The player holding the weapon: the bound one, else the mission's.
    ITavikFPSController* Player();

    void Start() override {}
    void Update() override;

protected:
    // The laser rule for a dot and a beam; `refresh` recomputes the beam before it is shown.
    void UpdateLaser(engine::GameObject* dot, engine::GameObject* beam, bool refresh);
    // The bullet weapons' shared steps after the projectile: "fire" and "firing", the muzzle
    // flash of FlashSpawn when given, the class fire sound, recoil.
    void SetFireAnimation();
    void MuzzleFlash(engine::Transform* flashSpawn);
    void PlayClassFireSound();
    void StopSlow(float seconds);
    // A copy of FlashObject under the flash point, turned -90 degrees about its forward axis,
    // destroyed after `life` seconds.
    void AttachedMuzzleFlash(float life);
    // Shows or hides an attachment.
    static void SetShown(engine::Transform* t, bool on);
    static void SetShown(engine::GameObject* go, bool on);

private:
    engine::Routine DestroyHandAfter(engine::Ref<engine::GameObject> hand, float delay, bool hook);
    engine::Routine RopePoseNextFrame();
};

}  // namespace game
