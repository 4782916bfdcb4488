/*
 * Runs the spider boss as a state machine whose states choose their own successors. The patrol
 * loop goes from idle to turning to moving and back; idle can also start a dash, a fire wall or a
 * volley, and moving can start a volley. Volleys and fire walls are entered with
 * KEEP_PREVIOUS_STATE and finish through DiscardCurrentState, while the dash ends by building a
 * new idle. Cooldown stamps, the gun side and the patrol point live on the boss and so outlast a
 * state. Constructors do the entry work, so merely building a state already changes animation or
 * pose.
 */
#include "bosses/SpiderBossStates.h"

#include <memory>

#include "bosses/BossCommon.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"

namespace game::SpiderBossStates {

using engine::Transform;
using engine::Vector3;

namespace {
float Now() { return engine::Time::time(); }
// The stamp is set when a volley begins, not when it ends, so the wait includes the volley:
// stamped at 10 with a gap of 3, the next is due just after 13.
bool FiringDue(const AISpiderBoss* b) { return Now() - b->LastFireTime() > b->TimeBetweenShots(); }
bool SkillDue(const AISpiderBoss* b) { return Now() - b->LastSkillTime() > b->TimeBetweenSkillsCasts(); }
}  // namespace

// ---- idle

IdleState::IdleState(AISpiderBoss* boss) : IdleState(boss, boss->MinStopTime(), boss->MaxStopTime()) {}

// The range is a parameter because the dash ends in an idle with its own rest times.
IdleState::IdleState(AISpiderBoss* boss, float minStopTime, float maxStopTime) : BaseSpiderBossState(boss) {
    stopTimer = RandomHelper::Next(minStopTime, maxStopTime);
    boss->SetAnimBool(boss->moveBool, false);
    boss->SetAnimBool(boss->runBool, false);
}

void IdleState::Update(float deltaTime) {
    stopTimer -= deltaTime;
    if (stopTimer > 0) return;
    // The point must be picked before the turning state is built, since that constructor reads it
    // to choose the side to turn to.
    theSpiderBoss->PickNewPatrolPos();
    theSpiderBoss->ChangeStateTo(std::make_unique<RotateBeforeMovingState>(theSpiderBoss), false);
}

void IdleState::LateUpdate(float /*deltaTime*/) {
    theSpiderBoss->RotateToLookAtPlayer();
    // The priority matters only when both cooldowns have run out; with one due, that one starts
    // either way. At most one change is made per late step.
    if (theSpiderBoss->PrioritizeSkillsCastOverNormalFiring()) {
        if (ShouldChangeToSkillState()) {
            ChangeToSkillState();
        } else if (ShouldChangeToFireState()) {
            ChangeToFireState();
        }
    } else if (ShouldChangeToFireState()) {
        ChangeToFireState();
    } else if (ShouldChangeToSkillState()) {
        ChangeToSkillState();
    }
}

bool IdleState::ShouldChangeToSkillState() const { return SkillDue(theSpiderBoss); }
bool IdleState::ShouldChangeToFireState() const { return FiringDue(theSpiderBoss); }

void IdleState::ChangeToSkillState() {
    // Stamped before the draw, so either skill restarts the same cooldown.
    theSpiderBoss->SetLastSkillTime(Now());
    const float r = RandomHelper::Next(0.f, 1.f);
    // With a share of 0.3, a draw of 0.2 dashes and a draw of 0.3 raises the fire wall. The dash
    // replaces this idle because it makes its own afterwards; the fire wall only discards itself.
    if (r < theSpiderBoss->UseDashSkillPercentage()) {
        theSpiderBoss->ChangeStateTo(std::make_unique<DashSkillState>(theSpiderBoss), false);
    } else {
        theSpiderBoss->ChangeStateTo(std::make_unique<FireWallSkillState>(theSpiderBoss), KEEP_PREVIOUS_STATE);
    }
}

void IdleState::ChangeToFireState() {
    theSpiderBoss->SetLastFireTime(Now());
    theSpiderBoss->ChangeStateTo(std::make_unique<FireState>(theSpiderBoss), KEEP_PREVIOUS_STATE);
}

// ---- turning before a walk

RotateBeforeMovingState::RotateBeforeMovingState(AISpiderBoss* boss) : BaseSpiderBossState(boss) {
    // The starting side is remembered so that Update can tell when the turn has gone past the
    // point.
    originalIsPatrolPosInLeftSide = IsPatrolPosInLeftSide();
    boss->SetAnimBool(boss->rotateBool, true);
    angularSpeed = originalIsPatrolPosInLeftSide ? -boss->RotateAngularSpeed() : boss->RotateAngularSpeed();
}

bool RotateBeforeMovingState::IsPatrolPosInLeftSide() const {
    Transform* point = theSpiderBoss->CurrentPatrolPos();
    if (!point) return false;
    const Vector3 p = bosses::Flat(point->position() - theSpiderBoss->transform()->position());
    // Facing (0, 0, 1), a point at (-1, 0, 0) gives y = 1 and counts as left. Straight ahead or
    // behind gives 0 and counts as right, as does a missing point.
    return Vector3::Cross(p, theSpiderBoss->transform()->forward()).y > 0;
}

float RotateBeforeMovingState::GetAngleToPatrolPos() const {
    Transform* point = theSpiderBoss->CurrentPatrolPos();
    if (!point) return 0;
    const Vector3 p = bosses::Flat(point->position() - theSpiderBoss->transform()->position());
    return Vector3::Angle(theSpiderBoss->transform()->forward(), p);
}

void RotateBeforeMovingState::Update(float deltaTime) {
    // The side test ends the turn when one step jumps over the tolerance: with 10 degrees left, a
    // tolerance of 5 and a step of 20, the point ends up on the other side. Without a patrol point
    // the walk starts at once, and it then reports arrival straight away.
    if (theSpiderBoss->CurrentPatrolPos() && IsPatrolPosInLeftSide() == originalIsPatrolPosInLeftSide &&
        GetAngleToPatrolPos() > theSpiderBoss->AcceptableRotationDeltaToPlayer()) {
        theSpiderBoss->transform()->Rotate(Vector3::up, angularSpeed * deltaTime, engine::Space::Self);
        return;
    }
    theSpiderBoss->ChangeStateTo(std::make_unique<MoveState>(theSpiderBoss), false);
}

void RotateBeforeMovingState::LateUpdate(float /*deltaTime*/) { theSpiderBoss->RotateToLookAtPlayer(); }

// ---- walking or running

MoveState::MoveState(AISpiderBoss* boss) : BaseSpiderBossState(boss) {
    const float r = RandomHelper::Next(0.f, 1.f);
    // The gait is drawn once per walk, and running grows likelier as health falls: at 0.25 health
    // a draw up to 0.75 runs, while at full health only a draw of exactly 0 does.
    running_ = r <= 1 - boss->HealthPercentage();
    if (running_) {
        moveAnimBoolKey = boss->runBool;
        moveSpeed = boss->RunSpeed();
        UlqDebug::Log("<color=cyan>It runs!!!!!!!!!!!</color>");
    } else {
        moveAnimBoolKey = boss->moveBool;
        moveSpeed = boss->MoveSpeed();
    }
    PlayMoveAnimation();
}

void MoveState::PlayMoveAnimation() {
    theSpiderBoss->SetAnimBool(moveAnimBoolKey, true);
    // The turning state sets this flag and leaves it on, so it is cleared here.
    theSpiderBoss->SetAnimBool(theSpiderBoss->rotateBool, false);
}

// Returns true when the walk is over, which includes having no point to walk to.
bool MoveState::Moving(float deltaTime) {
    Transform* point = theSpiderBoss->CurrentPatrolPos();
    if (!point) return true;
    Transform* self = theSpiderBoss->transform();
    const Vector3 d = point->position() - self->position();
    // Height counts in this distance, so a point 1 or more above or below the boss's origin is
    // never reached by level distance alone.
    if (d.magnitude() < 1) return true;
    self->SetPosition(self->position() + d.normalized() * (moveSpeed * deltaTime));
    return false;
}

void MoveState::Update(float deltaTime) {
    // Repeated each frame so the flags hold even if they were changed since construction.
    PlayMoveAnimation();
    if (!Moving(deltaTime)) return;
    theSpiderBoss->ChangeStateTo(
        std::make_unique<IdleState>(theSpiderBoss, theSpiderBoss->MinStopTime(), theSpiderBoss->MaxStopTime()), false);
}

void MoveState::LateUpdate(float /*deltaTime*/) {
    theSpiderBoss->RotateToLookAtPlayer();
    // Only firing is tested here; a skill that falls due during a walk waits for the next idle.
    if (ShouldChangeToFireState()) ChangeToFireState();
}

bool MoveState::ShouldChangeToFireState() const { return FiringDue(theSpiderBoss); }

void MoveState::ChangeToFireState() {
    theSpiderBoss->SetLastFireTime(Now());
    theSpiderBoss->ChangeStateTo(std::make_unique<FireState>(theSpiderBoss), KEEP_PREVIOUS_STATE);
}

// ---- one volley

FireState::FireState(AISpiderBoss* boss) : BaseSpiderBossState(boss) {
    player = bosses::PlayerTargetScript();
    const float r = RandomHelper::Next(0.f, 1.f);
    // The weapon is drawn once and holds for the whole volley, along with its parameters.
    useRpg = r < boss->UseRpgPercentage();
    fireParams = useRpg ? boss->RpgFireParams() : boss->MachineFireParams();
    // A rate of 0 or less fires at most once per late step.
    fireCooldown = fireParams.fireRate > 0 ? 1.0f / fireParams.fireRate : 0.f;
    // The upper bound is excluded, so 2 to 4 rounds draws from Next(2, 5).
    currentRoundsPerVolley = RandomHelper::Next(fireParams.minBullets, fireParams.maxBullets + 1);
    // Backdated so the first shot needn't wait: a rate of 2 gives a cooldown of 0.5 and a last
    // shot 1 s ago.
    lastShot = Now() - fireCooldown - 0.5f;
}

// The volley advances in LateUpdate instead, after the boss has been told to turn to the player.
void FireState::Update(float /*deltaTime*/) {}

Transform* FireState::AimPoint() const {
    // Prefers the record taken when the volley began; the full lookup runs only when that gives no
    // point.
    if (player) {
        if (Transform* t = player->targetObjectTransform()) return t;
    }
    return bosses::PlayerAimPoint();
}

void FireState::LateUpdate(float /*deltaTime*/) {
    theSpiderBoss->RotateToLookAtPlayer();
    const bool right = theSpiderBoss->UseRightGun();
    // Losing the facing or the line of sight ends the volley at once and drops the remaining
    // rounds, whereas waiting for the cooldown keeps the state. After the last round the state
    // lasts until the next late step, which discards it.
    if (theSpiderBoss->IsLookingAtPlayer(useRpg, right) && HasClearSightToTarget(useRpg, right) &&
        currentRoundsPerVolley > 0) {
        if (Now() - lastShot < fireCooldown) return;
        lastShot = Now();
        currentRoundsPerVolley -= 1;
        // The shot comes before the effects because aiming the machine gun turns the muzzle that
        // the flash is then attached to.
        SpawnBullet(useRpg, right, fireParams);
        PlayFireAnim(useRpg, right);
        PlayFireEffects(useRpg, right);
        // The side flips after machine shots too, though they leave from the centre gun. As it is
        // stored on the boss, a rocket volley starts on whichever side the last shot left. The
        // next facing and sight tests use the new side.
        theSpiderBoss->SetUseRightGun(!right);
        return;
    }
    theSpiderBoss->DiscardCurrentState();
}

Transform* FireState::GetBulletSpawn(bool rpg, bool right) const {
    if (!rpg) return theSpiderBoss->CenterGunBulletSpawn();
    return right ? theSpiderBoss->RightGunBulletSpawn() : theSpiderBoss->LeftGunBulletSpawn();
}

Vector3 FireState::GetBulletSpawnPosition(bool rpg, bool right) const {
    Transform* t = GetBulletSpawn(rpg, right);
    return t ? t->position() : theSpiderBoss->transform()->position();
}

bool FireState::HasClearSightToTarget(bool rpg, bool right) const {
    Transform* aim = AimPoint();
    // A missing aim point or muzzle counts as blocked, which makes LateUpdate end the volley.
    if (!aim || !GetBulletSpawn(rpg, right)) return false;
    return !engine::Physics::Linecast(GetBulletSpawnPosition(rpg, right), aim->position(),
                                      theSpiderBoss->PhysicsLayerMask());
}

float FireState::GetInaccuracyDelta(float inaccuracy) { return RandomHelper::Next(-1.f, 1.f) * inaccuracy; }

Vector3 FireState::GetRpgFireDirection(bool right) const {
    Transform* aim = AimPoint();
    const Vector3 muzzle = GetBulletSpawnPosition(true, right);
    const float i = theSpiderBoss->RpgFireParams().inaccuracy;
    const float u = RandomHelper::Next(-1.f, 1.f);
    const float w = RandomHelper::Next(-1.f, 1.f);
    // The spread is added to the full vector to the target, so it is an offset at the target's
    // distance, not an angle: 1 unit sideways turns the shot about 5.7 degrees at 10 units and
    // about 11.3 at 5.
    return (aim ? aim->position() - muzzle : Vector3::forward) + Vector3(i * u, 0, i * w);
}

Vector3 FireState::GetMachineFireDirection() {
    Transform* aim = AimPoint();
    Transform* muzzle = GetBulletSpawn(false, false);
    if (!aim || !muzzle) return theSpiderBoss->transform()->forward();
    const AISpiderBoss::FireParams& p = theSpiderBoss->MachineFireParams();
    if (p.baseOnTargetMoving) {
        // The player's movement is used as a velocity: 20 units at bullet speed 40 take 0.5 s, so
        // a move of (4, 0, 2) shifts the aim by (2, 0, 1). Vertical movement is left out, and this
        // branch adds no spread.
        const float t = bosses::LeadFlightTime(Vector3::Distance(muzzle->position(), aim->position()));
        ITavikFPSController* pc = bosses::MainPlayer();
        const Vector3 m = pc ? pc->GetMoveDir() : Vector3::zero;
        const Vector3 a = aim->position() + Vector3(m.x, 0, m.z) * t;
        muzzle->LookAt(a);
        return (a - muzzle->position()).normalized();
    }
    // The muzzle faces the exact aim point; only the returned direction carries the spread.
    muzzle->LookAt(aim->position());
    const float u = RandomHelper::Next(-1.f, 1.f);
    const float w = RandomHelper::Next(-1.f, 1.f);
    return (aim->position() - muzzle->position()) + Vector3(p.inaccuracy * u, 0, p.inaccuracy * w);
}

engine::GameObject* FireState::SpawnBullet(bool rpg, bool right, const AISpiderBoss::FireParams& params) {
    // LateUpdate ignores the result, so without a prefab the round is still spent and the effects
    // still play.
    if (!params.bulletPrefab) return nullptr;
    const Vector3 at = GetBulletSpawnPosition(rpg, right);
    const Vector3 dir = rpg ? GetRpgFireDirection(right) : GetMachineFireDirection();
    engine::GameObject* shot =
        engine::Instantiate(params.bulletPrefab, at, engine::Quaternion::LookRotation(dir));
    if (!shot) return nullptr;
    if (rpg) {
        if (IRPG7Bullet* rocket = shot->GetComponent<IRPG7Bullet>()) rocket->UpdateTeamID(bosses::kBossTeam);
    } else {
        bosses::ArmBossProjectile(shot, params.bulletDamage, theSpiderBoss->transform(), false);
    }
    return shot;
}

void FireState::PlayFireAnim(bool rpg, bool right) {
    if (!rpg) {
        theSpiderBoss->SetAnimTrigger(theSpiderBoss->fireMachineTrigger);
        return;
    }
    theSpiderBoss->SetAnimTrigger(theSpiderBoss->fireRpgTrigger);
    // This is the side that just fired, since LateUpdate reads it before flipping it.
    theSpiderBoss->SetAnimBool(theSpiderBoss->useRightGunBool, right);
}

void FireState::PlayFireEffects(bool rpg, bool right) {
    const AISpiderBoss::FireEffectParams& fx = fireParams.fireEffect;
    bosses::SpawnMuzzleFlash(fx.muzzlePrefab, GetBulletSpawn(rpg, right), fx.muzzleLocalRotation, fx.muzzleLifeTime);
    bosses::PlayClip(theSpiderBoss->Audio(), fx.fireSfx);
    if (IGameManager* gm = IGameManager::Instance()) gm->ShouldHighMusic();
}

// ---- the dash

DashSkillState::DashSkillState(AISpiderBoss* boss) : BaseSpiderBossState(boss) {
    // The target is fixed when the dash starts, so a player who moves away isn't followed.
    dashTarget = GetDashTarget();
    skillParams = boss->DashSkillParameters();
    Transform* self = boss->transform();
    dashDirection = (dashTarget - self->position()).normalized();
    self->LookAt(dashTarget);
    boss->SetAnimTrigger(boss->startDashingTrigger);
    // The callback captures this state, so it must be unsubscribed before the state is destroyed.
    listener_ = boss->onHitWalls.Subscribe([this] { BackToIdle(); });
    bosses::RunIfAny(boss->onCastSkillDash);
    boss->startDashPos = self->position();
}

// Covers a dash that is removed before BackToIdle has run.
DashSkillState::~DashSkillState() { theSpiderBoss->onHitWalls.Unsubscribe(listener_); }

Vector3 DashSkillState::GetDashTarget() const {
    const Vector3 self = theSpiderBoss->transform()->position();
    Transform* player = TransformOf(bosses::MainPlayer());
    if (!player) return self;
    const Vector3 p = player->position();
    // Taking the boss's own height keeps the dash level when the player stands higher or lower.
    return {p.x, self.y, p.z};
}

bool DashSkillState::hasReachedTarget() const {
    const Vector3 toTarget = dashTarget - theSpiderBoss->transform()->position();
    // The dot product catches a step that jumps over the target: at speed 30 a 0.1 s frame moves 3
    // units, so from 2 units short the boss lands 1 beyond, and the direction back to the target
    // gives -1.
    return toTarget.magnitude() < acceptedStoppingDistance || Vector3::Dot(toTarget.normalized(), dashDirection) < 0;
}

void DashSkillState::Update(float deltaTime) {
    if (hasReachedTarget()) {
        BackToIdle();
        return;
    }
    Transform* self = theSpiderBoss->transform();
    self->SetPosition(self->position() + dashDirection * (skillParams.dashSpeed * deltaTime));
}

void DashSkillState::LateUpdate(float /*deltaTime*/) {}

void DashSkillState::BackToIdle() {
    // A wall hit and reaching the target can both call this; only the first may trigger the
    // animation and build an idle.
    if (ended_) return;
    ended_ = true;
    theSpiderBoss->onHitWalls.Unsubscribe(listener_);
    theSpiderBoss->SetAnimTrigger(theSpiderBoss->stopDashingTrigger);
    // The state change comes last, and nothing of this state is used after it.
    theSpiderBoss->ChangeStateTo(std::make_unique<IdleState>(theSpiderBoss, skillParams.minIdleTimeAfterDashing,
                                                             skillParams.maxIdleTimeAfterDashing),
                                 false);
}

// ---- the fire wall

FireWallSkillState::FireWallSkillState(AISpiderBoss* boss) : BaseSpiderBossState(boss) {
    Transform* self = boss->transform();
    if (Transform* player = TransformOf(bosses::MainPlayer())) {
        const Vector3 p = player->position();
        // Aiming at the boss's own height turns the body without tilting it.
        self->LookAt(Vector3(p.x, self->position().y, p.z));
    }
    boss->LookAtPlayerInstantly();
    const AISpiderBoss::FireWallSkillParams& params = boss->FireWallSkillParameters();
    if (params.fireWallTransform) params.fireWallTransform->SetActive(true);
    lifeTime = params.skillActiveTime;
    startTime = Now();
    // A negative end time marks the wall as still up; Update tests for it.
    endTime = -1;
    delayTime = RandomHelper::Next(params.minDelayTimeAfterCastSkill, params.maxDelayTimeAfterCastSkill);
    bosses::RunIfAny(boss->onCastSkillFireWall);
}

void FireWallSkillState::Update(float /*deltaTime*/) {
    // Two phases run in turn, the wall and then a rest. Started at 10 with 4 s active and a delay
    // of 1.5, the wall goes off just after 14 and the state is discarded about 1.5 s later.
    if (endTime < 0) {
        if (Now() - startTime > lifeTime) {
            if (const auto& wall = theSpiderBoss->FireWallSkillParameters().fireWallTransform) wall->SetActive(false);
            endTime = Now();
        }
        return;
    }
    if (Now() - endTime > delayTime) theSpiderBoss->DiscardCurrentState();
}

}  // namespace game::SpiderBossStates
