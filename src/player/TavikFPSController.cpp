// The player's set-up, its frame and its small accessors. The stages of the frame live in the
// files of their subject (time, movement, camera, damage, replay, lock-on, HUD, weapons, firing,
// melee, abilities, pickables).
#include "player/TavikFPSController.h"

#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "foundation/OtherConfig.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"
#include "player/PlayerServices.h"

namespace game {

using namespace engine;
using player::Other;

// The strings are the names by which scenes and messages reach these members, and some differ from
// the member, as "IsStealth" does for IsStealth_. Renaming a member is harmless while its string
// stays; changing the string cuts off the data and calls that use it.
TAVIK_REGISTER(TavikFPSController, Behaviour) {
    using T = TavikFPSController;
    c.Field("m_IsWalking", &T::m_IsWalking);
    c.Field("m_IsDriving", &T::m_IsDriving);
    c.Field("m_WalkSpeed", &T::m_WalkSpeed);
    c.Field("m_RunSpeed", &T::m_RunSpeed);
    c.Field("m_RunstepLenghten", &T::m_RunstepLenghten);
    c.Field("m_JumpSpeed", &T::m_JumpSpeed);
    c.Field("m_StickToGroundForce", &T::m_StickToGroundForce);
    c.Field("m_GravityMultiplier", &T::m_GravityMultiplier);
    c.Field("litmitLockRange", &T::litmitLockRange);
    c.Field("m_MouseLook", &T::m_MouseLook);
    c.Field("m_StepInterval", &T::m_StepInterval);
    c.Field("m_JumpSound", &T::m_JumpSound);
    c.Field("m_LandSound", &T::m_LandSound);
    c.Field("IsStealth", &T::IsStealth_);
    c.Field("DeepFreeze", &T::DeepFreeze);
    c.Field("GodModeCheat", &T::GodModeCheat_);
    c.Field("RestoreGunWhenRevival", &T::RestoreGunWhenRevival);
    c.Field("AimFOV_default", &T::AimFOV_default);
    c.Field("AimFOV_Sniper", &T::AimFOV_Sniper);
    c.Field("CurrentWeaponMode", &T::CurrentWeaponMode_);
    c.Field("CurrentWeaponName", &T::CurrentWeaponName_);
    c.Field("StartAmmo", &T::StartAmmo);
    c.Field("WeaponRoot", &T::WeaponRoot);
    c.Field("ThrowObjectSpawn", &T::ThrowObjectSpawn_);
    c.Field("GrenadeAmount", &T::GrenadeAmount);
    c.Field("haveBlink", &T::haveBlink);
    c.Field("MaxHookDistance", &T::MaxHookDistance);
    c.Field("hookSpeed", &T::hookSpeed);
    c.Field("atRopeSite", &T::atRopeSite);
    c.Field("isRoping", &T::isRoping_);

    // Engine messages; the message's argument type picks the "Damage" overload.
    c.Method("Damage", static_cast<void (T::*)(BulletInfo*)>(&T::Damage));
    c.Method("Damage", static_cast<void (T::*)(ExplosionInfo*)>(&T::Damage));
    c.Method("Damage", static_cast<void (T::*)(float)>(&T::Damage));
    c.Method("UpdateObjectMelee", &T::UpdateObjectMelee);
    c.Method("UpdateCurrentBikeSpeed", &T::UpdateCurrentBikeSpeed);
    c.Method("StopLockingTarget", &T::StopLockingTarget);

    // Scene wiring (callback lists, Invoke).
    c.Method("GetSpeed", &T::GetSpeed);
    c.Method("SetSpeed", &T::SetSpeed);
    c.Method("SetStealthOn", &T::SetStealthOn);
    c.Method("SetSteathOff", &T::SetSteathOff);
    c.Method("UpdateResolution", &T::UpdateResolution);
    c.Method("SetOnLadder", &T::SetOnLadder);
    c.Method("IntoRopeSite", &T::IntoRopeSite);
    c.Method("OutRopeSite", &T::OutRopeSite);
    c.Method("FinishRoping", &T::FinishRoping);
    c.Method("InKinhHongNgoaiSite", &T::InKinhHongNgoaiSite);
    c.Method("OutKinhHongNgoaiSite", &T::OutKinhHongNgoaiSite);
    c.Method("InDoorSite", &T::InDoorSite);
    c.Method("OutDoorSite", &T::OutDoorSite);
    c.Method("SetGoBomb", &T::SetGoBomb);
    c.Method("SetCanLockEnemy", &T::SetCanLockEnemy);
    c.Method("EnableLockEnemy", &T::EnableLockEnemy);
    c.Method("DisableLockEnemy", &T::DisableLockEnemy);
    c.Method("CameraShake1", &T::CameraShake1);
    c.Method("CameraShake2", &T::CameraShake2);
    c.Method("CameraShake3", &T::CameraShake3);
    c.Method("TurnOnNightVision", &T::TurnOnNightVision);
    c.Method("TurnOffNightVision", &T::TurnOffNightVision);
    c.Method("SetStopSlowMotion", &T::SetStopSlowMotion);
    c.Method("SetForceStopSlowMotion", &T::SetForceStopSlowMotion);
    c.Method("SetGodTimerWithoutVisualEffect", &T::SetGodTimerWithoutVisualEffect);
    c.Method("SetGrenadeAmount", &T::SetGrenadeAmount);
    c.Method("ActiveShield", &T::ActiveShield);
    c.Method("ThrowCurrentGun", &T::ThrowCurrentGun);
    c.Method("ThrowGunAfter", &T::ThrowGunAfter);
    c.Method("PickItemManual", &T::PickItemManual);
}

// ---------------------------------------------------------------------------------------------
// Creation

void TavikFPSController::Awake() {
    m_BlockMainLayer = LayerMask::NameToLayer(names::kLayerBlockMainPlayer);

    m_CharacterController = GetComponent<CharacterController>();
    // A missing controller is logged, not fatal: IsGround then answers false, and other uses must
    // test the pointer.
    if (m_CharacterController) {
        m_CharacterController->slopeLimit = 60;
        m_CharacterController->stepOffset = 0.3f;
    } else {
        UlqDebug::LogError("TavikFPSController: the player object has no character controller; it cannot move");
    }

    if (Transform* fpc = transform()->Find("FirstPersonCharacter")) {
        m_Camera = fpc->GetComponent<Camera>();
        // The model camera is looked up under the first-person child, so it stays unset when that
        // child is missing.
        if (Transform* model = fpc->Find("RenderMainModel")) m_MainModelCamera = model->GetComponent<Camera>();
    }
    if (m_Camera) {
        m_Camera->cullingMask =
            player::Layers({"Default", "TransparentFX", "Ignore Raycast", "Water", "Level Parts", "ExceptPlayerBullet",
                            "MainPlayerShield", "InteractItems", "BlockMainPlayer"});
    } else {
        UlqDebug::LogError("TavikFPSController: no camera on the child \"FirstPersonCharacter\"");
    }
    if (m_MainModelCamera) {
        m_MainModelCamera->nearClipPlane = 0.01f;
        m_MainModelCamera->farClipPlane = 50;
    }
    Camera* sceneMain = Camera::main();
    // The scene's main camera gives the resting field of view, then the player's own camera, then
    // 60 degrees, so the value is set even with no camera at all.
    OriginFOV = sceneMain ? sceneMain->fieldOfView : (m_Camera ? m_Camera->fieldOfView : 60.0f);

    m_StepCycle = 0;
    m_NextStep = 0;
    m_Jumping = false;

    m_AudioSource = GetComponent<AudioSource>();
    if (!m_AudioSource) m_AudioSource = gameObject()->AddComponent<AudioSource>();
    m_AudioSource->volume = 0.1f;
    // A source of its own for firing, so that the 0.1 volume set above does not apply to it.
    m_FireSource = gameObject()->AddComponent<AudioSource>();
    m_FireSource->playOnAwake = false;
    m_FireSource->priority = 1;
    m_FireSource->spatialBlend = 0;

    // Must follow the camera lookup. Without a camera the mouse look gets null for it.
    m_MouseLook.Init(transform(), m_Camera ? m_Camera->transform() : nullptr, m_IsDriving);
    UpdateResolution();
    TargetFOV = m_Camera ? m_Camera->fieldOfView : OriginFOV;

    m_TargetScript = GetComponent<ITargetScript>();
    if (Transform* chest = transform()->Find("Chest")) chest->SetLocalPosition(Vector3(0, 0.5f, 0));
    if (m_Camera)
        if (Transform* spawner = m_Camera->transform()->Find("BulletSpawner"))
            spawner->SetLocalPosition(Vector3(0.077f, -0.094f, 0.134f));

    // Emptied first, so that running this again would not double the list.
    m_FootstepSounds.clear();
    for (const char* path : {"Sounds/FootStep_1", "Sounds/FootStep_2", "Sounds/FootStep_3", "Sounds/FootStep_4"})
        m_FootstepSounds.emplace_back(Resources::Load<AudioClip>(path));
    if (!m_JumpSound.empty()) m_JumpClip = Resources::Load<AudioClip>(m_JumpSound);
    if (!m_LandSound.empty()) m_LandClip = Resources::Load<AudioClip>(m_LandSound);
}

// Paired with OnDisable: a disabled player receives no settings messages, and none is sent to it
// after it is gone.
void TavikFPSController::OnEnable() { SettingManager::AddListener(this, this); }

void TavikFPSController::OnDisable() { SettingManager::RemoveListener(this); }

// The order matters. The mission mode is synced before anything asks for the mission type, the gun
// choice settles the weapon fields before Validate builds from them, and the origin weapon is
// copied only after that.
void TavikFPSController::Start() {
    IGameManager* gm = IGameManager::Instance();
    if (gm) {
        gm->SyncMissionMode();
    } else {
        LogMissingOnce("GameManager", "the player runs without a mission manager");
    }
    LoadWeapon(WeaponMode::HAND, WeaponName::NONE);
    m_CurrentGrenadeAmount_ = GrenadeAmount;
    // True keeps the weapon designed for the mission; false resets the player to bare hands and
    // attaches the component for the purchased gun.
    if (IsEquippedGunIgnored()) {
        DontEquipBsnGun();
    } else {
        EquipBsnGun();
    }
    Validate();
    // Read after Validate because SetWeaponMode may have changed the mode for an event or replaced
    // NONE with the mode's default name.
    mOriginWeaponName = CurrentWeaponName_;
    mOriginWeaponMode = CurrentWeaponMode_;
    // What a revive gives back with the starting weapon: its designed rounds, not none.
    mOriginStartAmmo = StartAmmo;

    const OtherConfig& o = Other();
    int rateTier = 0;
    // Tested from the top, so the highest unlocked tier counts even if a lower one is missing from
    // the profile.
    if (player::GunBasicUnlocked(GunBasicUnlockEnum::FIRE_RATE4)) {
        rateTier = 4;
    } else if (player::GunBasicUnlocked(GunBasicUnlockEnum::FIRE_RATE3)) {
        rateTier = 3;
    } else if (player::GunBasicUnlocked(GunBasicUnlockEnum::FIRE_RATE2)) {
        rateTier = 2;
    } else if (player::GunBasicUnlocked(GunBasicUnlockEnum::FIRE_RATE1)) {
        rateTier = 1;
    }
    const float rate = o.GrenadeFireRate(rateTier);
    // The table holds throws per second, the field seconds per throw: a rate of 2 gives 0.5 s. A
    // rate of 0, as in the empty record used before the tables are read, gives one second instead
    // of a division by zero.
    m_ThrowGrenadeCooldown = rate > 0 ? 1.0f / rate : 1.0f;
    MAX_GRENADE_AMOUNT_ = player::GunBasicUnlocked(GunBasicUnlockEnum::AMMO1) ? o.GrenadeMaxAmmo1 : o.GrenadeMaxAmmo0;
    SetShields(GetShieldsNumber());

    Scene* active = SceneManager::GetActiveScene();
    // MissionType also answers STORY without a manager, so the opening shot then plays in this
    // scene as well.
    if (player::MissionType() == MISSION_TYPE::STORY && active && active->name() == "Level1") NeedAutoFireCutscene = true;
}

// ---------------------------------------------------------------------------------------------
// The frame

void TavikFPSController::Update() {
    IGameManager* gm = IGameManager::Instance();

    // 1. The opening shot of the first story mission.
    if (NeedAutoFireCutscene) {
        // Until 0.1 s of real level time have passed, the whole frame is skipped, including input,
        // movement and replay. After that the shot is fired once, and the timer makes
        // ProcessFreeze run time at normal speed for a moment, as if the player were acting.
        if (player::RealLevelTime() <= 0.1f) return;
        NeedAutoFireCutscene = false;
        Fire();
        m_StopSlowMotionTimer = 0.25f;
    }
    // 2. A lost match or a pause leaves everything as it is.
    if (gm && (gm->LosePvp() || gm->IsPause())) return;
    // 3. Protection counts down in game time.
    if (HoiSinhGodTimer > 0) HoiSinhGodTimer -= Time::deltaTime();
    // 4. Melee targets and the pick offer.
    if (!deadAlready) {
        ProcessHand();
        ProcessLightSaber();
        ProcessPickable();
    }
    // 5, 6. The view.
    ShakeAddPos = Vector3::zero;
    // A shake takes over the view: neither look input nor the turn toward a target runs until it
    // ends. The offset is zeroed every frame, so nothing is left of it afterwards.
    if (isShaking) {
        ShakeAddPos = CameraShakeStep();
    } else {
        // A requested turn, a lock target with an enemy, or death gives the view to the automatic
        // turn; otherwise the player's own look input moves it.
        if (m_RotateToTarget || (m_LockTarget && m_LockTarget->enemy) || deadAlready) {
            UpdateRotateToTarget();
        } else {
            RotateView();
        }
        if (m_IsDriving) DrivingBalance();
    }
    // 7. Field of view.
    UpdateFOV();
    // 8. The buttons.
    if (!deadAlready) {
        // The jetpack takes a jump press in mid-air too; other modes refuse one while a jump is
        // under way. A waiting press is never overwritten, because GetButtonDown is true for a
        // single frame and the next frame would erase it before the move uses it.
        if (CurrentWeaponMode_ == WeaponMode::JETPACK) {
            if (!m_Jump) m_Jump = Input::GetButtonDown("Jump");
        } else if (!m_Jump && !m_Jumping) {
            m_Jump = Input::GetButtonDown("Jump");
        }
        if (Input::GetButtonUp("Submit")) ThrowGrenadeButton();
        // The held state, unlike the press test further down, which fires once per touch.
        isTouchingOnScreen_ = Input::GetButton("Fire1");
        bool interacted = false;
        // Asked before Fire1, so that when both go down in the same frame and Fire2 found
        // something to interact with, no shot is fired as well.
        if (Input::GetButtonDown("Fire2")) interacted = Fire2();
        if (!interacted && Input::GetButtonDown("Fire1")) Fire();
    }
    // 9-11. Landing and leaving the ground.
    const bool grounded = IsGround();
    // Landing is the change from last frame's state to this one's, so both tests must run before
    // m_PreviouslyGrounded is updated.
    if (!m_PreviouslyGrounded && grounded) {
        PlayLandingSound();
        m_MoveDir.y = 0;
        m_Jumping = false;
        AddReplayJump(false);
        // Read by UpdateReplayData: after a landing, stored positions lie more than half a second
        // apart.
        MaxReplayPosTimeStep = 0.5f;
    }
    // Walking off an edge starts the fall at zero vertical speed. A jump is left out, as it would
    // lose its upward speed here.
    if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0;
    m_PreviouslyGrounded = grounded;
    // 12. Time.
    ProcessFreeze();
    // 13, 14. Pickup markers and the HUD.
    ProcessShowIndicatorPickable();
    ProcessHUD();
    // 15. The move.
    OldFixedUpdate();
    // 16. The replay.
    if (player::MissionType() == MISSION_TYPE::BSN) {
        // Must match the clock choice in ReplayTime.
        UpdateReplayDataInScaledTime();
    } else {
        UpdateReplayData();
    }
}

// One button, first match wins: blink, then the hook, then the SMG's secondary fire, then a
// grenade. An SMG with no secondary rounds left, or with no gun component, throws a grenade like
// the other weapons.
void TavikFPSController::ThrowGrenadeButton() {
    if (haveBlink) {
        Blink();
    } else if (haveHooker) {
        StartCoroutine(Hook());
    } else if (CurrentWeaponMode_ != WeaponMode::SMG) {
        ThrowGrenade();
    } else {
        IFirstBaseGun* gun = GetCurrentFirstGun();
        if (gun && gun->m_SecondaryAmmo() > 0) {
            // The cooldown starts only if the shot really went off, so a refused shot costs no
            // waiting time.
            if (gun->FireSecondary()) StartCoroutine(StartCoundownThrowGrenadeTimer(gun->GetSecondaryFireCd()));
        } else {
            ThrowGrenade();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Accessors

bool TavikFPSController::IsGround() const { return m_CharacterController && m_CharacterController->isGrounded(); }

// Looks only at the current weapon object and returns null without one, while GunInChildren
// searches the player's whole hierarchy.
IFirstBaseGun* TavikFPSController::GetCurrentFirstGun() const {
    return WeaponObj_ ? WeaponObj_->GetComponent<IFirstBaseGun>() : nullptr;
}

IFirstBaseGun* TavikFPSController::GunInChildren() const { return gameObject()->GetComponentInChildren<IFirstBaseGun>(); }

// Lasts until the next SetWeaponMode, which sets both speeds anew.
void TavikFPSController::SetSpeed(float val) {
    m_WalkSpeed = val;
    m_RunSpeed = val;
}

void TavikFPSController::SetSteathOff() {
    IsStealth_ = false;
    // SetWeaponMode gives guns a speed without the stealth reduction, so only bare hands have the
    // one unit to get back.
    if (CurrentWeaponMode_ != WeaponMode::HAND) return;
    m_WalkSpeed = m_RunSpeed = Other().CharacterDefaultSpeed;
    if (WeaponObj_)
        if (IFirstHand* hand = WeaponObj_->GetComponent<IFirstHand>()) hand->SetStealthMode(false);
}

void TavikFPSController::UpdateResolution() {
    UlqDebug::Log("Update Resolution");
    const ScreenState& s = World::Current().screen();
    // Half the size in pixels: a 1920 by 1080 screen gives (960, 540). It is not recomputed by
    // itself, so a change of resolution has to call this again.
    ScreenCenter = Vector2(s.width * 0.5f, s.height * 0.5f);
}

void TavikFPSController::SetCharacterController(bool on) {
    // Looked up here as well, so that the call also works before Awake has filled the field.
    if (!m_CharacterController) m_CharacterController = GetComponent<CharacterController>();
    if (m_CharacterController) m_CharacterController->SetEnabled(on);
}

// Replaces the current recoil angles; repeated shots do not add up here.
void TavikFPSController::Recoil(float x, float y) {
    RecoilAngle.x = x;
    RecoilAngle.y = y;
}

}  // namespace game
