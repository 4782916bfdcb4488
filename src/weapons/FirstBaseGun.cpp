/*
 * Carries what the first-person weapons have in common: set-up, ammunition, firing feedback, view
 * sway, laser, skins and the hands for hook and rope. init finds the Animator, clips and spawn
 * point that the other methods rely on, so it comes before them. Fire spends a round, plays the
 * shot and alerts enemies; a subclass adds the bullet, the cool-down and the effects around it.
 * Update counts the cool-down and drives the run animation and the laser. Hook and rope hands are
 * separate objects, released by a delayed coroutine.
 */
#include "weapons/FirstBaseGun.h"

#include <algorithm>
#include <string>

#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/ConfigManager.h"
#include "foundation/UlqDebug.h"
#include "missionapi/Directory.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IHud.h"
#include "missionapi/IMission.h"
#include "missionapi/IModes.h"
#include "missionapi/MissionNames.h"
#include "weapons/AnimatorParams.h"
#include "weapons/BulletManager.h"
#include "weapons/FixRotation.h"
#include "weapons/TavikLaserLineRenderer.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

namespace {
constexpr const char* kHookHand = "Prefabs/FirstWeapon/SPC_HOOK_LEFT";
constexpr const char* kRopeHand = "Prefabs/FirstWeapon/SPC_ROPE_LEFT";
constexpr const char* kHandMaterial = "TD_Hand_AS1_DIF";
}  // namespace

// ---------------------------------------------------------------- set-up

void FirstBaseGun::InitGun(ITavikFPSController* player, int ammo, int secondaryAmmo,
                           const std::string& gunSkin) {
    controller = player;
    m_Ammo = ammo;
    mSecondaryAmmo = secondaryAmmo;
    // init applies the skin through SetCustomSkin, so the name has to be set before init; storing
    // it here changes no material.
    CustomSkinName = gunSkin;
}

void FirstBaseGun::SetAmmo(int ammo, int secondaryAmmo) {
    m_Ammo = ammo;
    mSecondaryAmmo = secondaryAmmo;
}

ITavikFPSController* FirstBaseGun::Player() {
    // Looked up on demand and kept, so a weapon that was never given a player through InitGun
    // still finds the main one, and a failed lookup is tried again on the next call.
    if (!controller) controller = weapons::MainPlayer();
    return controller.get();
}

