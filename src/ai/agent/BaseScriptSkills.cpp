// The zombie boss's skills: the choice, the dash, the tongue attack, the summoning and the rock fall.
// The animation driver plays each skill's wind-up and calls back here; every skill ends through its
// ending routine, which starts the cooldown.
#include <algorithm>
#include <cmath>

#include "ai/agent/AnimationScript.h"
#include "ai/agent/BaseScript.h"
#include "ai/agent/BossSoundManager.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/ILevel.h"

namespace game {

using namespace engine;

namespace {
// Undone in two parts: ResumeAgent clears the stop flag, and SetProperSpeed, which each skill's
// ending calls after it, replaces the zero speed. The callers pass ActiveAgent(), which is null
// for a disabled agent, so null is accepted.
void StopAgent(NavMeshAgent* a) {
    if (!a) return;
    a->speed = 0;
    a->SetIsStopped(true);
}
void ResumeAgent(NavMeshAgent* a) {
    if (a) a->SetIsStopped(false);
}
}  // namespace

// Ends the wait that AttackSkills begins when it sets isCooldownSkill. The flag has been up since
// the skill was chosen, so the boss waits for the length of the skill plus CooldownSkills seconds.
Routine BaseScript::StartCooldownSkills() {
    co_await WaitForSeconds{CooldownSkills};
    isCooldownSkill = false;
}

Routine BaseScript::StartCooldownNextFrame() {
    co_await NextFrame{};
    StartCoroutine(StartCooldownSkills());
}

// The way out for a skill that cannot run: clears the flags of every skill, whichever one was
// cast, and still starts the cooldown, without which isCooldownSkill would stay set.
void BaseScript::EndSkillWithoutEffect(const char* why) {
    LogStuckOnce(why);
    AIStatus = "";
    isCastingSkill = false;
    isDashing = false;
    isTheLuoing = false;
    isSpawningZombie = false;
    isRockFalling = false;
    // Takes the agent from the field, not from ActiveAgent(), which returns null for a disabled
    // agent and so could not be used to enable it again. SetProperSpeed comes afterwards because
    // it does go through ActiveAgent().
    if (NavMeshAgent* a = agent.get()) {
        if (!a->enabled()) a->SetEnabled(true);
        a->SetIsStopped(false);
    }
    SetProperSpeed();
    StartCoroutine(StartCooldownSkills());
}

// Compares squared distances, which spares the square root; both ends of the band count as in
// range. With a minimum of 3 and a size of 10, the squared distance must lie between 9 and 100.
bool BaseScript::isDistanceInRangeToTheLuoi() const {
    Transform* target = targetTransform.get();
    if (!target) return false;
    const float d = (target->position() - transform()->position()).sqrMagnitude();
    return d <= TheLuoiSize * TheLuoiSize && d >= minDistanceToTheLuoi * minDistanceToTheLuoi;
}

// One roll decides the skill. Above the health threshold, a roll up to 50 gives the dash and a
// higher one the tongue. At or below it, the lowest rolls go to the summoning, provided that team
// 1 has at most one target and the summoning's own cooldown is over.
void BaseScript::AttackSkills() {
    isCooldownSkill = true;
    const int a = RandomHelper::Next(0, 100);
    float x = 50;
    if (HPValue_ <= static_cast<float>(ActivePercent) / 100.f) {
        IControllerScript* controller = IControllerScript::currentController();
        const int team1 = controller ? controller->GetTargetCountByTeam(1) : 0;
        if (a <= CastSkillSpawnZombiePercent && team1 <= 1 && !_CooldownSpawnZombie) {
            AttackSpawnZombie();
            return;
        }
        // Splits what the summoning leaves into equal halves. With a summoning share of 30, x is
        // 30 + 70 * 0.5 = 65: rolls of 31 to 65 dash and higher ones use the tongue. A roll of 30
        // or less whose summoning was refused is also below x, so it becomes a dash.
        x = static_cast<float>(CastSkillSpawnZombiePercent) +
            (100.f - static_cast<float>(CastSkillSpawnZombiePercent)) * 0.5f;
    }
    // The dash is also the fallback when the tongue was rolled but the target is missing, too near
    // or too far.
    if (static_cast<float>(a) <= x || !isDistanceInRangeToTheLuoi()) {
        AttackDash();
    } else {
        AttackTheLuoi();
    }
}

// ---- dash

void BaseScript::AttackDash() {
    UlqDebug::Log("Start Dash");
    AIStatus = "Chuẩn bị Dash";
    isCastingSkill = true;
    if (NavMeshAgent* a = ActiveAgent()) a->speed = 0;
    AnimationScript* driver = ActiveAnimationScript();
    if (!driver) {
        EndSkillWithoutEffect("no animation driver plays the dash");
        return;
    }
    if (game::BossSoundManager* sounds = mBossSoundManager.get()) sounds->PlayPreDashAudio();
    driver->StartCoroutine(driver->StartDash());
}

// Moves the boss by its transform, one step a frame, with the navigation agent disabled so that it
// does not steer at the same time. Ends at a point beyond the target, or when isDashing is cleared
// from outside, as StopDash does on a collision.
Routine BaseScript::Dashing(Vector3 directToDash, Vector3 targetPosition) {
    NavMeshAgent* a = ActiveAgent();
    if (!a || !targetTransform) {
        UlqDebug::Log("Cant Dashing ......");
        EndSkillWithoutEffect("the dash lacks its navigation agent or target");
        co_return;
    }
    AIStatus = "Lao đến";
    isDashing = true;
    a->ResetPath();
    a->SetEnabled(false);
    Ref<NavMeshAgent> nav(a);
    if (game::BossSoundManager* sounds = mBossSoundManager.get()) sounds->PlayDashAudio();
    // The dash overshoots: for a target 10 units away in the dash direction, the end lies 18 units
    // from the start. The point is fixed here, so a target that moves is not followed.
    const Vector3 end = targetPosition + directToDash.normalized() * 8;
    // directToDash is used at its own length here, so a vector longer than 1 makes the dash faster
    // than DashSpeed.
    auto move = [this, directToDash]() {
        transform()->SetPosition(transform()->position() + directToDash * (DashSpeed * Time::deltaTime()));
    };
    move();
    co_await NextFrame{};
    for (;;) {
        // The vector from the boss to the end. Its dot product with the direction turns negative
        // once the end is passed, which catches a step too long to land within 0.2: from 0.3
        // before the end, a step of 0.6 lands 0.3 past it.
        const Vector3 current = end - transform()->position();
        // A dash without a direction (the target right at the boss) would never pass its end.
        if (directToDash.sqrMagnitude() < 1e-8f || current.magnitude() < 0.2f ||
            Vector3::Dot(current, directToDash) < 0)
            break;
        // Damage is tried on each frame of the dash, at the target's current position, or at the
        // end point if the target has gone meanwhile.
        DealDamage(meleeDamage, meleeRange, targetTransform ? targetTransform->position() : end);
        if (!isDashing) break;
        move();
        co_await NextFrame{};
    }
    // Enabled before StopDash starts: ActiveAgent() returns null for a disabled agent, and the
    // path reset and the speed change there would be skipped.
    if (nav) nav->SetEnabled(true);
    if (game::BossSoundManager* sounds = mBossSoundManager.get()) sounds->StopPlayDashAudio();
    StartCoroutine(StopDash());
}

// May be started twice for one dash, by the collision and then by Dashing as it leaves its loop.
// The isDashing guard turns the second call into nothing, so one cooldown is started.
Routine BaseScript::StopDash() {
    if (!isDashing) co_return;
    AIStatus = "";
    if (NavMeshAgent* a = ActiveAgent()) a->ResetPath();
    isDashing = false;
    isCastingSkill = false;
    if (AnimationScript* driver = animationScript_.get()) driver->SetDash(false);
    if (!sendDashTriggerYet) {
        // Set before the event runs, so a handler that leads back here cannot fire it again.
        sendDashTriggerYet = true;
        onBossDashTrigger.Execute();
    }
    SetProperSpeed();
    co_await NextFrame{};
    StartCoroutine(StartCooldownSkills());
}

// ---- tongue

void BaseScript::AttackTheLuoi() {
    UlqDebug::Log("Start The Luoi");
    AIStatus = "Chuẩn bị Thè Lưỡi";
    // Must be set before the driver check below: StopTheLuoi returns at once when isTheLuoing is
    // false, and the cast would then never end.
    isTheLuoing = true;
    isCastingSkill = true;
    if (TheLuoiRoot) TheLuoiRoot->SetActive(true);
    StopAgent(ActiveAgent());
    AnimationScript* driver = ActiveAnimationScript();
    if (!driver) {
        LogStuckOnce("no animation driver plays the tongue attack");
        StartCoroutine(StopTheLuoi());
        return;
    }
    if (game::BossSoundManager* sounds = mBossSoundManager.get()) sounds->PlayTheLuoiAudio();
    driver->StartCoroutine(driver->StartTheLuoi());
}

// Lets the tongue event fire at most once in the life of this brain, however many tongue attacks
// follow.
void BaseScript::CheckSendTheLuoiTrigger() {
    if (sendTheLuoiTriggerYet) return;
    sendTheLuoiTriggerYet = true;
    onBossTheLuoiTrigger.Execute();
}

// Frees the boss at once but starts the cooldown a frame later. isCooldownSkill stays set in
// between, so the gap does not read as a finished cooldown.
Routine BaseScript::StopTheLuoi() {
    if (!isTheLuoing) co_return;
    UlqDebug::LogWarning("Stop TheLuoi");
    AIStatus = "";
    isTheLuoing = false;
    isCastingSkill = false;
    ResumeAgent(ActiveAgent());
    if (ITurnOffDeathBox* hazard = GetComponent<ITurnOffDeathBox>()) hazard->DisableDeathBox();
    SetProperSpeed();
    co_await NextFrame{};
    StartCoroutine(StartCooldownSkills());
}

// ---- summoning

void BaseScript::AttackSpawnZombie() {
    UlqDebug::Log("Start Spawn Zombie");
    AIStatus = "Chuẩn bị Spawn Zombie";
    isCastingSkill = true;
    isSpawningZombie = true;
    StopAgent(ActiveAgent());
    AnimationScript* driver = ActiveAnimationScript();
    if (!driver) {
        LogStuckOnce("no animation driver plays the summoning");
        StartCoroutine(StopSpawnZombie());
        return;
    }
    if (game::BossSoundManager* sounds = mBossSoundManager.get()) sounds->PlaySpawnDogAudio();
    driver->StartCoroutine(driver->StartSpawnZombie());
}

// A missing prefab or target skips the spawn alone; the skill's flags are left for StopSpawnZombie
// to clear. The zombie appears at the boss's position, not at the target's.
void BaseScript::SpawningZombie() {
    if (!ZombinePrefab || !targetTransform) {
        UlqDebug::Log("ZombiePrefab or TartgetTranform null ");
        return;
    }
    SpawnZombie(transform()->position());
}

void BaseScript::SpawnZombie(Vector3 position) {
    GameObject* templ = ZombinePrefab.get();
    if (!templ) return;
    NavMeshHit hit;
    NavMesh::SamplePosition(position, hit, 5, NavMesh::AllAreas);
    const Vector3 p = hit.position;
    // The result of the search is judged by its coordinates: unless all three are finite, the
    // requested position is used unchanged.
    const bool failed = !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z);
    const Vector3 at = failed ? position : p;
    GameObject* zombie = Instantiate(templ, at, Quaternion::identity);
    if (!zombie) return;
    // Warped as well as placed, so that the agent's own position agrees with the transform's.
    if (NavMeshAgent* a = zombie->GetComponent<NavMeshAgent>()) a->Warp(at);
    zombie->transform()->SetLocalScale(templ->transform()->localScale());
    zombie->transform()->SetRotation(transform()->rotation());
}

