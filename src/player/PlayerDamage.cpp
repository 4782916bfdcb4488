// Damage, death and revive: one accepted hit kills unless the shield, the revive protection or
// the developer console's god mode is up; the death shows its cause, turns the death camera to the
// killer and hands over to the mission manager's death routine.
#include <limits>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"
#include "player/MainPlayerShieldEffect.h"
#include "player/PlayerServices.h"
#include "player/TavikFPSController.h"

namespace game {

using namespace engine;

namespace {

// Stands for a display time that does not run out during play; HoiSinh sends a new text when the
// player is revived.
constexpr float kForever = std::numeric_limits<float>::max();

// A missing HUD is logged and the death goes on, so the callers need no check of their own.
void ShowWarning(const std::string& text, bool isDeathMessage) {
    if (IGUIManager* gui = IGUIManager::Instance()) {
        gui->ShowWarningText(text, kForever, true, isDeathMessage);
    } else {
        LogMissingOnce("GUIManager", "no HUD: the player's death messages are not shown");
    }
}

}  // namespace

// The common gate of the damage methods. The test for death comes first, so a hit that pierces
// protection still cannot kill twice. Piercing skips the revive timer and god mode but not a
// mission already won or a lost duel. Without a game manager the hit counts.
bool TavikFPSController::AcceptHit(bool pierceProtection) const {
    if (deadAlready) return false;
    // The developer console's god mode protects like the revive protection does.
    if (!pierceProtection && (HoiSinhGodTimer > 0 || GodModeCheat_)) return false;
    IGameManager* gm = IGameManager::Instance();
    return !(gm && (gm->WinAlready() || gm->LosePvp()));
}

// The last step of a death: the manager's routine takes over from here. A null reborn transform is
// passed on as it is.
void TavikFPSController::StartManagerDeath(Transform* reborn, bool reloadScene) {
    if (IGameManager* gm = IGameManager::Instance()) {
        StartCoroutine(gm->MainPlayDieDelay(0.03f, reborn, reloadScene));
    } else {
        LogMissingOnce("GameManager", "no mission manager: the player's death is not handed over");
    }
}

// The amount is ignored, since one accepted hit kills. The killer's position comes from
// objectMeleeTranform, so the attacker has to be registered through UpdateObjectMelee before this
// call.
void TavikFPSController::Damage(float) {
    if (!AcceptHit(false)) return;
    // Set before the effects, so that a further hit arriving while they run is turned away by
    // AcceptHit.
    deadAlready = true;
    UlqDebug::Log({"Get Melee Damage : Time ", Time::time()});
    BloodSpatterEffect();
    ShowDeadMessage(objectMeleeTranform.get(), nullptr);
}

// This path does not go through ShowDeadMessage, so it sets neither the slow time scale nor a
// killer position.
void TavikFPSController::Damage(ExplosionInfo*) {
    if (!AcceptHit(false)) return;
    deadAlready = true;
    BloodSpatterEffect();
    StartManagerDeath(nullptr, false);
}

void TavikFPSController::Damage(BulletInfo* info) {
    UlqDebug::LogWarning("MainPlayer Dinh Dan");
    if (!AcceptHit(false)) return;
    deadAlready = true;
    BloodSpatterEffect();
    // A null info gives two null arguments, and ShowDeadMessage then takes its melee branch.
    ShowDeadMessage(info ? info->BulletTranform.get() : nullptr, info);
}

// The key names a localised text. The time scale and the killer position are left unchanged, as no
// attacker is known here.
void TavikFPSController::DamageWithReason(float, const std::string& reasonKey) {
    if (!AcceptHit(false)) return;
    deadAlready = true;
    BloodSpatterEffect();
    ShowWarning(player::L(reasonKey), false);
    StartManagerDeath(nullptr, false);
}

// The text arguments are references and the transform is a plain pointer, so a co_await placed
// before their last use could leave them dangling. With isXuyenBatTu set, the death box kills
// through the revive protection and god mode.
Routine TavikFPSController::MainPlayerDieByDeathBox(const std::string& nguyennhan, Transform* rebornTransform,
                                                    bool reloadScene, bool isXuyenBatTu) {
    // All in the first step (the caller starts the routine at once, so the arguments are live).
    if (!AcceptHit(isXuyenBatTu)) co_return;
    deadAlready = true;
    if (m_Camera) {
        Transform* cam = m_Camera->transform();
        // A death box has no killer to look at, so a point two units ahead and one to the right
        // stands in for it. This turns the death camera by about 27 degrees.
        SetKillerPos(cam->position() + cam->forward() * 2 + cam->right() * 1);
    }
    BloodSpatterEffect();
    ShowWarning(player::L(nguyennhan), true);
    StartManagerDeath(rebornTransform, reloadScene);
}

// Remembers who is attacking so that a later melee hit can name its cause. Passing null clears
// both fields, and such a death gets the general melee text and leaves the killer position as it
// was.
void TavikFPSController::UpdateObjectMelee(IBaseScript* attacker) {
    attackerBaseScript = attacker;
    ITargetScript* ts = attacker ? attacker->MyTargetScript() : nullptr;
    objectMeleeTranform = ts ? ts->targetObjectTransform() : nullptr;
}

void TavikFPSController::ShowDeadMessage(Transform* objecTransform, BulletInfo* bulletInfo) {
    // The death camera counts with Time::deltaTime, so this scale also changes how long its turn
    // takes in real time.
    Time::SetTimeScale(SLOW_TIME_SCALE);
    if (IFirstBaseGun* gun = GetCurrentFirstGun()) gun->OnDie();

    std::string key;
    if (bulletInfo) {
        key = bulletInfo->isBullet ? "Death_Bullet" : "Death_Explosion";
        // A bullet sits where it hit, so stepping seven units back along its flight points toward
        // the shooter: at (0, 1, 0) flying along +z, the result is (0, 1, -7). An explosion is its
        // own source and needs no step back.
        if (objecTransform)
            SetKillerPos(bulletInfo->isBullet ? objecTransform->position() - objecTransform->forward() * 7
                                              : objecTransform->position());
    } else {
        key = "Death_Melee";
        // The attacker may have gone since it was registered. The general melee text then stays,
        // as it does for agent types not listed below.
        if (IBaseScript* attacker = attackerBaseScript.get()) {
            switch (attacker->MyAgentType()) {
            case AgentType::SOLIDER: key = "Death_Melee_By_AI"; break;
            case AgentType::ZOMBIE:
            case AgentType::ZOMBIE_MU: key = "Death_Melee_By_Zombie"; break;
            case AgentType::ZOMBIE_CHO:
            case AgentType::DOG: key = "Death_Melee_By_Dog"; break;
            default: break;
            }
        }
        if (objecTransform) SetKillerPos(objecTransform->position());
    }
    ShowWarning(player::L(key), true);
    StartManagerDeath(nullptr, false);
}

// Besides the target, this stores a point straight ahead at the same distance, where the death
// turn starts. It must run before the camera is moved, or the turn would begin from a different
// view than the player had.
void TavikFPSController::SetKillerPos(const Vector3& pos) {
    KillerPos = pos;
    if (!m_Camera) return;
    Transform* cam = m_Camera->transform();
    PlayerPosWhenKill = cam->position() + cam->forward() * Vector3::Distance(cam->position(), pos);
}

void TavikFPSController::BloodSpatterEffect() {
    IGameManager* gm = IGameManager::Instance();
    // A replay shows no hit overlay, although the rest of the death still runs.
    if (gm && gm->IsReplaying()) return;
    if (IMissionPopups* popups = IMissionPopups::Get()) {
        popups->BloodSpatterPopup_Create();
    } else {
        LogMissingOnce("BloodSpatterPopup", "no mission popups: the hit overlay is not shown");
    }
}

// Undoes what the death changed: the flag, the camera pose, the turn clock and the hit overlay. It
// may then give the weapon back.
void TavikFPSController::ReInit() {
    deadAlready = false;
    if (m_Camera) {
        m_Camera->transform()->SetLocalPosition(Vector3(0, 0.845f, 0));
        m_Camera->transform()->SetLocalEulerAngles(Vector3::zero);
    }
    // Without this reset the next death would start with the turn already complete, and the camera
    // would snap to the killer.
    DieRot = Vector3::zero;
    if (IMissionPopups* popups = IMissionPopups::Get())
        if (popups->BloodSpatterPopup_Instance()) popups->BloodSpatterPopup_DestroyPopup();

    if (!RestoreGunWhenRevival) return;
    bool restore = false;
    // The original weapon returns in two cases: the hand is empty although the mission began with
    // a weapon, or the current gun has no rounds left. The light saber and the jetpack are kept
    // without an ammo check.
    if (CurrentWeaponMode_ == WeaponMode::HAND) {
        restore = mOriginWeaponMode != WeaponMode::HAND;
    } else if (CurrentWeaponMode_ != WeaponMode::LIGHTSABER && CurrentWeaponMode_ != WeaponMode::JETPACK) {
        IFirstBaseGun* gun = GetCurrentFirstGun();
        restore = gun && gun->GetAmmo() == 0;
    }
    if (restore) SetWeaponMode(mOriginWeaponMode, mOriginWeaponName, mOriginStartAmmo, nullptr);
}

void TavikFPSController::HoiSinh(Transform* rebornTransform) {
    deadAlready = false;
    if (IGUIManager* gui = IGUIManager::Instance()) gui->ShowWarningText("", kForever, true, false);
    ReInit();
    HoiSinhGodTimer = 3;
    // Started after ReInit because that call may change the weapon object the shield is put on.
    // Its three seconds match the protection timer set above.
    MainPlayerShieldEffect::StartOn(WeaponObj_.get(), 3);
    if (rebornTransform) RebornWithPosition(rebornTransform->position(), rebornTransform->rotation(), 0);
}

// A BP of zero or less leaves the score alone, which is how HoiSinh calls it.
void TavikFPSController::RebornWithPosition(Vector3 position, Quaternion rotation, int BP) {
    if (BP > 0) {
        if (IGameManager* gm = IGameManager::Instance()) gm->SetBattlePoint(BP);
        if (IGUIManager* gui = IGUIManager::Instance())
            if (IScoreCounter* counter = gui->BPUpdater()) counter->UpdateScore(BP);
    }
    // A driving player is a child of the vehicle, so moving the vehicle carries the player along
    // and the look direction needs no separate change.
    if (m_IsDriving) {
        if (Transform* vehicle = transform()->parent()) {
            vehicle->SetRotation(rotation);
            vehicle->SetPosition(position);
        }
        return;
    }
    transform()->SetPosition(position);
    transform()->SetRotation(rotation);
    // The rotation has to be set before this line, because the point to look at is taken from the
    // new forward direction. It brings the mouse look in step with the new pose.
    m_MouseLook.LookAt(position + transform()->forward() * 5, transform(), m_Camera ? m_Camera->transform() : nullptr);
}

}  // namespace game