void FirstBaseGun::init() {
    // Cleared first, so a weapon without a row ends up with no config instead of an earlier one;
    // RecoilOnShot then does nothing.
    cfg.reset();
    if (const auto& table = ConfigManager::instance().DicGunConfig())
        if (const GunConfig* row = FindGunConfig(*table, weaponName)) cfg = *row;

    // A spawn point set beforehand wins. Otherwise \"BulletSpawner\" is looked for under the
    // weapon's parent, or under the weapon itself when it has none, and that holder serves if the
    // search fails. After this block BulletSpawn is set.
    if (!BulletSpawn) {
        Transform* parent = transform()->parent();
        Transform* holder = parent ? parent : transform();
        Transform* spawner = holder->Find("BulletSpawner");
        BulletSpawn = spawner ? spawner->gameObject() : holder->gameObject();
    }

    // Uses mode as it stands at this moment; changing mode later does not reload the clip.
    m_FireSound = Resources::Load<AudioClip>("Sounds/Guns/" + std::string(EnumName(mode)) + "_Fire");

    m_Animation = GetComponentInChildren<Animation>(true);
    m_Animator = GetComponentInChildren<Animator>(true);
    if (Animator* a = m_Animator.get()) {
        AnimRunHash = Animator::StringToHash("IsRun");
        AnimFiringHash = Animator::StringToHash("firing");
        AnimFireHash = Animator::StringToHash("fire");
        AnimNemLuuHash = Animator::StringToHash("nemluu");
        AnimDieHash = Animator::StringToHash("die");
        AnimRopeHash = Animator::StringToHash("rope");
        AnimRopeStartHash = Animator::StringToHash("rope_start");
        AnimRopeEndHash = Animator::StringToHash("rope_end");
        lookupHash = Animator::StringToHash("lookup");
        lookrightHash = Animator::StringToHash("lookright");
        runspeedHash = Animator::StringToHash("runspeed");
        firespeedHash = Animator::StringToHash("firespeed");
        switch (mode) {
            case WeaponMode::PISTOL:
            case WeaponMode::SMG:
            case WeaponMode::SHOTGUN:
            case WeaponMode::RPG7:
            case WeaponMode::ASSAULT_RIFLE: {
                float run = 0;
                // The higher unlock is tested first, so a player with both gets 1 and not 0.5;
                // with neither the value is 0.
                if (weapons::CharacterUnlocked(CharacterUnlockEnum::MOVE_SPEED2))
                    run = 1;
                else if (weapons::CharacterUnlocked(CharacterUnlockEnum::MOVE_SPEED1))
                    run = 0.5f;
                anim::SetFloat(a, runspeedHash, run);
                break;
            }
            // Hands leave runspeed as it is, while the modes not listed here set it to 0.
            case WeaponMode::HAND:
                break;
            default:
                anim::SetFloat(a, runspeedHash, 0);
        }
    }

    ITavikFPSController* player = Player();
    // A weapon set up while the player is already driving must take the driving pose now. This
    // needs the Animator and the hashes from above.
    if (player && player->IsDriving()) SetDriving(true);
    if (!FireSoundSrc && player) FireSoundSrc = player->GetFireSource();

    // Both parts must be assigned for either to be touched. ZOOM2 is tested first because it shows
    // laser and scope, ZOOM1 the laser alone, and no unlock hides both. mUnlockLaser is what later
    // makes Update run the laser.
    if ((mode == WeaponMode::PISTOL || mode == WeaponMode::SMG || mode == WeaponMode::ASSAULT_RIFLE) &&
        LaserTransform && ScopeTransform) {
        if (weapons::GunBasicUnlocked(GunBasicUnlockEnum::ZOOM2)) {
            SetShown(LaserTransform.get(), true);
            SetShown(ScopeTransform.get(), true);
            mUnlockLaser = mUnlockScope = true;
        } else if (weapons::GunBasicUnlocked(GunBasicUnlockEnum::ZOOM1)) {
            SetShown(LaserTransform.get(), true);
            SetShown(ScopeTransform.get(), false);
            mUnlockLaser = true;
        } else {
            SetShown(LaserTransform.get(), false);
            SetShown(ScopeTransform.get(), false);
        }
    }
    SetCustomSkin();
}