// A second cooldown for the summoning alone, read by AttackSkills. While it runs, the boss can
// still dash or use the tongue once the shared cooldown is over.
Routine BaseScript::CooldownSpawnZombieRoutine() {
    _CooldownSpawnZombie = true;
    co_await WaitForSeconds{CooldownSkillSpawmZombie};
    _CooldownSpawnZombie = false;
}

Routine BaseScript::StopSpawnZombie() {
    if (!isSpawningZombie) co_return;
    isCastingSkill = false;
    isSpawningZombie = false;
    AIStatus = "";
    ResumeAgent(ActiveAgent());
    if (!sendSpawnDogTriggerYet) {
        sendSpawnDogTriggerYet = true;
        onBossSpawnDogTrigger.Execute();
    }
    SetProperSpeed();
    co_await NextFrame{};
    StartCoroutine(StartCooldownSkills());
    StartCoroutine(CooldownSpawnZombieRoutine());
}

// ---- rock fall

void BaseScript::AttackRockFall() {
    UlqDebug::Log("Start Rock Fall");
    AIStatus = "Chuẩn bị thả đá";
    isCastingSkill = true;
    isRockFalling = true;
    StopAgent(ActiveAgent());
    AnimationScript* driver = ActiveAnimationScript();
    if (!driver) {
        LogStuckOnce("no animation driver plays the rock fall");
        StartCoroutine(StopRockFall());
        return;
    }
    driver->StartCoroutine(driver->StartRockFall());
}

