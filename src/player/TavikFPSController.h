/*
 * Gathers the player's movement, time, camera, lock-on, weapon, ability, protection and replay
 * state in one component and declares the frame stages and calls that work on it. Other subsystems
 * come in through the interface overrides. Many of those defined here just read or store a field,
 * so a stored value takes effect later, when other code reads it, and not within the call. Actions
 * that span frames return engine::Routine and share these fields with the stages. The fields are
 * public except shields_, so several rules rest on callers making the right calls together.
 */
#pragma once
// The player: the first-person controller on the root object tagged "MainCharacter", on the
// engine's character controller, with its camera on the child "FirstPersonCharacter", the weapon
// camera on "FirstPersonCharacter/RenderMainModel", the held weapon under WeaponRoot and the run's
// replay record.
//
// Time runs only while the player acts: moving the stick beyond 0.1, the stop-slow timer that shots
// and abilities set, or normal time forced by the level; otherwise (and always while dead) the time
// scale drops at once to the slow scale (0.03, 0.09 once driving) and climbs back to 1 at
// (1 - slow) x 10 per real second when acting again; the physics step follows (0.033 s normal,
// 0.003 s slow) at 0.09 s per real second; every change goes into the replay.
//
// Everything runs in Update, in sixteen stages (see Update). Other subsystems reach the player
// through ITavikFPSController (IGameManager::MainPlayer, FindMainPlayer) and the engine messages
// "Damage", "UpdateObjectMelee", "UpdateCurrentBikeSpeed" and "StopLockingTarget".
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "foundation/GameEnums.h"
#include "foundation/MissionReplayData.h"
#include "foundation/SettingManager.h"
#include "missionapi/MissionApi.h"
#include "player/MouseLook.h"

