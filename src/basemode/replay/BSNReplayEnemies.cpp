/*
 * Plays back the enemies of a recorded base attack. InitReplayData builds one unit per record, and
 * Update then works in two rhythms: once per updateInterval it takes the next recorded sample and
 * handles spawns and deaths, and in the frames between it glides each unit from the previous
 * sample to the newest. The record, unit, position, rotation and animator lists are parallel, so
 * one index means the same enemy in all of them. The replay ends when no unit is left or the
 * recorded end time has passed.
 */
#include "basemode/replay/BSNReplayEnemies.h"

#include <algorithm>
#include <limits>

#include "basemode/battle/BSNPrefabPicker.h"
#include "basemode/replay/PopupBSNReplay.h"
#include "basemode/replay/ReplayCharacter.h"
#include "basemode/replay/ReplayPlayback.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "foundation/UlqDebug.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IMission.h"

namespace game {

using namespace engine;

namespace {

IHealthScript* HealthOf(GameObject* unit) {
    if (!unit) return nullptr;
    if (auto* h = unit->GetComponent<IHealthScript>()) return h;
    return unit->GetComponentInChildren<IHealthScript>(true);
}

// Spawn times, death times and sampling follow this scaled clock; only the end of the replay is
// measured in real time.
float ScaledNow() {
    IGameManager* gm = IGameManager::Instance();
    return gm ? gm->ScaledTimeSinceLevelLoad() : Time::timeSinceLevelLoad();
}

}  // namespace

// The records are cloned because playback erases each sample it uses, which would otherwise empty
// the caller's pack. The order matters: units need the gates, and the transforms need the units.
// `set_` comes last because it lets Update run.
void BSNReplayEnemies::InitReplayData(const MissionReplayData& replayDataPack) {
    replayData = EnemyReplayDataExtensions::Clone(replayDataPack.ListEnemies);
    characterEndTime = replayDataPack.EndTime;
    forwardsMoveHash = Animator::StringToHash(replay::kForwards);
    sidewaysMoveHash = Animator::StringToHash(replay::kHorizontal);
    speedHash = Animator::StringToHash(replay::kSpeed);
    GetSpawnGates();
    SpawnEnemies();
    InitTransforms();
    dieIndicatorPrefab = Resources::Load<GameObject>(kDieSprite);
    set_ = true;
}

void BSNReplayEnemies::GetSpawnGates() {
    spawnGates.clear();
    for (BSNPrefabPicker* gate : GetComponentsInChildren<BSNPrefabPicker>(true))
        spawnGates.emplace_back(gate);
}

void BSNReplayEnemies::SpawnEnemies() {
    spawnedEnemies.clear();
    for (const BsnEnemyData& record : replayData) {
        GameObject* tmpl = BSNPrefabPicker::GetPrefab(record.type, record.level);
        Transform* gate = PrefabPickerArrayExtensions::GetSpawnGate(spawnGates, record.spawnGate);
        GameObject* unit = tmpl ? Instantiate(tmpl, gate, false) : nullptr;
        if (!unit) {
            UlqDebug::LogWarning(UlqDebug::Join({"BSNReplayEnemies: no unit of type ", record.type,
                                                 " at level ", record.level, "; it is not shown"}));
            // The empty entry keeps later units at the same index as their records.
            spawnedEnemies.emplace_back(nullptr);
            continue;
        }
        unit->transform()->SetLocalPosition(Vector3::zero);
        // Units wait hidden at their gate until Update reaches their spawn time.
        unit->SetActive(false);
        unit->transform()->SetLocalScale(Vector3(REPLAY_SCALE, REPLAY_SCALE, REPLAY_SCALE));
        // Positions come from the recording, so the navigation agent must not steer the unit as
        // well.
        if (auto* agent = unit->GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
        // Removed so that a death in the replay does not set off the unit's drop.
        if (auto* drop = unit->GetComponent<IAIDrop>()) Destroy(ComponentOf(drop));
        spawnedEnemies.emplace_back(unit);
    }
}

void BSNReplayEnemies::InitTransforms() {
    const std::size_t n = replayData.size();
    oldEnemiesPositions.assign(n, Vector3::zero);
    enemiesPositions.assign(n, Vector3::zero);
    enemiesRotations.assign(n, 0);
    oldEnemiesRotations.assign(n, 0);
    enemyAnimators.assign(n, nullptr);
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* unit = spawnedEnemies[i].get();
        if (!unit) continue;
        // Both ends of the first segment are the spawn position, so a unit does not slide in from
        // the origin before its first sample.
        enemiesPositions[i] = oldEnemiesPositions[i] = unit->transform()->position();
        if (IHealthScript* health = HealthOf(unit)) enemyAnimators[i] = health->animator();
    }
}

// With an interval of 0.5 s, a frame 0.2 s after the last sample only interpolates, at 40 percent
// of the segment; the first frame at 0.5 s or later takes the next sample. Units therefore run one
// sample behind the recording.
void BSNReplayEnemies::Update() {
    if (!set_) return;
    if (GetEndGameResult() != 0) {
        EndReplay();
        return;
    }
    const float t = ScaledNow();
    const float elapsed = t - lastUpdate;
    const int n = static_cast<int>(spawnedEnemies.size());
    if (elapsed < updateInterval) {
        for (int i = 0; i < n; ++i) {
            GameObject* unit = spawnedEnemies[static_cast<std::size_t>(i)].get();
            if (unit && unit->activeSelf()) MoveAndRotate(i, elapsed);
        }
        return;
    }
    lastUpdate = t;
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        GameObject* unit = spawnedEnemies[k].get();
        if (!unit) continue;
        const BsnEnemyData& record = replayData[k];
        // Checked only on sampling frames, so a unit can appear up to about one interval late. It
        // uses its first sample in the same pass, and none are used up while it is hidden.
        if (t > record.spawnTime && !unit->activeSelf()) unit->SetActive(true);
        // A death time of zero or less means the enemy has no recorded death.
        if (record.deadTime > 0 && t > record.deadTime) {
            MarkDeath(unit->transform()->position());
            UlqDebug::Log("<color=lime>Enemy Die</color>");
            // Infinite damage kills whatever health the unit has left and goes through its own
            // health script rather than removing the object here.
            if (IHealthScript* health = HealthOf(unit))
                health->Damage(
                    DamageInfo(std::numeric_limits<float>::infinity(), 0, DamageType::NONE, nullptr, false));
        } else if (unit->activeSelf()) {
            UpdateNewTransform(i);
        }
    }
}