Routine BaseScript::RockFalling() {
    if (!RockPrefab || !targetTransform) {
        UlqDebug::Log("RockPrefab or TartgetTranform null ");
        // The skill still ends (it would hold the boss otherwise).
        StartCoroutine(StopRockFall());
        co_return;
    }
    AIStatus = "Đang thả đá";
    // Read once: the grid stays where the target stood when the rocks began, so the target can
    // walk out of it.
    const Vector3 p = targetTransform->position();
    // Integer division centres the grid for odd counts. With 5 cells of size 2, h is 4 and the
    // offsets run from -4 to 4; with 4 cells they run from -4 to 2.
    const float h = cellSize * static_cast<float>(numberOfCell / 2);
    for (int i = 0; i < numberOfCell; ++i)
        for (int j = 0; j < numberOfCell; ++j)
            m_ListRockFallPosition.emplace_back(p.x + static_cast<float>(i) * cellSize - h, p.y + 15,
                                                p.z + static_cast<float>(j) * cellSize - h);
    const int total = numberOfCell * numberOfCell;
    // One turn per cell makes c equal to 1 below, and c / 3 equal to 0, so each turn drops one
    // rock. A 5 by 5 grid gives 25 turns of 0.3 to 0.8 s, about 7.5 to 20 s in total.
    const int turns = total;
    int dropped = 0;
    for (int turn = 0; turn < turns; ++turn) {
        int count;
        if (turn == turns - 1) {
            count = total - dropped;
        } else {
            const int c = total / turns;
            count = c - c / 3 < c + c / 3 ? Random::Range(c - c / 3, c + c / 3) : c;
        }
        for (int k = 0; k < count && !m_ListRockFallPosition.empty(); ++k) {
            // A random cell is taken and then erased, so no cell is hit twice and the member list
            // is empty again when the skill ends.
            const int idx = Random::Range(0, static_cast<int>(m_ListRockFallPosition.size()));
            const Vector3 point = m_ListRockFallPosition[static_cast<size_t>(idx)];
            m_ListRockFallPosition.erase(m_ListRockFallPosition.begin() + idx);
            GameObject* templ = RockPrefab.get();
            GameObject* rock = templ ? Instantiate(templ, point, Quaternion::identity) : nullptr;
            if (rock && RockIndicatorPrefab) {
                GameObject* marker = Instantiate(RockIndicatorPrefab.get(), Vector3(point.x, -5.5f, point.z),
                                                 Quaternion::identity);
                if (IDeathBox* box = rock->GetComponentInChildren<IDeathBox>(true)) box->SetIndicator(marker);
            }
            // Counted even when no rock could be made, because the last turn works out its count
            // from this number.
            ++dropped;
        }
        co_await WaitForSeconds{Random::Range(0.3f, 0.8f)};
    }
    StartCoroutine(StopRockFall());
}

// Waits out the shared cooldown itself instead of starting StartCooldownSkills, so the count
// begins without the extra frame of the other endings.
Routine BaseScript::StopRockFall() {
    if (!isRockFalling) co_return;
    isCastingSkill = false;
    isRockFalling = false;
    AIStatus = "";
    ResumeAgent(ActiveAgent());
    SetProperSpeed();
    co_await WaitForSeconds{CooldownSkills};
    isCooldownSkill = false;
}

}  // namespace game