namespace game {

// The bases serve different callers: Behaviour brings the engine callbacks, ITavikFPSController
// the calls of other subsystems, ControllerHitReceiver the collision callback and ISettingListener
// the resolution notice.
class TavikFPSController : public engine::Behaviour,
                           public ITavikFPSController,
                           public engine::ControllerHitReceiver,
                           public ISettingListener {
public:
    // ---- time freeze constants (the single-precision values widened)
    static constexpr float NORMAL_TIME_SCALE = 1.0f;
    // The cast keeps the float's rounding: 0.033f widened is about 0.03299999982, which is not
    // equal to the double literal 0.033. Compare a step with these constants and not with a fresh
    // literal, or an equality test fails.
    static constexpr double NORMAL_FIXTIME_DELTA = static_cast<double>(0.033f);
    // Step and time scale shrink by different factors: 0.033 / 0.003 is 11, while 1 / 0.03 is
    // about 33. A step of 0.003 s of game time thus lasts 0.1 s of real time at scale 0.03, where
    // an unchanged 0.033 s step would last 1.1 s.
    static constexpr double SLOW_FIXTIME_DELTA = static_cast<double>(0.003f);

    // ---- movement and look (designer fields first)
    bool m_IsWalking = false;
    bool m_IsDriving = false;
    float m_WalkSpeed = 6;
    float m_RunSpeed = 6;
    float m_RunstepLenghten = 0.7f;
    float m_JumpSpeed = 8;
    float m_StickToGroundForce = 10;
    float m_GravityMultiplier = 2;
    float litmitLockRange = 15;
    MouseLook m_MouseLook;
    float m_StepInterval = 5;
    std::string m_JumpSound;  // clip paths
    std::string m_LandSound;
    // The trailing underscore, here and on other fields below, is needed because the interface has
    // a method with the plain name, and a C++ class cannot hold a field and a method of the same
    // name.
    bool IsStealth_ = false;  // "IsStealth"

    engine::Ref<engine::Camera> m_Camera;
    engine::Ref<engine::Camera> m_MainModelCamera;
    engine::Ref<engine::AudioSource> m_AudioSource;
    engine::Ref<engine::AudioSource> m_FireSource;
    engine::Ref<engine::CharacterController> m_CharacterController;
    std::vector<engine::Ref<engine::AudioClip>> m_FootstepSounds;
    engine::Ref<engine::AudioClip> m_JumpClip, m_LandClip;
    bool m_Jump = false;
    bool m_Jumping = false;
    bool m_Dashing = false;
    engine::Vector2 m_Input;
    engine::Vector3 m_MoveDir;
    // Kept apart from m_MoveDir so that a bike velocity arriving by message does not overwrite the
    // walking motion. It holds the last velocity received until the next message; GetMoveDir picks
    // between the two.
    engine::Vector3 m_BikeMoveDir;
    engine::CollisionFlags m_CollisionFlags = engine::CollisionFlags::None;
    bool m_PreviouslyGrounded = false;
    float m_StepCycle = 0, m_NextStep = 0;
    bool IsOnLadder = false;
    bool isTouchingOnScreen_ = false;
    bool atGoBombSite = false;
    engine::Vector3 subMove, delayMove;
    // Also the answer of IsInMaSatBox, so a change to when this is set changes what other
    // subsystems see.
    bool isDelayMove = false;
    int m_BlockMainLayer = -1;
    float LastTimeShowBlockMainEff = 0;
    engine::Ref<engine::GameObject> CollisionBlockMainEff;

    // ---- interaction sites
    bool atRopeSite = false;
    bool isRoping_ = false;  // "isRoping"
    Handle<IRope> currentRope;
    Handle<IRopeController> ropeController;
    bool atKinhHongNgoaiSite = false;
    bool m_isUsingKinhHongNgoai = false;
    Handle<IKinhHongNgoaiController> m_KinhHongNgoai;
    engine::Ref<engine::Camera> m_SupCamera;
    bool atDoorSite = false;
    Handle<IAnimationTrigger> m_AnimationTrigger;

    // ---- time freeze
    float m_StopSlowMotionTimer = 0;
    bool m_ForceStopSlowMotion = false;
    bool DeepFreeze = false;
    float TargetTimeScale = 1;
    double TargetFixedDeltaTime = static_cast<double>(0.02f);
    // Written like a constant but an ordinary per-player field, because the slow scale differs
    // while driving. GetSlowRatio divides by it, so it must stay above zero.
    float SLOW_TIME_SCALE = 0.03f;
    bool ForcePauseGame = false;

    // ---- life, death and camera
    bool deadAlready = false;
    // One timer behind three interface names: IsGod tests it, GetShieldTimer returns it and
    // SetGodTimerWithoutVisualEffect writes it. Shield time and god time therefore cannot run
    // separately; whichever is written last counts.
    float HoiSinhGodTimer = 0;
    // Independent of the timer above: IsGod does not look at this flag, so code that must honour
    // both has to test both.
    bool GodModeCheat_ = false;  // "GodModeCheat"
    engine::Ref<engine::Transform> objectMeleeTranform;
    Handle<IBaseScript> attackerBaseScript;
    engine::Vector3 KillerPos, PlayerPosWhenKill, DieRot;
    bool RestoreGunWhenRevival = true;
    bool isShaking = false;
    engine::Quaternion originRotation;
    float shakeDecay = 0, shakeIntensity = 0, shakeTimer = 0, pulseTimer = 0;
    engine::Vector3 ShakeAddPos;
    engine::Vector3 RecoilAngle;
    engine::Vector2 ScreenCenter;
    float OriginFOV = 60, TargetFOV = 60, FOVSpeed = 0;
    // For a perspective camera a smaller angle magnifies by the ratio of the half-angle tangents.
    // Against a 60 degree view, 50 gives tan 30 / tan 25, about 1.24 times, and 15 gives tan 30 /
    // tan 7.5, about 4.4 times.
    float AimFOV_default = 50, AimFOV_Sniper = 15;
    engine::Ref<engine::GameObject> m_RotateToTarget;
    float m_RotateSpeed = 5;
    // IsLockingTarget reports this flag and not whether m_LockTarget holds a record. The two are
    // stored separately, so code that starts or ends a lock has to keep them in step.
    bool IsLocking = false;
    bool isCanLock = true;
    std::optional<LockTargetEnemy> m_LockTarget;
    Handle<ITargetScript> m_TargetScript;

    // ---- weapons and abilities
    WeaponMode CurrentWeaponMode_ = WeaponMode::HAND;  // "CurrentWeaponMode"
    WeaponName CurrentWeaponName_ = WeaponName::NONE;  // "CurrentWeaponName"
    int StartAmmo = 5;
    WeaponMode mOriginWeaponMode = WeaponMode::HAND;
    WeaponName mOriginWeaponName = WeaponName::NONE;
    // The designed starting weapon's rounds, recorded at creation; a revive gives them back.
    int mOriginStartAmmo = 0;
    engine::Ref<engine::Transform> WeaponRoot;
    engine::Ref<engine::GameObject> WeaponObj_;  // "WeaponObj"
    engine::Ref<engine::GameObject> ThrowObj;
    engine::Ref<engine::Transform> ThrowObjectSpawn_;  // "ThrowObjectSpawn"
    int GrenadeAmount = 0;
    int m_CurrentGrenadeAmount_ = 0;
    int MAX_GRENADE_AMOUNT_ = 5;
    float m_ThrowGrenadeCooldown = 1;
    bool m_CanThrowGrenade = true;
    bool haveHooker = false;
    bool haveBlink = false;
    float m_HookCooldown = 1;
    bool m_CanHook = true;
    bool m_CanBlink = true;
    float MaxHookDistance = 50;
    float hookSpeed = 20;
    bool m_IsHooking = false;
    bool m_HookingCollision = false;
    engine::Vector3 m_BeginPositionHook, m_HookTargetPosition;
    float dashTime = 0;
    bool m_DashHit = false;  // the running dash rammed a hit box: it ends after this move
    float MeleeDashSpeed_ = 0;
    engine::Ref<engine::GameObject> DashLockTarget;
    engine::Ref<engine::GameObject> MeleeTarget;
    bool isShieldActived = false;
    std::vector<Handle<IPickableItem>> ListPickItem;
    std::vector<Handle<IPickableItem>> ListPickItemAvaiable;
    bool isCanPick = false;
    Handle<IPickableItem> PickItem;
    bool pickingItem = false;
    bool isCanSwap = false;
    Handle<IPickableItem> SwapItem;
    Handle<IFirstJetPack> m_JetPack_;
    bool NeedAutoFireCutscene = false;

    // ---- replay
    MissionReplayData ReplayData;
    float LastRealTimeUpdateReplayPos = 0, LastRealTimeUpdateReplayRot = 0;
    float MaxReplayPosTimeStep = 0.5f, MaxReplayRotTimeStep = 0.5f;
    engine::Vector3 PreviousReplayPos;
    float PreviousReplayRotY = 99999;
    engine::Vector3 lastReplayPositionInScaledTime;
    float lastReplayRotationYInScaledTime = 0;

    // ---- engine callbacks
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
    // The settings changed the resolution: the screen centre follows.
    void OnResolutionChanged() override { UpdateResolution(); }

    // ---- frame stages
    void ProcessFreeze();
    // The speed comes back through the reference, so the caller's variable can be changed by this
    // call and must be read after it.
    void GetInput(float& speed);
    void OldFixedUpdate();
    void RotateView();
    void UpdateRotateToTarget();
    void UpdateFOV();
    engine::Vector3 CameraShakeStep();
    void DrivingBalance();
    void UpdateReplayData();
    void UpdateReplayDataInScaledTime();
    bool ShouldUpdatePositionInScaledTime() const;
    bool ShouldUpdateRotationInScaledTime() const;
    void ProcessHand();
    void ProcessLightSaber();
    void ProcessPickable();
    void ProcessShowIndicatorPickable();

    // ---- accessors and scene wiring
    float GetSpeed() { return m_WalkSpeed; }
    void SetSpeed(float val);
    void SetStealthOn() { IsStealth_ = true; }
    void SetSteathOff();
    void UpdateResolution();
    void SetOnLadder(bool isOnLadder) { IsOnLadder = isOnLadder; }
    void IntoRopeSite(engine::Ref<engine::GameObject> rope);
    void OutRopeSite();
    void FinishRoping();
    void InKinhHongNgoaiSite(engine::Ref<engine::GameObject> post);
    // Clears just the site flag. m_isUsingKinhHongNgoai and the m_KinhHongNgoai handle stay as
    // they were, so leaving the site does not by itself end a use in progress.
    void OutKinhHongNgoaiSite() { atKinhHongNgoaiSite = false; }
    void InDoorSite(engine::Ref<engine::GameObject> door);
    // m_AnimationTrigger keeps pointing to the last door, so test atDoorSite before acting on the
    // handle.
    void OutDoorSite() { atDoorSite = false; }
    void SetCanLockEnemy(bool state) { isCanLock = state; }
    void EnableLockEnemy() { isCanLock = true; }
    // Changes the permission flag alone. A lock already held keeps IsLocking and m_LockTarget;
    // ending it takes StopLockingTarget or UnlockTarget.
    void DisableLockEnemy() { isCanLock = false; }
    bool IsLockingTarget() const { return IsLocking; }
    void StopLockingTarget();
    // The arguments are intensity, then timer. The numbering of the three presets is not an order
    // of strength: the third has the lowest intensity, 0.3, but at 0.7 runs longer than the first
    // at 0.5.
    void CameraShake1() { StartCameraShake(0.4f, 0.5f); }
    void CameraShake2() { StartCameraShake(0.5f, 0.9f); }
    void CameraShake3() { StartCameraShake(0.3f, 0.7f); }
    void SwitchToSupCamera(engine::Camera* supCamera);
    void SwitchToOriginalCamera();
    void TurnOnNightVision();
    void TurnOffNightVision();
    // The cast cuts off the fraction: 1 / 0.03 is 33.3 and gives 33, 1 / 0.09 is 11.1 and gives
    // 11. Multiplying the result by the slow scale therefore gives slightly less than 1.
    int GetSlowRatio() const { return static_cast<int>(1.0f / SLOW_TIME_SCALE); }
    bool IsGod() const { return HoiSinhGodTimer > 0; }

    // ---- lock-on
    void LockTarget();
    // Returns an int where std::sort expects a bool. Passed directly, negative and positive
    // results would both count as true and break the ordering, so a sort has to test the result
    // against 0.
    static int CompareLockTargetEnemy(const LockTargetEnemy& a, const LockTargetEnemy& b);
    // The lock-on candidates (nearest to the screen centre first) and the first visible one.
    // `rangeLimited` applies litmitLockRange when isCanLock is off.
    std::optional<LockTargetEnemy> FindLockTarget(bool rangeLimited, engine::Vector2 center) const;

    // ---- weapons
    static WeaponName GetDefaultWeaponName(WeaponMode mode);
    std::string GetWeaponPrefabPath(WeaponMode mode, WeaponName name) const;
    void Validate();
    bool IsEquippedGunIgnoredFor(MISSION_TYPE type, const std::string& sceneName) const;
    void EquipBsnGun();
    void DontEquipBsnGun();
    engine::GameObject* GetWeaponObj() const { return WeaponObj_.get(); }
    void Fire();
    bool Fire2();
    engine::Routine ThrowGunAfter(float time);
    void ThrowGun(WeaponMode weaponMode, WeaponName weaponName, bool canPickBack);
    void SwapGun(IPickableItem* swapGun);
    void Picking(IPickableItem* item);
    // The handles are taken by value because a coroutine copies its parameters into its own frame.
    // References to the caller's locals would dangle once the caller returns, while this routine
    // may resume frames later.
    engine::Routine PickingProcess(float delay, Handle<IPickableItem> item, engine::Ref<engine::GameObject> handObj);

    // ---- melee and abilities
    engine::Routine MeleeDash(engine::Ref<engine::GameObject> target, float time, float spd);
    void Blink();
    engine::Routine Hook();
    engine::Routine Dash();
    void ThrowGrenade();
    void SetGrenadeAmount(int ammo);
    engine::Routine StartCoundownBlinkTimer(float time);
    engine::Routine StartCoundownHookTimer(float time);
    engine::Routine StartCoundownThrowGrenadeTimer(float time);
    int GetShieldsNumber() const;
    // Plain read of the private count. Code outside the class has no direct way to write shields_
    // and must go through SetShields.
    int shields() const { return shields_; }
    void SetShields(int value);
    engine::Routine StartShieldCountdown();

    // ---- death
    void ShowDeadMessage(engine::Transform* objecTransform, BulletInfo* bulletInfo);
    void SetKillerPos(const engine::Vector3& pos);

    // ---- ITavikFPSController
    bool DeadAlready() const override { return deadAlready; }
    void SetDeadAlready(bool value) override { deadAlready = value; }
    bool IsDriving() const override { return m_IsDriving; }
    // Tests against zero and not against the 0.1 stick threshold that governs time, so the two
    // answers can differ for a slight push.
    bool IsInputMoving() const override { return m_Input != engine::Vector2::zero; }
    bool IsGround() const override;
    bool IsInMaSatBox() const override { return isDelayMove; }
    bool IsStealth() const override { return IsStealth_; }
    bool isRoping() const override { return isRoping_; }
    bool isTouchingOnScreen() const override { return isTouchingOnScreen_; }
    bool IsUsingKinhHongNgoai() const override { return m_isUsingKinhHongNgoai; }
    float MeleeDashSpeed() const override { return MeleeDashSpeed_; }
    float GetShieldTimer() const override { return HoiSinhGodTimer; }
    // The choice follows m_IsDriving at the moment of the call. A bike velocity stored on foot is
    // held but not returned until the flag is set, and walking motion is hidden while it is set.
    engine::Vector3 GetMoveDir() const override { return m_IsDriving ? m_BikeMoveDir : m_MoveDir; }
    WeaponMode CurrentWeaponMode() const override { return CurrentWeaponMode_; }
    void SetCurrentWeaponMode(WeaponMode mode) override { CurrentWeaponMode_ = mode; }
    WeaponName CurrentWeaponName() const override { return CurrentWeaponName_; }
    void SetCurrentWeaponName(WeaponName name) override { CurrentWeaponName_ = name; }
    engine::GameObject* WeaponObj() const override { return WeaponObj_.get(); }
    IFirstBaseGun* GetCurrentFirstGun() const override;
    engine::Camera* MainCamera() const override { return m_Camera.get(); }
    engine::AudioSource* GetAudioSource() const override { return m_AudioSource.get(); }
    engine::AudioSource* GetFireSource() const override { return m_FireSource.get(); }
    engine::Transform* ThrowObjectSpawn() const override { return ThrowObjectSpawn_.get(); }
    IFirstJetPack* m_JetPack() const override { return m_JetPack_.get(); }
    engine::GameObject* GetMeleeTarget() const override { return MeleeTarget.get(); }
    ITargetScript* GetTargetScript() const override { return m_TargetScript.get(); }
    // Replaces the target script alone; m_LockTarget and IsLocking are left as they are, so this
    // call does not make IsLockingTarget true.
    void SetTargetScriptManually(ITargetScript* target) override { m_TargetScript = target; }
    // Hands out the live record by reference, so a caller's writes go straight into the run's
    // replay. Copy it first if a snapshot is wanted.
    MissionReplayData& GetReplayData() override { return ReplayData; }
    bool GodModeCheat() const override { return GodModeCheat_; }
    void SetGodModeCheat(bool value) override { GodModeCheat_ = value; }
    int MAX_GRENADE_AMOUNT() const override { return MAX_GRENADE_AMOUNT_; }
    int m_CurrentGrenadeAmount() const override { return m_CurrentGrenadeAmount_; }
    // Stores the amount unchecked: 7 is kept as 7 although MAX_GRENADE_AMOUNT_ starts at 5.
    // Callers that add grenades must apply the limit themselves.
    void SetCurrentGrenadeAmount(int amount) override { m_CurrentGrenadeAmount_ = amount; }

    // Overwrites the timer and neither adds nor keeps the longer time: with 2 s left, a call with
    // 0.5 leaves 0.5. Passing 0 clears it.
    void SetStopSlowMotion(float seconds) override { m_StopSlowMotionTimer = seconds; }
    // Unlike the timer this carries no duration, so whoever sets it must also clear it.
    void SetForceStopSlowMotion(bool value) override { m_ForceStopSlowMotion = value; }

    void SetWeaponMode(WeaponMode mode, WeaponName name, int ammo, IPickableItem* pickItem) override;
    engine::GameObject* LoadWeapon(WeaponMode mode, WeaponName name) override;
    engine::GameObject* LoadDropWeapon(WeaponMode mode, WeaponName name) override;
    void Recoil(float x, float y) override;
    void SetLockTarget(const LockTargetEnemy& record) override { m_LockTarget = record; }
    void UnlockTarget() override;
    // Time and speed are neighbouring floats, so swapping them compiles without complaint. The
    // order matches MeleeDash.
    void StartMeleeDash(engine::GameObject* target, float time, float speed) override;
    void ProcessHUD() override;
    void ThrowCurrentGun(bool canPickBack) override;
    void ActiveShield() override;
    engine::Routine PickItemManual() override;
    void AddPickable(IPickableItem* item) override;
    void RemovePickable(IPickableItem* item) override;
    bool IsEquippedGunIgnored() const override;

    // The overload is picked by argument type. A bare nullptr fits both pointer versions and a
    // literal 0 fits all three, so neither call compiles; pass a typed pointer or a float such as
    // 0.0f.
    void Damage(BulletInfo* info) override;
    void Damage(ExplosionInfo* info) override;
    void Damage(float d) override;
    void UpdateObjectMelee(IBaseScript* attacker) override;
    void DamageWithReason(float d, const std::string& reasonKey) override;
    engine::Routine MainPlayerDieByDeathBox(const std::string& nguyennhan, engine::Transform* rebornTransform,
                                            bool reloadScene, bool isXuyenBatTu) override;
    void HoiSinh(engine::Transform* rebornTransform) override;
    void RebornWithPosition(engine::Vector3 position, engine::Quaternion rotation, int BP) override;
    // Overwrites the protection left: with 10 s running, a call with 2 shortens it to 2, and 0
    // makes IsGod false at once.
    void SetGodTimerWithoutVisualEffect(float seconds) override { HoiSinhGodTimer = seconds; }
    void BloodSpatterEffect() override;
    void ReInit() override;

    void RotateToTarget(engine::GameObject* target, float speed) override;
    void StartCameraShake(float intensity, float timer) override;
    void SetCharacterController(bool on) override;

    void UpdateCurrentBikeSpeed(engine::Vector3 velocity) override { m_BikeMoveDir = velocity; }
    // The parameters carry the names of the fields they relate to. A definition that keeps these
    // names hides the fields and must reach them through this->.
    void UpdateSubMove(engine::Vector3 subMove, bool isDelayMove) override;
    void SetGoBomb(bool value) override { atGoBombSite = value; }

private:
    // One accepted hit: protection, win and lost match tested; false when it is ignored.
    bool AcceptHit(bool pierceProtection) const;
    // The death routine of the mission manager, started on this player.
    void StartManagerDeath(engine::Transform* reborn, bool reloadScene);
    void PlayFootStepAudio();
    void PlayJumpSound();
    void PlayLandingSound();
    void ProgressStepCycle(float speed);
    void AddReplayJump(bool start);
    float ReplayTime() const;  // the mission's time base for poses and jumps
    IFirstBaseGun* GunInChildren() const;
    engine::GameObject* ThrowDropTemplate(WeaponMode mode, WeaponName name, bool stealthVariant);
    void LaunchThrown(engine::GameObject* obj, float forwardOffset, float impulse, float spin);
    void HandOverKeptHand(engine::GameObject* hand, bool handIsRope, bool wasHooking);
    // The rope or hook hand of the current gun, kept across a weapon change and handed to the next.
    struct KeptHand {
        // A default KeptHand has both flags false, so it can stand for a gun that had no hand to
        // keep.
        engine::Ref<engine::GameObject> obj;
        bool isRope = false, wasHooking = false;
    };
    // Takes the old gun as its argument, so call it before that gun is thrown or replaced, and
    // hand the result over once the next one is in place.
    KeptHand TakeKeptHand(IFirstBaseGun* gun) const;
    // Unpacks the struct for the three-argument overload, so both forms share one implementation.
    void HandOverKeptHand(const KeptHand& kept) { HandOverKeptHand(kept.obj.get(), kept.isRope, kept.wasHooking); }
    void ThrowGrenadeButton();
    bool InLockCandidateView(const LockTargetEnemy& c) const;

    int shields_ = 0;
};

}  // namespace game