void FirstBaseGun::SetShown(Transform* t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}
void FirstBaseGun::SetShown(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

float FirstBaseGun::CoolDown() const {
    // Seconds between shots: a FireRate of 8 gives 0.125. The fallback of 5, giving 0.2, keeps a
    // rate of zero from dividing by zero.
    return 1.0f / weapons::PositiveOr(FireRate, 5.0f, "FireRate");
}

// ---------------------------------------------------------------- firing

bool FirstBaseGun::Fire(bool updateCrossHair) {
    if (m_Ammo <= 0) return false;
    // Counts at or above kUnlimitedAmmo are not reduced, so such a weapon never runs dry by
    // firing.
    if (m_Ammo < names::kUnlimitedAmmo) --m_Ammo;
    IGameManager* gm = IGameManager::Instance();
    // Reported by the shot that spends the last round: going from 1 to 0 sends the notice and
    // still returns true. The next call returns false at the top and does not repeat it.
    if (m_Ammo == 0 && gm) gm->OnGunNoAmmo(this);
    ITavikFPSController* player = Player();
    if (m_FireSound && player)
        if (AudioSource* src = player->GetAudioSource()) src->PlayOneShot(m_FireSound.get());
    if (FireSoundDistance > 0 && player) {
        // The player's own target record supplies the teams to alert; without one no noise is
        // made. The noise sits at the player's position, or at the weapon's if the player has no
        // transform.
        if (ITargetScript* record = player->GetTargetScript()) {
            if (IControllerScript* registry = IControllerScript::currentController()) {
                Transform* t = TransformOf(player);
                registry->CreateSound(t ? t->position() : transform()->position(), FireSoundDistance,
                                      record->GetEnemyTeamIDs());
            } else {
                LogMissingOnce("ControllerScript", "no agent registry: shots alert no enemy");
            }
        }
    }
    if (updateCrossHair) UpdateCrossHair();
    return true;
}

bool FirstBaseGun::FireSecondary() {
    // Unlike Fire, there is no unlimited count here: each successful call takes one round.
    if (mSecondaryAmmo <= 0) return false;
    --mSecondaryAmmo;
    return true;
}

void FirstBaseGun::UpdateCrossHair() {
    IGUIManager* gui = IGUIManager::Instance();
    ITavikGunCrossHair* crossHair = gui ? gui->TavikGunCrossHair() : nullptr;
    if (!crossHair) return;
    // One value feeds both the fire button and the cross-hair, so the two visuals run for the same
    // time. With no cross-hair neither is started.
    const float cd = CoolDown();
    StartCoroutine(gui->SetFireBtnCooldownVisual(cd));
    crossHair->FireAnimation(cd);
}

void FirstBaseGun::SetFirespeedAnim(float speed) {
    anim::SetFloat(m_Animator.get(), firespeedHash, speed);
}

void FirstBaseGun::SetFireAnimation() {
    if (Animator* a = m_Animator.get()) {
        // Alternates between 1 and 2 as rounds are spent: 29 left gives 2, 28 left gives 1. A
        // count that is not reduced keeps giving the same value. It is set before the trigger so
        // that the transition it starts sees the new number.
        anim::SetInteger(a, AnimFireHash, (m_Ammo % 2) + 1);
        anim::SetTrigger(a, AnimFiringHash);
    }
}

void FirstBaseGun::MuzzleFlash(Transform* flashSpawn) {
    if (!flashSpawn) return;
    // The extra turn is multiplied on the right, so it rolls the flash a quarter turn about the
    // spawn's own forward axis, whichever way the weapon points.
    if (BulletManager* bm = BulletManager::Get())
        bm->CreateMainFlashEff(mode, flashSpawn->position(),
                               flashSpawn->rotation() * Quaternion::AngleAxis(-90.0f, Vector3::forward));
}

void FirstBaseGun::AttachedMuzzleFlash(float life) {
    if (!FlashSpawn || !FlashObject) return;
    GameObject* flash = Instantiate(FlashObject.get(), FlashSpawn->position(), FlashSpawn->rotation());
    if (!flash) return;
    // Parented so that the flash follows the weapon, unlike the pooled one from MuzzleFlash. The
    // local pose is written after this because it is relative to the new parent.
    flash->transform()->SetParent(FlashSpawn.get(), true);
    flash->transform()->SetLocalPosition(Vector3::zero);
    flash->transform()->SetLocalRotation(Quaternion::AngleAxis(-90.0f, Vector3::forward));
    engine::Destroy(flash, life);
}

// A second sound beside the one in Fire: this clip is chosen by the game manager from mode and
// weapon and goes through FireSoundSrc, not through the player's audio source.
void FirstBaseGun::PlayClassFireSound() {
    if (!FireSoundSrc) return;
    IGameManager* gm = IGameManager::Instance();
    if (AudioClip* clip = gm ? gm->LoadFireSound(mode, weaponName) : nullptr) FireSoundSrc->PlayOneShot(clip);
}

void FirstBaseGun::StopSlow(float seconds) {
    if (ITavikFPSController* player = Player()) player->SetStopSlowMotion(seconds);
}

void FirstBaseGun::RecoilOnShot() {
    if (!cfg) return;
    // Three zeros mean a weapon without recoil, and the player is not called at all.
    if (cfg->RecoilMaxX == 0 && cfg->RecoilMinX == 0 && cfg->RecoilMaxY == 0) return;
    ITavikFPSController* player = Player();
    if (!player) return;
    const float x = Random::Range(cfg->RecoilMinX, cfg->RecoilMaxX);
    // The sideways kick is symmetric: a RecoilMaxY of 2 and a draw of -0.5 give -1. The x part is
    // drawn straight between its two limits.
    const float y = cfg->RecoilMaxY * Random::Range(-1.0f, 1.0f);
    player->Recoil(x, y);
}

void FirstBaseGun::BSNBulletsInit() {
    GameObject* playerObject = GameObjectOf(Player());
    IBSNAttackInfo* info = playerObject ? playerObject->GetComponent<IBSNAttackInfo>() : nullptr;
    // Players without this record keep the damage from the weapon's own set-up.
    if (!info) return;
    const int level = info->GetPurchasedGunLevel(weaponName);
    const int damage = info->GetBulletDamage(mode, weaponName, level);
    if (damage < 0) return;  // no row (logged by the record): the set-up's damage stays
    Damage = damage;
    UlqDebug::CLog(
        UlqDebug::Join({"BSN: Gun ", std::string(EnumName(weaponName)), " has damage of ", Damage}));
}

// ---------------------------------------------------------------- look, animation, frame

void FirstBaseGun::OnMouseLook(float x, float y) {
    Animator* a = m_Animator.get();
    if (!a) return;
    // The largest change per call. With MAX_LOOK 10, LOOK_TIME 0.3 and a frame of 0.015 s it is
    // 0.5. It is taken from RealDeltaTime, not from the Time::deltaTime that the cool-down uses.
    const float r = weapons::RealDeltaTime() * MAX_LOOK / weapons::PositiveOr(LOOK_TIME, 0.3f, "LOOK_TIME");
    // No input on this axis lets the target drift back to zero without overshooting. With r = 0.5,
    // a target of 2 becomes 1.5, and a target of 0.3 gets x = -0.3 and lands exactly on 0.
    if (x == 0) {
        if (Target_Look_X > 0)
            x = std::max(-r, -Target_Look_X);
        else if (Target_Look_X < 0)
            x = std::min(r, -Target_Look_X);
    }
    if (y == 0) {
        if (Target_Look_Y > 0)
            y = std::max(-r, -Target_Look_Y);
        else if (Target_Look_Y < 0)
            y = std::min(r, -Target_Look_Y);
    }
    Target_Look_X = Mathf::Clamp(Target_Look_X + x, -MAX_LOOK, MAX_LOOK);
    Target_Look_Y = Mathf::Clamp(Target_Look_Y + y, -MAX_LOOK, MAX_LOOK);
    // The shown value trails the target by at most r per call, so a sudden swipe becomes a smooth
    // sway.
    Current_Look_X = Mathf::MoveTowards(Current_Look_X, Target_Look_X, r);
    Current_Look_Y = Mathf::MoveTowards(Current_Look_Y, Target_Look_Y, r);
    // Guards the divisions below. Otherwise dividing by MAX_LOOK brings the values into -1 to 1: 5
    // of 10 gives 0.5.
    const float max = MAX_LOOK != 0 ? MAX_LOOK : 1.0f;
    anim::SetFloat(a, lookupHash, Current_Look_X / max);
    anim::SetFloat(a, lookrightHash, Current_Look_Y / max);
}

void FirstBaseGun::OnNemLuu() {
    anim::SetTrigger(m_Animator.get(), AnimNemLuuHash);
}
void FirstBaseGun::OnDie() {
    anim::SetTrigger(m_Animator.get(), AnimDieHash);
}

void FirstBaseGun::Update() {
    // The flag is lowered after the work, so the renderers are walked once per request and not on
    // each frame.
    if (NeedSetAlwayRender) {
        SetFirstModelAlwayRender();
        NeedSetAlwayRender = false;
    }
    if (Animator* a = m_Animator.get()) {
        ITavikFPSController* player = Player();
        anim::SetBool(a, AnimRunHash, player && player->IsInputMoving() && player->IsGround());
    }
    // May end slightly below zero, for example 0.01 minus 0.02; a subclass testing FireCd > 0
    // reads that as ready.
    if (FireCd > 0) FireCd -= Time::deltaTime();
    if (mUnlockLaser) UpdateLaser(LaserParticle.get(), LaserLineRenderer.get(), true);
}

void FirstBaseGun::UpdateLaser(GameObject* dot, GameObject* beam, bool refresh) {
    Animator* a = m_Animator.get();
    // While the \"Weapon_on\" state plays, dot and beam stay hidden. Once it has been left,
    // mWeaponOnAlready latches, and entering the state again no longer hides them.
    if (a && !mWeaponOnAlready && a->GetCurrentAnimatorStateInfo(0).IsName("Weapon_on")) {
        SetShown(dot, false);
        SetShown(beam, false);
        return;
    }
    mWeaponOnAlready = true;
    if (!dot || !beam) return;
    // Dot and beam exclude each other: a locked target shows the beam, no lock shows the dot.
    if (mLockingTarget) {
        SetShown(dot, false);
        if (!beam->activeSelf()) {
            // The line is updated before the beam becomes visible, and just on the change from
            // hidden to shown, so it does not appear with its old points.
            if (refresh)
                if (auto* line = beam->GetComponent<TavikLaserLineRenderer>()) line->UpdateLineRendere();
            SetShown(beam, true);
        }
    } else {
        SetShown(dot, true);
        SetShown(beam, false);
    }
}

void FirstBaseGun::SetFirstModelAlwayRender() {
    if (Animator* a = m_Animator.get()) a->cullingMode = 0;  // always animate
    // Nothing of the first-person model may be culled: its skinned parts are kept up to date
    // whatever the view.
    for (SkinnedMeshRenderer* r : gameObject()->GetComponentsInChildren<SkinnedMeshRenderer>(true))
        r->updateWhenOffscreen = true;
}

void FirstBaseGun::SetCustomSkin() {
    // An empty or one-character name counts as no skin, and the materials stay as they are.
    if (CustomSkinName.size() < 2) return;
    auto reskin = [this](Renderer* r) {
        // This is a copy of the material list, so swapping entries does nothing to the renderer
        // until SetSharedMaterials is called. That call is skipped when no slot was replaced.
        std::vector<Material*> list = r->sharedMaterials();
        bool replaced = false;
        for (Material*& m : list) {
            if (!m) continue;
            std::string name = m->name();
            // The suffix is 11 characters long. Stripping it turns \"Body (Instance)\" into
            // \"Body\", the name under which the skin's folder is searched.
            if (const auto at = name.find(" (Instance)"); at != std::string::npos) name.erase(at, 11);
            // The hands share the model with the weapon and keep their own material whatever the
            // skin.
            if (name.find(kHandMaterial) != std::string::npos) continue;
            // A skin need not cover each material: where none is found, the slot keeps what it
            // had.
            if (auto* skin = Resources::Load<Material>("GunSkin/" + CustomSkinName + "/" + name)) {
                m = skin;
                replaced = true;
            }
        }
        if (replaced) r->SetSharedMaterials(list);
    };
    for (SkinnedMeshRenderer* r : gameObject()->GetComponentsInChildren<SkinnedMeshRenderer>(true)) reskin(r);
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) reskin(r);
}