void BSNReplayEnemies::MarkDeath(const Vector3& at) {
    if (GameObject* marker = dieIndicatorPrefab.get())
        Instantiate(marker, at, marker->transform()->rotation());
}

// The newest sample becomes the start of the next segment before it is replaced; the other order
// would lose the start point and the unit would jump.
void BSNReplayEnemies::UpdateNewTransform(int enemyIndex) {
    const std::size_t i = static_cast<std::size_t>(enemyIndex);
    oldEnemiesPositions[i] = enemiesPositions[i];
    enemiesPositions[i] = GetNewestPosition(enemyIndex);
    oldEnemiesRotations[i] = enemiesRotations[i];
    enemiesRotations[i] = GetNewestRotation(enemyIndex).y;
}

Vector3 BSNReplayEnemies::GetNewestPosition(int enemyIndex) {
    const std::size_t i = static_cast<std::size_t>(enemyIndex);
    BsnEnemyData& record = replayData[i];
    // The three axes are used up together, so the check covers all of them to keep x, y and z from
    // the same sample.
    if (record.positionsX.empty() || record.positionsY.empty() || record.positionsZ.empty())
        return enemiesPositions[i];  // the samples ran out: the last target stays
    const Vector3 p(record.positionsX.front(), record.positionsY.front(), record.positionsZ.front());
    record.positionsX.erase(record.positionsX.begin());
    record.positionsY.erase(record.positionsY.begin());
    record.positionsZ.erase(record.positionsZ.begin());
    return p;
}

