// Lock-on: the zoom and the choice of the visible enemy nearest to the screen centre.
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "foundation/OtherConfig.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"
#include "player/LockHighlightManager.h"
#include "player/PlayerServices.h"
#include "player/TavikFPSController.h"

namespace game {

using namespace engine;

// Gives a three-way result so that the sort in FindLockTarget can ask for "less than zero". Equal
// distances return 0, and std::sort then leaves their order unspecified.
int TavikFPSController::CompareLockTargetEnemy(const LockTargetEnemy& a, const LockTargetEnemy& b) {
    if (a.distance < b.distance) return -1;
    if (a.distance > b.distance) return 1;
    return 0;
}

// Collects the enemies that pass the range and screen tests, sorts them by distance from center,
// then returns the first one with a clear line of sight. Sorting first means the costly wall tests
// stop at the nearest visible enemy. Returns nullopt without a camera or when nobody qualifies.
std::optional<LockTargetEnemy> TavikFPSController::FindLockTarget(bool rangeLimited, Vector2 center) const {
    if (!m_Camera) return std::nullopt;
    const float w = static_cast<float>(World::Current().screen().width);
    const Vector3 playerPos = transform()->position();
    std::vector<LockTargetEnemy> candidates;
    for (GameObject* e : GameObject::FindGameObjectsWithTag(names::kTagEnemy)) {
        const Vector3 pos = e->transform()->position();
        // Both sides are squared to avoid a square root. The range test is skipped when the caller
        // passes rangeLimited as false or when isCanLock is set.
        if (rangeLimited && !isCanLock && (pos - playerPos).sqrMagnitude() > litmitLockRange * litmitLockRange) continue;
        ITargetScript* ts = e->GetComponent<ITargetScript>();
        Vector3 aim = pos;
        // Default sight points for an enemy without a target object: its position plus 0.3 up,
        // down, right and left. The branch below replaces all five when a target object exists.
        Vector3 p1 = pos, p2 = pos + Vector3(0, 0.3f, 0), p3 = pos - Vector3(0, 0.3f, 0);
        Vector3 p4 = pos + e->transform()->right() * 0.3f, p5 = pos - e->transform()->right() * 0.3f;
        if (Transform* t = ts ? ts->targetObjectTransform() : nullptr) {
            const Vector3 T = t->position();
            const Vector3 r = TransformOf(ts)->right().normalized();
            aim = T - Vector3(0, 0.1f, 0);
            p1 = T + Vector3(0, 0.3f, 0);
            p2 = T - Vector3(0, 1.5f, 0);
            p3 = T - Vector3(0, 0.7f, 0);
            p4 = T + r * 0.4f;
            p5 = T - r * 0.4f;
        } else if (auto* box = e->GetComponent<BoxCollider>()) {
            aim = e->transform()->TransformPoint(box->center);
        }
        const Vector3 s = m_Camera->WorldToScreenPoint(aim);
        // The depth of the projected point must exceed 2, which drops enemies behind the camera or
        // almost touching it. Their screen x and y would not be usable for the centre test.
        if (s.z <= 2) continue;
        const float q = (Vector2(s.x, s.y) - center).sqrMagnitude();
        // The aim point must lie within half a screen width of center, again compared squared. On
        // a 1920 wide screen the limit is 960 pixels; a point 300 across and 400 down gives q =
        // 250000, or 500 pixels, and passes.
        if (q >= (w * 0.5f) * (w * 0.5f)) continue;
        LockTargetEnemy c;
        c.enemy = e;
        // Holds squared screen pixels, not a distance in the world. That is enough for ordering,
        // but it needs a square root before it can be compared with a length.
        c.distance = q;
        c.localAimPos = aim - pos;
        c.rayCastPos1 = p1;
        c.rayCastPos2 = p2;
        c.rayCastPos3 = p3;
        c.rayCastPos4 = p4;
        c.rayCastPos5 = p5;
        c.Timer = 1;
        candidates.push_back(c);
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const LockTargetEnemy& a, const LockTargetEnemy& b) { return CompareLockTargetEnemy(a, b) < 0; });
    for (const LockTargetEnemy& c : candidates)
        if (InLockCandidateView(c)) return c;
    return std::nullopt;
}

// One unobstructed point out of five is enough, so a partly covered enemy still counts. The mask
// holds just the level parts layer, so other enemies don't block the view. Dereferences m_Camera
// unchecked; FindLockTarget returns early when there is none.
bool TavikFPSController::InLockCandidateView(const LockTargetEnemy& c) const {
    const uint32_t walls = player::Layers({names::kLayerLevelParts});
    const Vector3 from = m_Camera->transform()->position();
    for (const Vector3& p : {c.rayCastPos1, c.rayCastPos2, c.rayCastPos3, c.rayCastPos4, c.rayCastPos5})
        if (!Physics::Linecast(from, p, walls)) return true;
    return false;
}

