/*
 * Carries out what mission objectives do when they are hit, entered or called by a script. The
 * nozzle controllers share one list in their base class: a hit takes nozzles out of it and leaves
 * a timed spray behind, and the base can switch the listed nozzles off and, through a coroutine,
 * on again. The house counts its losses down and then collapses on the player, while the bomb site
 * sets a flag on the player and a label on the HUD. The goggles camera keeps its target rotation
 * between calls, so Init has to run before LookRotation.
 */
#include "mission/level/Objectives.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/GameEnums.h"
#include "foundation/SceneHelpers.h"
#include "foundation/UlqDebug.h"
#include "mission/level/GroupSpawners.h"
#include "mission/level/LevelScript.h"
#include "missionapi/Directory.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IHud.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"

namespace game {

using namespace engine;

// ---- nozzles

GameObject* VoiNuocControllerBase::CreateSpray(GameObject* nozzle) {
    if (!PhunNuocPrefab) {
        UlqDebug::LogWarning("VoiNuocController: no spray template");
        return nullptr;
    }
    // The copy hangs under this controller but takes the nozzle's local position, so the two
    // coincide when the nozzle is a direct child of the same controller. Callers must expect null,
    // which is what a missing template gives.
    GameObject* spray = Instantiate(PhunNuocPrefab.get(), transform());
    spray->transform()->SetLocalPosition(nozzle->transform()->localPosition());
    return spray;
}

void VoiNuocControllerBase::DeactiveAll() {
    if (ListVoiNuoc.empty()) return;
    for (const auto& nozzle : ListVoiNuoc) {
        if (!nozzle) continue;
        if (auto* c = nozzle->GetComponentInChildren<Collider>(true)) c->SetEnabled(false);
        if (auto* r = nozzle->GetComponentInChildren<Renderer>(true))
            r->SetSharedMaterial(DeactiveMaterial.get());
        if (auto* p = nozzle->GetComponentInChildren<ParticleSystem>(true)) p->Stop();
    }
    // ActiveAll reads the list afresh when the wait ends, so a nozzle taken out of ListVoiNuoc in
    // the meantime is not switched back on.
    StartCoroutine(ActivateLater());
}

Routine VoiNuocControllerBase::ActivateLater() {
    co_await WaitForSeconds{TimeToActive};
    ActiveAll();
}

void VoiNuocControllerBase::ActiveAll() {
    if (ListVoiNuoc.empty()) return;
    for (const auto& nozzle : ListVoiNuoc) {
        if (!nozzle) continue;
        if (auto* c = nozzle->GetComponentInChildren<Collider>(true)) c->SetEnabled(true);
        if (auto* r = nozzle->GetComponentInChildren<Renderer>(true))
            r->SetSharedMaterial(ActiveMaterial.get());
        // The derived class decides this: MultilVoiNuocController plays the particles that
        // DeactiveAll stopped, while under VoiNuocController they stay stopped.
        if (RestartsParticles())
            if (auto* p = nozzle->GetComponentInChildren<ParticleSystem>(true)) p->Play();
    }
}

void VoiNuocController::Remove() {
    if (ListVoiNuoc.empty()) return;  // every nozzle went with the first hit
    // Copied out before the clear, because the list's own reference is gone after it.
    Ref<GameObject> nozzle = ListVoiNuoc.front();
    // Emptying the list is what makes the reward a single one: with three nozzles listed, the
    // first call pays the point and later calls leave at the check above.
    ListVoiNuoc.clear();
    if (IGameManager* gm = IGameManager::Instance())
        gm->AddBattlePoint(BattlePointType::BAN_VOI_DAP_LUA, 1, 0, "");
    else
        LogMissingOnce("VoiNuocController.GameManager", "no mission manager: the nozzle pays no points");
    DeactiveAll();
    if (nozzle) {
        if (GameObject* spray = CreateSpray(nozzle.get())) {
            // With the default TimeToActive of 5, the pause timer is 5 seconds and the destroy
            // timer 7, so the spray has two seconds to fade after its pause.
            auto* timer = spray->AddComponent<PauseAndDestroyParticleTimer>();
            timer->PauseTimer = TimeToActive;
            timer->DestroyTimer = TimeToActive + 2;
        }
        nozzle->SetActive(false);
    }
    if (!onDestroyTrigger.empty()) onDestroyTrigger.Execute();
}

void MultilVoiNuocController::Start() {
    // Corners are appended to whatever ListVoiNuoc already holds, and an unset corner is left out
    // with a warning, so no null enters the list here.
    for (const auto* corner : {&Voi_Left_Bot, &Voi_Left_Top, &Voi_Right_Bot, &Voi_Right_Top}) {
        if (*corner)
            ListVoiNuoc.push_back(*corner);
        else
            UlqDebug::LogWarning("MultilVoiNuocController: a corner nozzle is not set");
    }
    // Replaces the default of 4 with the real starting number, for example 3 when one corner is
    // unset. Remove shrinks the list but leaves this figure alone.
    MaxSoLuongVoiNuoc = static_cast<int>(ListVoiNuoc.size());
}

void MultilVoiNuocController::Remove(GameObject* voiNuoc) {
    if (!voiNuoc) {
        UlqDebug::LogWarning("MultilVoiNuocController: no such nozzle");
        return;
    }
    // Dead references are swept out together with the given nozzle. It leaves the list before it
    // is deactivated, so a pending ActivateLater no longer touches it.
    std::erase_if(ListVoiNuoc, [voiNuoc](const Ref<GameObject>& n) { return !n || n.get() == voiNuoc; });
    if (GameObject* spray = CreateSpray(voiNuoc))
        spray->AddComponent<DestroySelfTimer>()->Timer = TimeToActive;
    voiNuoc->SetActive(false);
    StartCoroutine(OneEnemyPerWaveNextFrame());
}

Routine MultilVoiNuocController::OneEnemyPerWaveNextFrame() {
    // The limits change one frame after the removal, so code still running in the current frame
    // sees the old ones. Further removals write the same values again and change nothing.
    co_await NextFrame{};
    for (const auto& loop : ListSpawnerTimerLoop) {
        if (!loop) continue;
        loop->minSpawnEachTime = 1;
        loop->maxSpawnEachTime = 1;
    }
}

// ---- CotNhaManager

void CotNhaManager::Start() {
    // The designer sets InitQuantity; the running count is overwritten from it here, so a value
    // put in remainQuantity earlier does not last.
    remainQuantity = InitQuantity;
}

void CotNhaManager::OnDestroyCotNha() {
    --remainQuantity;
    // With InitQuantity 5, the fourth call leaves 1 and returns, and the fifth leaves 0 and brings
    // the house down.
    if (remainQuantity >= 1) return;
    for (const auto& part : DestroyObjects) {
        if (!part) continue;
        // The part keeps its world pose while it leaves its parent. Clearing isKinematic then
        // hands it to the physics, so it falls from where it stood.
        part->transform()->SetParent(nullptr, true);
        if (auto* body = part->GetComponent<Rigidbody>()) {
            body->isKinematic = false;
            body->mass = 50;
        }
    }
    // The revive is switched off before the damage goes in, so a death caused by that damage
    // already finds it disabled.
    if (IGameManager* gm = IGameManager::Instance())
        gm->DisableRevival();
    else
        LogMissingOnce("CotNhaManager.GameManager", "no mission manager: the revive is not disabled");
    if (ITavikFPSController* player = level::MainPlayer())
        player->DamageWithReason(1000, "Death_C3L7_SapNha");
    else
        LogMissingOnce("CotNhaManager.player", "no player under the house");
}

// ---- BombSiteBox

void BombSiteBox::Awake() {
    mCollider = GetComponent<BoxCollider>();
    if (!mCollider) mCollider = gameObject()->AddComponent<BoxCollider>();
}

void BombSiteBox::OnTriggerEnter(Collider* other) {
    ITavikFPSController* player = level::PlayerOnCollider(other);
    if (!player) return;
    // The label is a prompt to touch the screen, so it is skipped for a player who is already
    // touching. The flag below is set either way.
    if (!player->isTouchingOnScreen()) {
        if (IGUIManager* gui = IGUIManager::Instance())
            gui->SetGoBombText(kDefuseText);
        else
            LogMissingOnce("BombSiteBox.GUIManager", "no HUD: the bomb label is not shown");
    }
    player->SetGoBomb(true);
}

void BombSiteBox::OnTriggerStay(Collider* other) {
    // Repeating the flag during the stay restores it if something else clears it while the player
    // is still inside.
    if (ITavikFPSController* player = level::PlayerOnCollider(other)) player->SetGoBomb(true);
}

void BombSiteBox::OnTriggerExit(Collider* other) {
    ITavikFPSController* player = level::PlayerOnCollider(other);
    if (!player) return;
    player->SetGoBomb(false);
    if (IGUIManager* gui = IGUIManager::Instance()) gui->SetGoBombText("");
}

// ---- KinhHongNgoaiController

void KinhHongNgoaiController::Awake() {
    // A camera set by the designer wins; the search through the children is a fallback.
    if (!m_SupCamera) m_SupCamera = GetComponentInChildren<Camera>(true);
}

void KinhHongNgoaiController::Init() {
    // Takes the camera's present rotation as the starting target. Without this the target would
    // still be identity, and the first LookRotation would swing the camera away from its placed
    // direction.
    if (m_SupCamera) m_CameraTargetRot = m_SupCamera->transform()->localRotation();
}

void KinhHongNgoaiController::ExcuteTurnOnKinh() {
    if (!EventTurnOnKinh.empty()) EventTurnOnKinh.Execute();
}

void KinhHongNgoaiController::ExcuteEventTurnOffKinh() {
    if (!EventTurnOffKinh.empty()) EventTurnOffKinh.Execute();
}

namespace {
// Clamps the rotation's angle about one axis (component v of the quaternion scaled to w = 1).
Quaternion ClampAbout(Quaternion q, float Quaternion::*axis, float minimum, float maximum) {
    // A zero w, a half turn, cannot be scaled to w = 1, so the rotation is returned unclamped
    // instead of dividing by zero.
    if (q.w == 0) return q;
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1;
    // With w at 1 the component is the tangent of half the angle, and the factor is 2 * 180 / pi,
    // giving full degrees. For a 40 degree turn x is 0.364, the angle comes out as 40, a maximum
    // of 30 cuts it, and tan(15 degrees) = 0.268 is written back. The result is not of unit
    // length, but the next clamp divides by w again, so the scale does not build up.
    float angle = 114.59156f * std::atan(q.*axis);
    angle = Mathf::Clamp(angle, minimum, maximum);
    q.*axis = std::tan(0.008726646f * angle);
    return q;
}
}  // namespace

Quaternion KinhHongNgoaiController::ClampRotationAroundXAxis(Quaternion q) const {
    return ClampAbout(q, &Quaternion::x, MinimumX, MaximumX);
}

Quaternion KinhHongNgoaiController::ClampRotationAroundYAxis(Quaternion q) const {
    return ClampAbout(q, &Quaternion::y, MinimumY, MaximumY);
}

void KinhHongNgoaiController::LookRotation() {
    if (!m_SupCamera) {
        LogMissingOnce("KinhHongNgoaiController.SupCamera", "a goggles post without its camera");
        return;
    }
    const float yaw = Input::GetAxisRaw("Mouse X") * XSensitivity;
    const float pitch = Input::GetAxisRaw("Mouse Y") * YSensitivity;
    // Multiplying on the right turns about the target's own axes. Pitch is negated so that a
    // positive Mouse Y gives a negative x angle.
    m_CameraTargetRot = m_CameraTargetRot * Quaternion::Euler(-pitch, yaw, 0);
    m_CameraTargetRot = ClampRotationAroundXAxis(ClampRotationAroundYAxis(m_CameraTargetRot));
    // Combined yaw and pitch steps build up roll; dropping z after the clamps keeps the horizon
    // from tilting.
    m_CameraTargetRot.z = 0;
    Transform* cam = m_SupCamera->transform();
    // The smoothed branch covers a share of the remaining turn each call: smoothTime 5 at 0.02
    // seconds gives 0.1. A larger smoothTime therefore follows faster.
    if (smooth)
        cam->SetLocalRotation(
            Quaternion::Slerp(cam->localRotation(), m_CameraTargetRot, smoothTime * Time::deltaTime()));
    else
        cam->SetLocalRotation(m_CameraTargetRot);
}

// ---- LinhChongBaoDong

void LinhChongBaoDong::SingleHitBoxDamage(float /*dmg*/) {
    // The amount of damage is ignored, so one call is enough. The drop comes first, while the
    // object and its position are still there, and a missing drop component does not stop the
    // removal.
    if (IAIDrop* drop = GetComponent<IAIDrop>())
        drop->OnAIDie(transform()->position());
    else
        LogMissingOnce("LinhChongBaoDong.AIDrop", "a target without a weapon drop drops nothing");
    engine::Destroy(gameObject());
}

// ---- LightningIndicatorFlash

void LightningIndicatorFlash::Start() {
    // This is the shared material, so the colours written below show on whatever else uses it.
    // Without a renderer mat stays as it was, and the colour writes are skipped when it is null.
    if (auto* r = GetComponentInChildren<MeshRenderer>()) mat = r->sharedMaterial();
}

void LightningIndicatorFlash::SetFlash(bool flash) {
    // Turning on restarts the ramp, even if it was already running. Turning off puts StartColor
    // back, since the flash may have stopped at a blend.
    if (flash)
        StartTime = Time::realtimeSinceStartup();
    else if (mat)
        mat->SetColor("_Color", StartColor);
    IsFlashing = flash;
}

void LightningIndicatorFlash::Update() {
    if (!IsFlashing || !mat) return;
    // The remainder runs from 0 up to 1 each second and then jumps back: 2.25 seconds after the
    // start it is 0.25, a quarter of the way to EndColor.
    const float t = std::fmod(Time::realtimeSinceStartup() - StartTime, 1.0f);
    mat->SetColor("_Color", Color::Lerp(StartColor, EndColor, t));
}

}  // namespace game