// ---------------------------------------------------------------- hook, rope and driving hands

void FirstBaseGun::SetHook(bool on) {
    // Stored before the Animator check, so the hooking state is right even for a weapon without an
    // Animator, which gets neither pose nor hand.
    m_IsHooking = on;
    Animator* a = m_Animator.get();
    if (!a) return;
    anim::SetBool(a, AnimRopeHash, on);
    if (on) {
        anim::SetTrigger(a, AnimRopeStartHash);
        GameObject* templ = Resources::Load<GameObject>(kHookHand);
        if (!templ) return;
        Transform* cam = weapons::PlayerCamera(Player());
        // The offset is in the camera's space, so the hand appears at the same place in view
        // wherever the player looks.
        const Vector3 pos =
            cam ? cam->TransformPoint(Vector3(-0.12f, 0.125f, -0.145f)) : transform()->position();
        const Quaternion rot = cam ? cam->rotation() : transform()->rotation();
        GameObject* hand = Instantiate(templ, pos, rot);
        if (!hand) return;
        hand->transform()->SetLocalScale(Vector3::one);
        m_HandHookObj = hand;
        anim::SetBool(hand->GetComponentInChildren<Animator>(true), Animator::StringToHash("rope"), true);
    } else {
        anim::SetTrigger(a, AnimRopeEndHash);
        // Done while m_HandHookObj still refers to the hand, since the coroutine below clears that
        // slot.
        DisableHookFixRotation();
        if (GameObject* hand = m_HandHookObj.get())
            anim::SetBool(hand->GetComponentInChildren<Animator>(true), Animator::StringToHash("rope"),
                          false);
        // The delay leaves the hand 0.15 seconds in the scene after its \"rope\" flag drops. The
        // last argument picks the hook slot.
        StartCoroutine(DestroyHandAfter(m_HandHookObj, 0.15f, true));
    }
}

