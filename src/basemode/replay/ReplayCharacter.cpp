/*
 * Replays the recorded attacker: its path, heading, weapon changes, jumps, shots and time-scale
 * changes. SetReplayData copies the run and sets up the first path segments; from then on Update
 * compares the mission clocks with the next entries and moves the list indexes on. Time-scale
 * changes go by real time, the rest by scaled time. Shots are drawn as a line and do no damage
 * during playback. Shot lines and the jump's freeze end through coroutines that wait in real time.
 */
#include "basemode/replay/ReplayCharacter.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "missionapi/Directory.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"

namespace game {

using namespace engine;

namespace {

// How far a shot line reaches when its ray hits nothing.
constexpr float kShotLength = 100;

// The controller a weapon mode shows the attacker with ("" names none).
const char* CharacterController(WeaponMode mode) {
    // HAND shares the rifle controller. A mode outside the list gives "", which SetAnimator
    // ignores, so the current controller stays.
    switch (mode) {
        case WeaponMode::HAND:
        case WeaponMode::SHOTGUN:
        case WeaponMode::ASSAULT_RIFLE:
        case WeaponMode::SNIPER:
            return "RIF_Controller";
        case WeaponMode::PISTOL:
            return "PIS_Controller";
        case WeaponMode::SMG:
            return "SMG_Controller";
        default:
            return "";
    }
}

}  // namespace

void ReplayCharacter::Awake() {
    defaultFixedDeltaTime = Time::fixedDeltaTime();
    defaultTimeScale = Time::timeScale();
    dieRandomHash = Animator::StringToHash(replay::kDieRandom);
    jumpHash = Animator::StringToHash(replay::kJump);
    sidewaysMoveHash = Animator::StringToHash(replay::kHorizontal);
    forwardsMoveHash = Animator::StringToHash(replay::kForwards);
    speedHash = Animator::StringToHash(replay::kSpeed);
    fireHash = Animator::StringToHash(replay::kFire);
    ChangeWeapon(WeaponMode::HAND, WeaponName::NONE);
    lineRenderer = GetComponent<LineRenderer>();
    // Must start disabled: GenerateBullet takes an enabled line as a shot still showing and would
    // draw nothing.
    if (LineRenderer* line = lineRenderer.get()) line->SetEnabled(false);
}

void ReplayCharacter::SetReplayData(const MissionReplayData& data) {
    if (!replay::Playable(data)) {
        UlqDebug::LogWarning(fmt::format(
            "ReplayCharacter: the recorded run has {} position and {} rotation samples; it is not played",
            data.ListPos.size(), data.ListRot.size()));
        // Without data Update returns at once, so the character stands still.
        replayData.reset();
        return;
    }
    replayData = data;
    InitializeReplayVariable();
    DisguiseAsMainPlayer();
}

void ReplayCharacter::InitializeReplayVariable() {
    if (!replayData || !replay::Playable(*replayData)) return;
    const PositionData& p = replayData->ListPos.front();
    // The first segment leads from where the character stands at time 0 to the first sample at its
    // own time. yOffset is taken off the recorded height: y 2.5 with an offset of 1 gives 1.5.
    positions = {transform()->position(), Vector3(p.x, p.y - yOffset, p.z), 0, p.time, 0};
    const RotateData& r = replayData->ListRot.front();
    rotations = {transform()->rotation(), replay::Heading(r.y), 0, r.time, 0};
    nextOtherIndex = nextTimeScaleIndex = nextFireIndex = 0;
}

// The controller is kept on the object so that code looking for the player finds it, but switched
// off so that it does not steer against the recording.
void ReplayCharacter::DisguiseAsMainPlayer() {
    ITavikFPSController* controller = GetComponent<ITavikFPSController>();
    if (!controller) {
        LogMissingOnce("TavikFPSController (replay character)",
                       "the replay character has no player controller: nothing takes it for the player");
        return;
    }
    controller->SetTargetScriptManually(GetComponent<ITargetScript>());
    if (Behaviour* b = BehaviourOf(controller)) b->SetEnabled(false);
}

void ReplayCharacter::PlayDieAnimation() {
    UlqDebug::Log("<color=red>Replay Character die</color>");
    // Stops Update, so no later sample moves the body during the death animation.
    SetEnabled(false);
    if (Animator* a = animator.get()) a->SetInteger(dieRandomHash, RandomHelper::Next(1, 4));
}

// The time-scale, event and shot lists give up at most one entry per frame; if two shots fall due
// together, the second waits for the next frame. Events are handled before shots, so a shot due in
// the same frame as a weapon change is fired with the new weapon.
void ReplayCharacter::Update() {
    if (!replayData) return;
    IGameManager* gm = IGameManager::Instance();
    if (!gm) return;
    const MissionReplayData& run = *replayData;

    const auto& scales = run.ListTimeScale;
    // Timed by the real clock, because scaled time itself runs faster or slower with the changes
    // applied here.
    if (nextTimeScaleIndex < static_cast<int>(scales.size()) &&
        replay::Reached(gm->RealTimeSinceLevelLoad(),
                        scales[static_cast<std::size_t>(nextTimeScaleIndex)].realTimeWhenChangeHappened)) {
        const TimeScaleChangeData& change = scales[static_cast<std::size_t>(nextTimeScaleIndex)];
        Time::SetTimeScale(change.timeScale);
        Time::SetFixedDeltaTime(change.fixedDeltaTime);
        ++nextTimeScaleIndex;
    }

    const float t = gm->ScaledTimeSinceLevelLoad();
    Animator* a = animator.get();
    if (replay::AdvancePositions(run.ListPos, t, yOffset, positions)) {
        transform()->SetPosition(Vector3::Lerp(
            positions.from, positions.to, replay::SegmentFraction(t, positions.fromTime, positions.toTime)));
        // In a jump the movement values stay at the zeros JUMP_START set.
        if (!isJumping && a)
            replay::SendMovement(
                *a, *transform(),
                replay::SegmentVelocity(positions.from, positions.to, positions.fromTime, positions.toTime),
                gm->ScaledDeltaTime());
    }
    if (replay::AdvanceRotations(run.ListRot, t, rotations))
        transform()->SetRotation(Quaternion::Slerp(
            rotations.from, rotations.to, replay::SegmentFraction(t, rotations.fromTime, rotations.toTime)));

    const auto& events = run.ListOther;
    if (nextOtherIndex < static_cast<int>(events.size()) &&
        replay::Reached(t, events[static_cast<std::size_t>(nextOtherIndex)].time)) {
        const OtherData event = events[static_cast<std::size_t>(nextOtherIndex)];
        // The index moves on only afterwards: JUMP_START passes it to JumpReleaseDelay as the
        // place of the jump itself.
        HandleEvent(event, t);
        ++nextOtherIndex;
    }
    const auto& shots = run.ListFire;
    if (nextFireIndex < static_cast<int>(shots.size()) &&
        replay::Reached(t, shots[static_cast<std::size_t>(nextFireIndex)].fireTime)) {
        const FireData shot = shots[static_cast<std::size_t>(nextFireIndex)];
        ++nextFireIndex;
        Fire(shot);
    }
}

void ReplayCharacter::HandleEvent(const OtherData& event, float now) {
    switch (event.GetType()) {
        case OtherDataType::CHANGE_WEAPON: {
            int mode = 0, name = 0;
            event.GetChangeWeaponData(mode, name);
            ChangeWeapon(static_cast<WeaponMode>(mode), static_cast<WeaponName>(name));
            return;
        }
        case OtherDataType::JUMP_END:
            isJumping = false;
            return;
        case OtherDataType::JUMP_START: {
            // A second start before JUMP_END is ignored, so the pause and release are not started
            // twice.
            if (isJumping) return;
            isJumping = true;
            if (Animator* a = animator.get()) {
                a->SetTrigger(jumpHash);
                a->SetFloat(forwardsMoveHash, 0);
                a->SetFloat(sidewaysMoveHash, 0);
            }
            // The jump animation is frozen after half a second of real time and let go after a
            // delay worked out from the recorded events.
            StartCoroutine(PauseJumpAnim(0.5f));
            StartCoroutine(
                UnpauseJumpAnimation(replay::JumpReleaseDelay(replayData->ListOther, nextOtherIndex, now)));
            return;
        }
    }
}

void ReplayCharacter::ChangeWeapon(WeaponMode mode, WeaponName name) {
    // Model and controller are compared separately, so repeating the current weapon reloads
    // neither. A change to PISTOL, for example, loads "AIAnimController/PIS_Controller".
    if (name != currentName) {
        replay::ShowWeaponModel(gunRoot.get(), kWeaponFolder, name, mode != WeaponMode::HAND);
        currentName = name;
    }
    if (mode != currentMode) {
        SetAnimator(std::string("AIAnimController/") + CharacterController(mode));
        currentMode = mode;
    }
}

void ReplayCharacter::SetAnimator(const std::string& controller) {
    // The bare folder names no controller: the current one stays.
    if (controller.empty() || controller.back() == '/') return;
    if (Animator* a = animator.get()) a->SetController(controller);
}

void ReplayCharacter::Fire(const FireData& fire) {
    if (Animator* a = animator.get()) a->SetTrigger(fireHash);
    GenerateBullet(fire);
}

// Needs a line renderer, which GenerateBullet has checked. The direction is normalised, so a miss
// ends 100 units away whatever its length: from the origin along (0, 0, 2) the line ends at (0, 0,
// 100).
void ReplayCharacter::DrawShotTo(const Vector3& from, const Vector3& direction) {
    RaycastHit hit;
    const Vector3 to =
        Physics::Raycast(from, direction, hit) ? hit.point : from + direction.normalized() * kShotLength;
    lineRenderer->SetPosition(0, from);
    lineRenderer->SetPosition(1, to);
}

void ReplayCharacter::GenerateBullet(const FireData& fire) {
    LineRenderer* line = lineRenderer.get();
    if (!line || line->enabled()) return;  // the previous shot's line is still showing
    line->SetEnabled(true);
    line->SetPositionCount(2);
    // Sniper shots use the recorded origin and direction; other weapons fire from the gun root, or
    // the body without one, along the character's present heading.
    if (currentMode == WeaponMode::SNIPER) {
        const Vector3 origin(fire.posX, fire.posY, fire.posZ);
        const Vector3 direction(fire.rotX, fire.rotY, fire.rotZ);
        if (fire.number == 1) {
            DrawShotTo(origin, direction);
        } else {
            // A shot that goes through: the farthest hit box before the first shield, in the order
            // the query gives the hits.
            const std::vector<RaycastHit> hits = Physics::RaycastAll(origin, direction);
            // Starts at the first hit, of whatever kind. With hit boxes at 5 and 12 and a shield
            // at 20, in that order, the end moves from 5 to 12 and stays there.
            Vector3 best = hits.empty() ? origin + direction.normalized() * kShotLength : hits.front().point;
            for (const RaycastHit& hit : hits) {
                if (IsShield(hit.collider)) break;
                if (hit.collider && hit.collider->GetComponent<IHitBox>() &&
                    Vector3::Distance(hit.point, origin) > Vector3::Distance(best, origin))
                    best = hit.point;
            }
            line->SetPosition(0, origin);
            line->SetPosition(1, best);
        }
    } else {
        const Vector3 from = gunRoot ? gunRoot->position() : transform()->position();
        DrawShotTo(from, transform()->forward());
    }
    StartCoroutine(HideFireEffect());
}

Routine ReplayCharacter::HideFireEffect() {
    co_await Utils::WaitForRealSeconds(fireEffectLifeTime);
    // Switching the line off also lets the next shot be drawn.
    if (LineRenderer* line = lineRenderer.get()) line->SetEnabled(false);
}

Routine ReplayCharacter::PauseJumpAnim(float delay) {
    co_await Utils::WaitForRealSeconds(delay);
    if (Animator* a = animator.get()) a->speed = 0;
}

Routine ReplayCharacter::UnpauseJumpAnimation(float delay) {
    co_await Utils::WaitForRealSeconds(delay);
    if (Animator* a = animator.get()) a->speed = 1;
}

bool ReplayCharacter::IsShield(const Collider* col) {
    // The cast gives null for a null collider, so the name is read only from an existing mesh
    // collider.
    return dynamic_cast<const MeshCollider*>(col) &&
           col->gameObject()->name().find("shield_mesh") != std::string::npos;
}

BulletInfo ReplayCharacter::GetSniperBulletInfo(float damage) {
    BulletInfo info(damage, 0);
    info.BulletTranform = transform();
    return info;
}

void ReplayCharacter::ProcessHit(const RaycastHit& hit, float damage) {
    // Without a collider there is no object to send the damage to.
    if (!hit.collider) return;
    BulletInfo info = GetSniperBulletInfo(damage);
    SendDamage(hit.collider->gameObject(), info);
}

}  // namespace game

using engine::Behaviour;
using game::ReplayCharacter;
TAVIK_REGISTER(ReplayCharacter, Behaviour) {
    using R = ReplayCharacter;
    c.Field("animator", &R::animator);
    c.Field("gunRoot", &R::gunRoot);
    c.Field("yOffset", &R::yOffset);
    c.Field("fireEffectLifeTime", &R::fireEffectLifeTime);
}
