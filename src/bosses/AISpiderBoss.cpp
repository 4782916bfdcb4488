/*
 * Runs a spider boss as a stack of state objects, with the boss itself supplying patrol points,
 * aiming, wall checks, health and death. Update and LateUpdate pass the frame to the top state
 * only; states are swapped through ChangeStateTo and DiscardCurrentState, and the removed ones
 * wait in retired_ until the next of these two frame calls. Aiming carries the rotation of the
 * upper body and the guns from frame to frame in stored fields. Damage sets isDead, which stops
 * both frame methods, and starts Die, which removes the object after a wait.
 */
#include "bosses/AISpiderBoss.h"

#include <cmath>

#include "bosses/SpiderBossStates.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "foundation/LocalizedText.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"

namespace game {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

TAVIK_REGISTER(AISpiderBoss, engine::Behaviour) {
    using B = AISpiderBoss;
    c.Field("health", &B::health);
    c.Field("bossLocalizationName", &B::bossLocalizationName);
    c.Field("upperBody", &B::upperBody);
    c.Field("leftGun", &B::leftGun);
    c.Field("rightGun", &B::rightGun);
    c.Field("centerGun", &B::centerGun);
    c.Field("leftGunBulletSpawn", &B::leftGunBulletSpawn);
    c.Field("rightGunBulletSpawn", &B::rightGunBulletSpawn);
    c.Field("centerGunBulletSpawn", &B::centerGunBulletSpawn);
    c.Field("layerMask", &B::layerMask);
    c.Field("hpBar", &B::hpBar);
    c.Field("animator", &B::animator);
    c.Field("audioSource", &B::audioSource);
    c.Field("borders", &B::borders);
    c.Field("destroyMessage", &B::destroyMessage);
    c.Field("patrolPos", &B::patrolPos);
    c.Field("stopMinTime", &B::stopMinTime);
    c.Field("stopMaxTime", &B::stopMaxTime);
    c.Field("moveSpeed", &B::moveSpeed);
    c.Field("moveSfx", &B::moveSfx);
    c.Field("runSpeed", &B::runSpeed);
    c.Field("runSfx", &B::runSfx);
    c.Field("bodyAngularSpeed", &B::bodyAngularSpeed);
    c.Field("upperBodyAngularSpeed", &B::upperBodyAngularSpeed);
    c.Field("gunAngularSpeed", &B::gunAngularSpeed);
    c.Field("acceptableRotationDeltaToPlayer", &B::acceptableRotationDeltaToPlayer);
    c.Field("timeBetweenShots", &B::timeBetweenShots);
    c.Field("useRpgPercentage", &B::useRpgPercentage);
    c.Field("rpgFireParams", &B::rpgFireParams);
    c.Field("machineFireParams", &B::machineFireParams);
    c.Field("maxAimAngle", &B::maxAimAngle);
    c.Field("timeBetweenSkillsCasts", &B::timeBetweenSkillsCasts);
    c.Field("prioritizeSkillsCastOverNormalFiring", &B::prioritizeSkillsCastOverNormalFiring);
    c.Field("useDashSkillPercentage", &B::useDashSkillPercentage);
    c.Field("dashSkillParams", &B::dashSkillParams);
    c.Field("fireWallSkillParams", &B::fireWallSkillParams);
    c.Field("onSpiderBossDie", &B::onSpiderBossDie);
    c.Field("onDestroySpiderBossGameObject", &B::onDestroySpiderBossGameObject);
    c.Field("onCastSkillDash", &B::onCastSkillDash);
    c.Field("onCastSkillFireWall", &B::onCastSkillFireWall);
    c.Field("fireRpgTrigger", &B::fireRpgTrigger);
    c.Field("fireMachineTrigger", &B::fireMachineTrigger);
    c.Field("useRightGunBool", &B::useRightGunBool);
    c.Field("moveBool", &B::moveBool);
    c.Field("runBool", &B::runBool);
    c.Field("rotateBool", &B::rotateBool);
    c.Field("dieTrigger", &B::dieTrigger);
    c.Field("startDashingTrigger", &B::startDashingTrigger);
    c.Field("stopDashingTrigger", &B::stopDashingTrigger);
    c.Field("dieAnimTime", &B::dieAnimTime);
    c.Method("Damage", static_cast<void (B::*)(ExplosionInfo*)>(&B::Damage));
    c.Method("Damage", static_cast<void (B::*)(float)>(&B::Damage));
    c.Method("DisplayKillMessageAndAddBP", &B::DisplayKillMessageAndAddBP);
    c.Method("PlayMoveSfx", &B::PlayMoveSfx);
    c.Method("PlayRunSfx", &B::PlayRunSfx);
}

// Defined here because unique_ptr needs the complete state type to delete it.
AISpiderBoss::~AISpiderBoss() = default;

// ---- the stack

void AISpiderBoss::ChangeStateTo(std::unique_ptr<ISpiderBossState> newState, bool keep) {
    if (!newState) return;
    // With keep the new state goes on top, and DiscardCurrentState later returns to the one below;
    // without it the top is replaced. From Idle, adding A with keep gives Idle, A.
    if (!keep && !states.empty()) {
        // Not deleted on the spot: a state may ask for the change from inside its own Update, and
        // deleting it there would destroy the object whose method is still running.
        retired_.push_back(std::move(states.back()));
        states.pop_back();
    }
    UlqDebug::Log(std::string("<color=cyan>State change to: ") + newState->TypeName() + "</color>");
    states.push_back(std::move(newState));
}

void AISpiderBoss::DiscardCurrentState() {
    if (states.empty()) return;
    retired_.push_back(std::move(states.back()));
    states.pop_back();
    UlqDebug::Log(std::string("<color=cyan>State revert back to: ") +
                  (states.empty() ? "none" : states.back()->TypeName()) + "</color>");
}

// ---- first frame and steps

void AISpiderBoss::Start() {
    PickNewPatrolPos();
    // Placed on the point before startDashPos is taken at the end, so that the stored position is
    // the boss's real starting place.
    if (Transform* point = CurrentPatrolPos()) transform()->SetPosition(point->position());
    lastFire = lastSkill = engine::Time::time();
    maxHealth = health;
    if (hpBar) {
        hpBar->UpdateHPValue(1);
        hpBar->SetName(LocalizedText::Get(bossLocalizationName));
        hpBar->ShowHPBar(true);
    } else {
        LogMissingOnce("AISpiderBoss.hpBar", "the spider boss has no health bar");
    }
    states.clear();
    states.push_back(std::make_unique<SpiderBossStates::IdleState>(this, stopMinTime, stopMaxTime));
    lastFrameUpperBodyRotation = upperBody ? upperBody->rotation() : Quaternion::identity;
    lastFrameGunRotation = 0;
    startDashPos = transform()->position();
}

void AISpiderBoss::Update() {
    // No state method is running at this point of the frame, so the states put aside earlier can
    // be deleted.
    retired_.clear();
    if (isDead) return;
    if (ISpiderBossState* top = currentState()) top->Update(engine::Time::deltaTime());
    // The state's step may have killed the boss. Die hides the health bar, and going on could show
    // it again.
    if (isDead) return;
    if (hpBar) {
        hpBar->UpdateHPValue(HealthPercentage());
        if (!hpBar->IsHPBarVisible()) hpBar->ShowHPBar(true);
    }
}

void AISpiderBoss::LateUpdate() {
    retired_.clear();
    if (isDead) return;
    if (ISpiderBossState* top = currentState()) top->LateUpdate(engine::Time::deltaTime());
}

float AISpiderBoss::HealthPercentage() const { return maxHealth > 0 ? health / maxHealth : 0.f; }

// ---- patrol points

void AISpiderBoss::PickNewPatrolPos() {
    const int count = static_cast<int>(patrolPos.size());
    if (count == 0) {
        LogMissingOnce("AISpiderBoss.patrolPos", "the spider boss has no patrol point: it stands where it is");
        return;
    }
    // The shifted draw below needs at least two points: with one, the range would be empty and the
    // shift would step past the end.
    if (count == 1) {
        patrolPosIndex = 0;
        return;
    }
    // A uniform draw among the other points.
    const bool current = patrolPosIndex >= 0 && patrolPosIndex < count;
    int next = RandomHelper::Next(0, current ? count - 1 : count);
    // Skips the current point: with 4 points at index 1 the draw is 0, 1 or 2, which becomes 0, 2
    // or 3.
    if (current && next >= patrolPosIndex) ++next;
    patrolPosIndex = next;
}

Transform* AISpiderBoss::CurrentPatrolPos() const {
    if (patrolPosIndex < 0 || patrolPosIndex >= static_cast<int>(patrolPos.size()) ||
        !patrolPos[static_cast<size_t>(patrolPosIndex)]) {
        LogMissingOnce("AISpiderBoss.CurrentPatrolPos",
                       fmt::format("no patrol point {} among {}: the walk is refused", patrolPosIndex, patrolPos.size()));
        return nullptr;
    }
    return patrolPos[static_cast<size_t>(patrolPosIndex)].get();
}

// ---- turning and aiming

void AISpiderBoss::RotateToLookAtPlayer() {
    RotateUpperBody(false);
    RotateGuns();
}

void AISpiderBoss::LookAtPlayerInstantly() { RotateUpperBody(true); }

void AISpiderBoss::RotateUpperBody(bool lookInstantly) {
    Transform* player = TransformOf(bosses::MainPlayer());
    if (!upperBody || !player) return;
    // Goes back to the rotation stored last time, dropping whatever turned the body since, so that
    // the aim builds up step by step.
    upperBody->SetRotation(lastFrameUpperBodyRotation);
    const Vector3 v = bosses::Flat(player->position() - transform()->position()).normalized();
    const Vector3 a = bosses::Flat(-upperBody->right()).normalized();
    const float alpha = Vector3::Angle(a, v);
    // A dead zone of half the accepted angle keeps the body from swinging to and fro around the
    // target. With maxAimAngle at 10 it rests below 5 degrees, while IsLookingAtPlayer accepts a
    // gun below 10.
    if (alpha < maxAimAngle * 0.5f) return;
    const float step = lookInstantly ? alpha : upperBodyAngularSpeed * engine::Time::deltaTime();
    // The cross product gives the side to turn to. Facing +z with the player towards +x, its y is
    // -1, so the step stays positive and turns +z towards +x.
    const float signedStep = Vector3::Cross(v, a).y > 0 ? -step : step;
    upperBody->Rotate(Vector3::up, signedStep, engine::Space::World);
    lastFrameUpperBodyRotation = upperBody->rotation();
}

void AISpiderBoss::RotateGuns() {
    Transform* player = TransformOf(bosses::MainPlayer());
    if (!upperBody || !rightGun || !player) return;
    const Vector3 axis = upperBody->forward();
    rightGun->Rotate(axis, lastFrameGunRotation, engine::Space::World);
    if (leftGun) leftGun->Rotate(axis, lastFrameGunRotation, engine::Space::World);
    // Only the part across the axis counts, since the guns turn about nothing else here. The right
    // gun is measured, and the left one gets the same step.
    const Vector3 v = Vector3::ProjectOnPlane(player->position() - upperBody->position(), axis).normalized();
    const Vector3 g = Vector3::ProjectOnPlane(-rightGun->right(), axis).normalized();
    float step = gunAngularSpeed * engine::Time::deltaTime();
    if (Vector3::Dot(Vector3::Cross(v, g), axis) > 0) step = -step;
    rightGun->Rotate(axis, step, engine::Space::World);
    if (leftGun) leftGun->Rotate(axis, step, engine::Space::World);
    lastFrameGunRotation = step;
}

Vector3 AISpiderBoss::rpgGunDirection() const { return rightGun ? -rightGun->right() : Vector3::zero; }
Vector3 AISpiderBoss::machineGunDirection() const { return centerGun ? -centerGun->right() : Vector3::zero; }

bool AISpiderBoss::IsLookingAtPlayer(bool useRpg, bool right) const {
    Transform* player = TransformOf(bosses::MainPlayer());
    Transform* muzzle = useRpg ? (right ? rightGunBulletSpawn.get() : leftGunBulletSpawn.get()) : centerGunBulletSpawn.get();
    if (!player || !muzzle) return false;
    // Both rpg muzzles are judged by the right gun's direction, as RotateGuns turns the pair by
    // equal steps; the right flag only selects the muzzle from which the line to the player
    // starts.
    const Vector3 d = bosses::Flat(useRpg ? rpgGunDirection() : machineGunDirection());
    const Vector3 w = bosses::Flat(player->position() - muzzle->position());
    return Vector3::Angle(d, w) < maxAimAngle;
}

// ---- walls

void AISpiderBoss::CheckCollisionToStopDashing(engine::Collider* col) {
    if (!col || !borders) return;
    bool wall = false;
    // Starts at the parent and climbs to the root, so colliders at any depth below borders count
    // as walls, but one on borders itself does not.
    for (Transform* t = col->transform()->parent(); t; t = t->parent()) {
        if (t == borders.get()) {
            wall = true;
            break;
        }
    }
    if (!wall) return;
    // A wall touched close to the dash's start is ignored, so the boss can leave one it stands
    // against: with a minimum of 3, a hit 2 units out does nothing and one at 4 calls onHitWalls.
    if (Vector3::Distance(startDashPos, transform()->position()) > dashSkillParams.minDashDistance) onHitWalls();
}

void AISpiderBoss::OnCollisionEnter(const engine::Collision& c) { CheckCollisionToStopDashing(c.collider); }

// ---- damage and death

void AISpiderBoss::Damage(float damage) {
    health -= damage;
    UlqDebug::Log({"Get Damage of ", damage, ", current health: ", health});
    // isDead is set before the coroutine starts, so later hits cannot start a second Die. From 10,
    // two hits of 6 give 4 and -2, and the second kills; a third only lowers the number.
    if (health <= 0 && !isDead) {
        isDead = true;
        StartCoroutine(Die());
    }
}

void AISpiderBoss::Damage(ExplosionInfo* explosion) {
    if (explosion) Damage(explosion->damage);
}

engine::Routine AISpiderBoss::Die() {
    if (hpBar) hpBar->ShowHPBar(false);
    SetAnimTrigger(dieTrigger);
    if (fireWallSkillParams.fireWallTransform) fireWallSkillParams.fireWallTransform->SetActive(false);
    bosses::RunIfAny(onSpiderBossDie);
    // The object stays for this time with both frame methods idle; the second callback runs just
    // before the removal, while the object still exists.
    co_await engine::WaitForSeconds{dieAnimTime};
    bosses::RunIfAny(onDestroySpiderBossGameObject);
    engine::Destroy(gameObject());
}

// Die does not call this itself; it is offered by name through the registration above.
void AISpiderBoss::DisplayKillMessageAndAddBP() {
    if (IGameManager* gm = IGameManager::Instance()) {
        gm->AddBattlePoint(BattlePointType::GIET_BOSS_SPIDER, 1, 0, destroyMessage);
    } else {
        LogMissingOnce("GameManager", "no mission manager: the spider boss pays no battle points");
    }
}

void AISpiderBoss::PlayMoveSfx() {
    if (audioSource && moveSfx) audioSource->PlayOneShot(moveSfx);
}

void AISpiderBoss::PlayRunSfx() {
    if (audioSource && runSfx) audioSource->PlayOneShot(runSfx);
}

void AISpiderBoss::SetAnimBool(const std::string& name, bool value) const {
    if (animator && !name.empty()) animator->SetBool(name, value);
}

void AISpiderBoss::SetAnimTrigger(const std::string& name) const {
    if (animator && !name.empty()) animator->SetTrigger(name);
}

}  // namespace game