void FirstBaseGun::DisableHookFixRotation() {
    GameObject* hand = m_HandHookObj.get();
    FixRotation* fix = hand ? hand->GetComponent<FixRotation>() : nullptr;
    if (!fix) return;
    fix->Disable();
    fix->SetEnabled(false);
}

// The Ref is taken by value, so the coroutine still knows which hand it was started for after the
// wait, even if the member has changed.
Routine FirstBaseGun::DestroyHandAfter(Ref<GameObject> hand, float delay, bool hook) {
    if (!hand) co_return;
    engine::Destroy(hand.get(), delay);
    co_await WaitForSeconds{delay};
    // A hand given to this weapon meanwhile is kept.
    Ref<GameObject>& slot = hook ? m_HandHookObj : m_HandRopeObj;
    if (!slot || slot == hand) slot.reset();
}

// Poses the weapon alone, for hands that were made elsewhere. The Animator is fetched after the
// wait because it may be gone by then.
Routine FirstBaseGun::RopePoseNextFrame() {
    co_await NextFrame{};
    if (Animator* a = m_Animator.get()) {
        anim::SetBool(a, AnimRopeHash, true);
        anim::SetTrigger(a, AnimRopeStartHash);
    }
}

void FirstBaseGun::SetHandHookObj(GameObject* hand) {
    m_IsHooking = true;
    m_HandHookObj = hand;
    // Coroutines need an active object; an inactive weapon records the hand but does not take the
    // rope pose here.
    if (gameObject()->activeInHierarchy()) StartCoroutine(RopePoseNextFrame());
}