using engine::Behaviour;
using namespace game;

TAVIK_REGISTER(VoiNuocControllerBase, Behaviour) {
    c.Field("ListVoiNuoc", &VoiNuocControllerBase::ListVoiNuoc);
    c.Field("TimeToActive", &VoiNuocControllerBase::TimeToActive);
    c.Field("DeactiveMaterial", &VoiNuocControllerBase::DeactiveMaterial);
    c.Field("ActiveMaterial", &VoiNuocControllerBase::ActiveMaterial);
    c.Field("PhunNuocPrefab", &VoiNuocControllerBase::PhunNuocPrefab);
    c.Field("onDestroyTrigger", &VoiNuocControllerBase::onDestroyTrigger);
    c.Method("DeactiveAll", &VoiNuocControllerBase::DeactiveAll);
    c.Method("ActiveAll", &VoiNuocControllerBase::ActiveAll);
}

TAVIK_REGISTER(VoiNuocController, VoiNuocControllerBase) {
    c.Method("Remove", &VoiNuocController::Remove);
}

// The nozzle list, materials and timing are registered once on the base; this adds what belongs to
// the four corners.
TAVIK_REGISTER(MultilVoiNuocController, VoiNuocControllerBase) {
    c.Field("Voi_Left_Bot", &MultilVoiNuocController::Voi_Left_Bot);
    c.Field("Voi_Left_Top", &MultilVoiNuocController::Voi_Left_Top);
    c.Field("Voi_Right_Bot", &MultilVoiNuocController::Voi_Right_Bot);
    c.Field("Voi_Right_Top", &MultilVoiNuocController::Voi_Right_Top);
    c.Field("ListSpawnerTimerLoop", &MultilVoiNuocController::ListSpawnerTimerLoop);
    c.Field("MaxSoLuongVoiNuoc", &MultilVoiNuocController::MaxSoLuongVoiNuoc);
    c.Method("RemoveLeftBot", &MultilVoiNuocController::RemoveLeftBot);
    c.Method("RemoveLeftTop", &MultilVoiNuocController::RemoveLeftTop);
    c.Method("RemoveRightBot", &MultilVoiNuocController::RemoveRightBot);
    c.Method("RemoveRightTop", &MultilVoiNuocController::RemoveRightTop);
    c.Method("Remove", &MultilVoiNuocController::Remove);
}