Vector3 BSNReplayEnemies::GetNewestRotation(int enemyIndex) {
    const std::size_t i = static_cast<std::size_t>(enemyIndex);
    BsnEnemyData& record = replayData[i];
    // Out of samples, the unit keeps its last heading.
    if (record.rotationsY.empty()) return Vector3(0, enemiesRotations[i], 0);
    const float y = record.rotationsY.front();
    record.rotationsY.erase(record.rotationsY.begin());
    return Vector3(0, y, 0);
}

void BSNReplayEnemies::MoveAndRotate(int enemyIndex, float elapsedTime) {
    const std::size_t i = static_cast<std::size_t>(enemyIndex);
    GameObject* unit = spawnedEnemies[i].get();
    if (!unit) return;
    Transform* t = unit->transform();
    const float f = std::clamp(elapsedTime / updateInterval, 0.0f, 1.0f);
    const Vector3 from = oldEnemiesPositions[i], to = enemiesPositions[i];
    t->SetPosition(Vector3::Lerp(from, to, f));
    // Taken over the whole segment rather than this frame, so the walk animation keeps a steady
    // speed between two samples.
    const Vector3 v = replay::SegmentVelocity(from, to, 0, updateInterval);
    if (Animator* a = enemyAnimators[i].get()) {
        IGameManager* gm = IGameManager::Instance();
        replay::SendMovement(*a, *t, v, gm ? gm->ScaledDeltaTime() : Time::deltaTime());
        a->SetFloat(speedHash, v.magnitude());
    }
    const float heading = oldEnemiesRotations[i] + (enemiesRotations[i] - oldEnemiesRotations[i]) * f;
    t->SetRotation(Quaternion::Euler(0, heading, 0));
}

// A unit that could not be spawned counts as killed, as does one since destroyed, so a replay with
// no units at all is over at once. Before InitReplayData the answer is false, because the empty
// list would otherwise read as a win.
bool BSNReplayEnemies::KilledAllEnemies() const {
    if (!set_) return false;
    return std::all_of(spawnedEnemies.begin(), spawnedEnemies.end(),
                       [](const Ref<GameObject>& u) { return !u; });
}

// Returns 0 while the replay runs, 1 when every enemy is gone and 2 when the end time passes with
// enemies left. The kill check comes first, so it wins if both hold.
int BSNReplayEnemies::GetEndGameResult() {
    if (KilledAllEnemies()) return 1;
    IGameManager* gm = IGameManager::Instance();
    const float real = gm ? gm->RealTimeSinceLevelLoad() : Time::realtimeSinceStartup();
    if (!(real > characterEndTime)) return 0;
    // The attacker's death animation, marker and time scale reset below happen once; later calls
    // only repeat the result.
    if (playerIsDead) return 2;
    if (ReplayCharacter* attacker = FindObjectOfType<ReplayCharacter>()) {
        attacker->PlayDieAnimation();
        MarkDeath(attacker->transform()->position());
    }
    playerIsDead = true;
    // Returns the game to normal speed, whatever speed the replay was running at.
    Time::SetTimeScale(1);
    return 2;
}

void BSNReplayEnemies::EndReplay() {
    if (PopupBSNReplay* viewer = PopupBSNReplay::instance().get()) viewer->ShowReplayButton();
    // Disabling the component stops Update, so the end is handled once.
    SetEnabled(false);
}

}  // namespace game

using engine::Behaviour;
using game::BSNReplayEnemies;
// Only the sampling interval is registered; the remaining state is built by InitReplayData.
TAVIK_REGISTER(BSNReplayEnemies, Behaviour) {
    using B = BSNReplayEnemies;
    c.Field("updateInterval", &B::updateInterval);
}