void FirstBaseGun::SetDuDay(bool on) {
    Animator* a = m_Animator.get();
    if (!a) return;
    // Set before the checks below, so the weapon takes the pose even if the hand cannot be made.
    anim::SetBool(a, AnimRopeHash, on);
    if (on) {
        anim::SetTrigger(a, AnimRopeStartHash);
        GameObject* templ = Resources::Load<GameObject>(kRopeHand);
        Transform* player = TransformOf(Player());
        if (!templ || !player) return;
        // This hand is a child of the player and moves with the body, while the hook hand is
        // placed once from the camera's pose.
        GameObject* hand = Instantiate(templ, player);
        if (!hand) return;
        hand->transform()->SetLocalPosition(Vector3(0, 0.845f, 0));
        hand->transform()->SetLocalRotation(Quaternion::identity);
        hand->transform()->SetLocalScale(Vector3::one);
        m_HandRopeObj = hand;
        anim::SetBool(hand->GetComponentInChildren<Animator>(true), Animator::StringToHash("rope"), true);
    } else {
        anim::SetTrigger(a, AnimRopeEndHash);
        if (GameObject* hand = m_HandRopeObj.get())
            anim::SetBool(hand->GetComponentInChildren<Animator>(true), Animator::StringToHash("rope"),
                          false);
        // False selects the rope slot, leaving a hook hand untouched.
        StartCoroutine(DestroyHandAfter(m_HandRopeObj, 0.1f, false));
    }
}

