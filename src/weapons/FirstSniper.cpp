/*
 * Turns a trigger pull into an instant ray from the main camera and applies its results on the
 * spot. Start runs init, which loads damage, fire rate and the pierce unlock, then collects the
 * renderers that SetVisual switches. Fire checks the cooldown, plays the shot's effects and calls
 * TraceHit, which picks the single or the piercing trace; both hand their hits to ProcessHit for
 * damage, effects and breakables. The traces share the member hit, and the shot ends with a replay
 * record.
 */
#include "weapons/FirstSniper.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "foundation/MissionReplayData.h"
#include "foundation/UlqDebug.h"
#include "missionapi/ILevel.h"
#include "missionapi/MissionNames.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

void FirstSniper::init() {
    FirstBaseGun::init();
    myTransform = BulletSpawn ? BulletSpawn->transform() : transform();
    mode = WeaponMode::SNIPER;
    Damage = weapons::Tunables()->FirstRifleDmg;
    // A rifle that stays zoomed after a shot takes the PIS fire-rate entry, which also brings an
    // animation speed; otherwise the Sniper entry gives the rate alone.
    if (unzoomAfterFiring) {
        FireRate = weapons::FireRateOf(CombatGunClass::Sniper, FireRate).rate;
    } else {
        const weapons::FireRateStep step = weapons::FireRateOf(CombatGunClass::PIS, FireRate);
        FireRate = step.rate;
        SetFirespeedAnim(step.firespeed);
    }
    // Read once here, so an unlock gained later changes the shot after the next init.
    bulletsGoThrough = weapons::GunAdvanceUnlocked(GunAdvanceUnlockEnum::SNIPER_SPECIAL);
}

void FirstSniper::Start() {
    init();
    ListRenderer.clear();
    for (SkinnedMeshRenderer* r : gameObject()->GetComponentsInChildren<SkinnedMeshRenderer>(true))
        ListRenderer.emplace_back(r);
    BSNBulletsInit();
}

void FirstSniper::SetVisual(bool on) {
    if (on == IsVisualOn) return;
    for (const auto& r : ListRenderer)
        if (r) r->SetEnabled(on);
    IsVisualOn = on;
}

bool FirstSniper::Fire(bool) {
    // The cooldown is tested before the base Fire, so a shot refused by it never gets there;
    // FireCd restarts once both agree.
    if (FireCd > 0 || !FirstBaseGun::Fire(false)) return false;
    FireCd = CoolDown();
    SetFireAnimation();
    PlayClassFireSound();
    AttachedMuzzleFlash(0.2f);
    RecoilOnShot();
    StopSlow(0.07f);
    // The ray is traced before the zoom is left, so it follows the view the player aimed with.
    TraceHit();
    if (unzoomAfterFiring) UnzoomSniper();
    LogFireEventForReplaying();
    return true;
}

void FirstSniper::UnzoomSniper() {
    if (ITavikFPSController* player = Player()) {
        player->UnlockTarget();
        player->ProcessHUD();
    }
    UpdateCrossHair();
}

void FirstSniper::TraceHit() {
    if (bulletsGoThrough)
        ProcessMultipleHit();
    else
        ProcessSingleHit();
}

void FirstSniper::ProcessSingleHit() {
    Transform* cam = weapons::MainCameraTransform();
    if (!cam) return;
    if (Physics::Raycast(cam->position(), cam->forward(), hit, 1000, layerMask)) ProcessHit(hit);
}

void FirstSniper::ProcessMultipleHit() {
    Transform* cam = weapons::MainCameraTransform();
    if (!cam) return;
    const Vector3 dir = cam->forward();
    if (!Physics::Raycast(cam->position(), dir, hit, 1000, layerMask)) return;
    // Each pass damages one surface, then restarts the ray 0.01 past it so that it does not meet
    // the same point again: a hit 10 units out continues from 10.01. With the limit at 64, a 65th
    // surface ends the shot with the warning.
    for (int surfaces = 0;; ++surfaces) {
        if (surfaces >= kMaxPiercedSurfaces) {
            UlqDebug::LogWarning("FirstSniper: the shot stops after " + std::to_string(kMaxPiercedSurfaces) +
                                 " surfaces");
            return;
        }
        if (IsShield(hit.collider)) return;  // the shield takes the shot
        const RaycastHit current = hit;
        ProcessHit(current);
        if (!Physics::Raycast(current.point + dir * 0.01f, dir, hit, 1000, layerMask)) return;
    }
}