void TavikFPSController::LockTarget() {
    const WeaponMode mode = CurrentWeaponMode_;
    if ((mode == WeaponMode::HAND || mode == WeaponMode::SNIPER) && WeaponObj_)
        if (IFirstBaseGun* gun = WeaponObj_->GetComponent<IFirstBaseGun>(); gun && !gun->CanAim()) return;
    if (mode == WeaponMode::SNIPER && WeaponObj_)
        if (IFirstSniper* sniper = WeaponObj_->GetComponent<IFirstSniper>()) sniper->SetVisual(false);
    IFirstBaseGun* gun = GetCurrentFirstGun();
    if (!gun) return;
    gun->LockTarget();
    if (IGameManager* gm = IGameManager::Instance())
        if (GameObject* go = GameObjectOf(gm))
            if (auto* highlight = go->GetComponent<LockHighlightManager>()) highlight->PressLockBtn();
    IsLocking = true;

    // Zoom by the weapon family and the zoom unlocks.
    const OtherConfig& o = player::Other();
    // The higher unlock is asked first, so a player who owns both zooms gets step 2.
    const int k = player::GunBasicUnlocked(GunBasicUnlockEnum::ZOOM2)   ? 2
                  : player::GunBasicUnlocked(GunBasicUnlockEnum::ZOOM1) ? 1
                                                                        : 0;
    float zoomLevel = 0;
    auto family = [&](CombatGunClass c) {
        TargetFOV = o.Zoom(c, k);
        zoomLevel = o.ZoomLevel(c, k);
    };
    switch (mode) {
    case WeaponMode::PISTOL: family(CombatGunClass::PIS); break;
    case WeaponMode::SMG: family(CombatGunClass::SMG); break;
    case WeaponMode::SHOTGUN: family(CombatGunClass::Shotgun); break;
    case WeaponMode::ASSAULT_RIFLE: family(CombatGunClass::RIF); break;
    case WeaponMode::CROSSBOW:
        TargetFOV = AimFOV_default;
        zoomLevel = 10;
        break;
    case WeaponMode::SNIPER: TargetFOV = AimFOV_Sniper; break;
    default: TargetFOV = AimFOV_default; break;
    }
    const float current = m_Camera ? m_Camera->fieldOfView : TargetFOV;
    // The rate is the signed gap times 8: going from 60 to 40 gives -160. Without a camera,
    // current equals TargetFOV and the rate is 0. The sniper takes a large fixed rate instead of
    // one derived from the gap.
    FOVSpeed = mode == WeaponMode::SNIPER ? 10000.0f : (TargetFOV - current) * 8;
    if (IGUIManager* gui = IGUIManager::Instance())
        if (ITavikGunCrossHair* crossHair = gui->TavikGunCrossHair()) crossHair->ZoomInTween(o.LockZoomTime, zoomLevel);

    // The choice, once per press.
    std::optional<LockTargetEnemy> chosen = FindLockTarget(true, ScreenCenter);
    // Pressing again on the same enemy keeps the existing record, including its Timer, rather than
    // starting a new one. When the search finds nobody, the earlier target also stays.
    if (chosen && !(m_LockTarget && m_LockTarget->enemy == chosen->enemy)) m_LockTarget = chosen;
}

void TavikFPSController::UnlockTarget() {
    // Cleared before the gun check, so the flag drops even when no gun is held. m_LockTarget is
    // left alone here; StopLockingTarget is what drops it.
    IsLocking = false;
    IFirstBaseGun* gun = GetCurrentFirstGun();
    if (!gun) return;
    gun->UnLockTarget();
    if (IGUIManager* gui = IGUIManager::Instance())
        if (ITavikGunCrossHair* crossHair = gui->TavikGunCrossHair()) crossHair->ZoomOutTween(0.25f);
    TargetFOV = OriginFOV;
    const float current = m_Camera ? m_Camera->fieldOfView : OriginFOV;
    if (CurrentWeaponMode_ == WeaponMode::SNIPER) {
        FOVSpeed = 10000;
        if (IFirstSniper* sniper = WeaponObj_ ? WeaponObj_->GetComponent<IFirstSniper>() : nullptr) sniper->SetVisual(true);
    } else {
        FOVSpeed = (OriginFOV - current) * 8;
    }
}

// Forgets the chosen enemy but does not touch IsLocking, the zoom or the crosshair, which belong
// to UnlockTarget.
void TavikFPSController::StopLockingTarget() {
    UlqDebug::LogWarning("Force Stop Locking Target");
    m_LockTarget.reset();
}

}  // namespace game