void FirstBaseGun::SetHandRopeObj(GameObject* hand) {
    m_HandRopeObj = hand;
    if (gameObject()->activeInHierarchy()) StartCoroutine(RopePoseNextFrame());
}

// Driving borrows the rope parameters of the Animator and makes no hand object. As rope and hook
// use the same flag, the last call decides the pose.
void FirstBaseGun::SetDriving(bool on) {
    Animator* a = m_Animator.get();
    if (!a) return;
    anim::SetBool(a, AnimRopeHash, on);
    anim::SetTrigger(a, on ? AnimRopeStartHash : AnimRopeEndHash);
}

}  // namespace game

using game::FirstBaseGun;
TAVIK_REGISTER(FirstBaseGun, Behaviour) {
    using G = FirstBaseGun;
    c.Field("ANIM_W_ON", &G::ANIM_W_ON);
    c.Field("ANIM_W_GET", &G::ANIM_W_GET);
    c.Field("ANIM_IDLE", &G::ANIM_IDLE);
    c.Field("ANIM_FIRE_A", &G::ANIM_FIRE_A);
    c.Field("ANIM_FIRE_B", &G::ANIM_FIRE_B);
    c.Field("ANIM_FIRE_C", &G::ANIM_FIRE_C);
    c.Field("ANIM_RUN", &G::ANIM_RUN);
    c.Field("BulletSpawn", &G::BulletSpawn);
    c.Field("FireRate", &G::FireRate);
    c.Field("FireCd", &G::FireCd);
    // The registered string is independent of the member's name, here and for m_SecondaryAmmo;
    // renaming a member must leave the string alone if it is to stay the same key.
    c.Field("SecondaryFireCd", &G::mSecondaryFireCd);
    c.Field("SecondaryFireRate", &G::SecondaryFireRate);
    c.Field("Damage", &G::Damage);
    c.Field("m_Ammo", &G::m_Ammo);
    c.Field("m_SecondaryAmmo", &G::mSecondaryAmmo);
    c.Field("mode", &G::mode);
    c.Field("weaponName", &G::weaponName);
    c.Field("FlashSpawn", &G::FlashSpawn);
    c.Field("FlashObject", &G::FlashObject);
    c.Field("FireSoundSrc", &G::FireSoundSrc);
    c.Field("FireSoundDistance", &G::FireSoundDistance);
    c.Field("LaserTransform", &G::LaserTransform);
    c.Field("ScopeTransform", &G::ScopeTransform);
    c.Field("LaserParticle", &G::LaserParticle);
    c.Field("LaserLineRenderer", &G::LaserLineRenderer);
    c.Field("MAX_LOOK", &G::MAX_LOOK);
    c.Field("LOOK_TIME", &G::LOOK_TIME);
    c.Method("OnNemLuu", &G::OnNemLuu);
    c.Method("OnDie", &G::OnDie);
    c.Method("UpdateCrossHair", &G::UpdateCrossHair);
    c.Method("SetFirespeedAnim", &G::SetFirespeedAnim);
    c.Method("SetHook", &G::SetHook);
    c.Method("SetDuDay", &G::SetDuDay);
    c.Method("SetDriving", &G::SetDriving);
    c.Method("DisableHookFixRotation", &G::DisableHookFixRotation);
}