// remainQuantity is left out because Start overwrites it from InitQuantity.
TAVIK_REGISTER(CotNhaManager, Behaviour) {
    c.Field("DestroyObjects", &CotNhaManager::DestroyObjects);
    c.Field("InitQuantity", &CotNhaManager::InitQuantity);
    c.Method("OnDestroyCotNha", &CotNhaManager::OnDestroyCotNha);
}

TAVIK_REGISTER(BombSiteBox, Behaviour) {}

TAVIK_REGISTER(KinhHongNgoaiController, Behaviour) {
    c.Field("SupCamera", &KinhHongNgoaiController::m_SupCamera);
    c.Field("EventTurnOnKinh", &KinhHongNgoaiController::EventTurnOnKinh);
    c.Field("EventTurnOffKinh", &KinhHongNgoaiController::EventTurnOffKinh);
    c.Field("XSensitivity", &KinhHongNgoaiController::XSensitivity);
    c.Field("YSensitivity", &KinhHongNgoaiController::YSensitivity);
    c.Field("MinimumX", &KinhHongNgoaiController::MinimumX);
    c.Field("MaximumX", &KinhHongNgoaiController::MaximumX);
    c.Field("MinimumY", &KinhHongNgoaiController::MinimumY);
    c.Field("MaximumY", &KinhHongNgoaiController::MaximumY);
    c.Field("smooth", &KinhHongNgoaiController::smooth);
    c.Field("smoothTime", &KinhHongNgoaiController::smoothTime);
    c.Method("ExcuteTurnOnKinh", &KinhHongNgoaiController::ExcuteTurnOnKinh);
    c.Method("ExcuteEventTurnOffKinh", &KinhHongNgoaiController::ExcuteEventTurnOffKinh);
    c.Method("Init", &KinhHongNgoaiController::Init);
}

TAVIK_REGISTER(LinhChongBaoDong, Behaviour) {
    c.Method("SingleHitBoxDamage", &LinhChongBaoDong::SingleHitBoxDamage);
}

// The material and the flashing state are found or set at run time, so the two colours are the
// only fields listed.
TAVIK_REGISTER(LightningIndicatorFlash, Behaviour) {
    c.Field("StartColor", &LightningIndicatorFlash::StartColor);
    c.Field("EndColor", &LightningIndicatorFlash::EndColor);
    c.Method("SetFlash", &LightningIndicatorFlash::SetFlash);
}