bool FirstSniper::IsShield(const Collider* collider) {
    if (!collider) return false;
    if (collider->gameObject()->CompareTag(names::kTagAIShield)) return true;
    const Transform* parent = collider->transform()->parent();
    return parent && parent->gameObject()->CompareTag(names::kTagAIShield);
}

BulletInfo FirstSniper::GetBulletInfo() const {
    BulletInfo info(names::kPlayerTeam, myTransform.get());
    info.damage = static_cast<float>(Damage);
    info.isBullet = true;
    return info;
}

void FirstSniper::ProcessHit(const RaycastHit& h) {
    if (!h.collider) return;
    GameObject* struck = h.collider->gameObject();
    // Damage may destroy the struck object; this reference tells whether struck can still be used
    // below.
    Ref<GameObject> alive(struck);
    BulletInfo info = GetBulletInfo();
    SendDamage(struck, info);
    if (!alive) return;
    // A body with the hit tag but no hitEffect set falls through to the miss effect.
    if (struck->CompareTag(hitEffectTag) && hitEffect) {
        if (GameObject* fx = Instantiate(hitEffect.get(), h.point, h.collider->transform()->rotation()))
            engine::Destroy(fx, hitEffectDestroyTime);
    } else if (missEffect && !struck->CompareTag(names::kTagExceptPlayerBullet)) {
        if (GameObject* fx =
                Instantiate(missEffect.get(), h.point + h.normal * 0.01f, Quaternion::LookRotation(h.normal)))
            engine::Destroy(fx, missEffectDestroyTime);
    }
    if (IBreakable* breakable = struck->GetComponent<IBreakable>()) {
        // Breakables get the line of BulletSpawn or of the weapon itself, starting 0.1 behind it,
        // not the camera ray that found them.
        Transform* from = myTransform ? myTransform.get() : transform();
        breakable->BulletHit(from->position() - from->forward() * 0.1f, from->forward(), &info);
    }
}

void FirstSniper::LogFireEventForReplaying() {
    ITavikFPSController* player = Player();
    Transform* cam = weapons::PlayerCamera(player);
    if (!cam) cam = weapons::MainCameraTransform();
    if (!player || !cam) return;
    FireData fire;
    fire.fireTime = weapons::ScaledTimeSinceLevelLoad();
    const Vector3 p = cam->position();
    const Vector3 f = cam->forward();
    fire.posX = p.x;
    fire.posY = p.y;
    fire.posZ = p.z;
    // The rot fields carry the forward vector's components, not angles: looking along +z stores 0,
    // 0, 1.
    fire.rotX = f.x;
    fire.rotY = f.y;
    fire.rotZ = f.z;
    fire.damage = static_cast<float>(Damage);
    fire.speed = -1;  // an instant ray
    // -1 marks a piercing shot.
    fire.number = bulletsGoThrough ? -1 : 1;
    player->GetReplayData().ListFire.push_back(fire);
}

}  // namespace game

using game::FirstBaseGun;
using game::FirstSniper;
TAVIK_REGISTER(FirstSniper, FirstBaseGun) {
    using S = FirstSniper;
    c.Field("unzoomAfterFiring", &S::unzoomAfterFiring);
    c.Field("layerMask", &S::layerMask);
    c.Field("hitEffect", &S::hitEffect);
    c.Field("hitEffectDestroyTime", &S::hitEffectDestroyTime);
    c.Field("hitEffectTag", &S::hitEffectTag);
    c.Field("missEffect", &S::missEffect);
    c.Field("missEffectDestroyTime", &S::missEffectDestroyTime);
    c.Field("timeToDestroyAfterHitting", &S::timeToDestroyAfterHitting);
    c.Method("SetVisual", &S::SetVisual);
}
