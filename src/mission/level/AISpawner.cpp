/*
 * Makes enemies and other objects from templates, at once or later from Update. AISpawner counts
 * the requests it cannot serve yet and makes at most one waiting enemy per frame, once it is not
 * paused and, if asked, its spot is out of view. The AnythingSpawner classes keep one timer per
 * waiting request and share placement and the cap, while the subclass only picks the template. In
 * both, requests made while paused are kept and served after UnPause.
 */
#include "mission/level/AISpawner.h"

#include <algorithm>

#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "foundation/UlqDebug.h"
#include "mission/level/LevelScript.h"
#include "missionapi/Directory.h"
#include "missionapi/IAgent.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"

namespace game {

using namespace engine;

// ---- AISpawner

void AISpawner::Start() {
    // Loads the template's weapon for the player ahead of the first enemy. This runs once, so a
    // template given later through SetAIPrefabs is not preloaded here.
    if (!m_AIPrefabs) return;
    IAIDrop* drop = m_AIPrefabs->GetComponent<IAIDrop>();
    if (!drop) return;
    ITavikFPSController* player = level::MainPlayer();
    if (!player) {
        LogMissingOnce("AISpawner.preload", "no player to preload the enemies' weapons");
        return;
    }
    const WeaponName name = drop->m_WeaponName();
    const WeaponMode mode = IAIDrop::GetWeaponModeFromName(name);
    player->LoadWeapon(mode, name);
    player->LoadDropWeapon(mode, name);
}

// Callers must expect null: a request is only counted when the spawner is paused or must check the
// view, even if the spot is hidden right now. Update makes that enemy later and nobody receives
// its pointer.
GameObject* AISpawner::SpawnAIGameObject() {
    if (!IsPaused && !CheckOffScreenWhenSpawn) return CreateOne();
    ++SpawnCountWhenPause;
    return nullptr;
}

void AISpawner::Update() {
    if (IsPaused || SpawnCountWhenPause <= 0) return;
    // The count stays untouched while the spot is in view. Three waiting requests thus become
    // three enemies on three separate frames with the spot hidden.
    if (CheckOffScreenWhenSpawn && IsSpotVisible()) return;
    --SpawnCountWhenPause;
    CreateOne();
}

bool AISpawner::IsSpotVisible() const {
    Camera* cam = Camera::main();
    if (!cam) {
        LogMissingOnce("AISpawner.camera", "no main camera: spawn spots count as out of view");
        return false;
    }
    const Vector3 spot = transform()->position();
    const Vector3 vp = cam->WorldToViewportPoint(spot);
    // Viewport coordinates run from 0 to 1 across the screen, and z is positive in front of the
    // camera. Only the spot itself is tested here, not the two raised points below.
    if (!(vp.z > 0 && vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1)) return false;
    const Vector3 eye = cam->transform()->position();
    const uint32_t mask = LayerMask::GetMask({names::kLayerLevelParts});
    for (float height : {0.7f, 1.5f}) {
        const Vector3 target = spot + Vector3(0, height, 0);
        const Vector3 toTarget = target - eye;
        const float distance = toTarget.magnitude();
        if (distance <= 0) return true;
        // No hit on level geometry up to the target means a clear line, and one clear line is
        // enough to count as visible. The direction is divided by its length, which the test above
        // keeps from being zero.
        if (!Physics::Raycast(eye, toTarget / distance, distance, mask)) return true;
    }
    return false;
}

GameObject* AISpawner::CreateOne() {
    if (!m_AIPrefabs) {
        UlqDebug::LogWarning("AISpawner '" + gameObject()->name() + "' has no enemy template");
        return nullptr;
    }
    Vector3 position = transform()->position();
    // The scatter is a square on the ground plane: a radius of 2 moves x and z by up to 2 each,
    // and the height stays.
    if (RandomRadius > 0)
        position += Vector3(Random::Range(-RandomRadius, RandomRadius), 0,
                            Random::Range(-RandomRadius, RandomRadius));
    std::optional<Vector3> onMesh;
    // Without a mesh point within 5 of the scattered position, the enemy is made at that position
    // and is not warped.
    if (shouldSpawnOnNavMeshAlways) onMesh = level::NavMeshPointNear(position, 5);
    GameObject* enemy = Instantiate(m_AIPrefabs.get(), onMesh ? *onMesh : position, Quaternion::identity);
    if (!CoverNodeGroupName.empty()) {
        // The cover finder is reached by class and field name, so both strings must match that
        // script's own names.
        if (Component* finder = enemy->GetComponent("CoverFinderScript"))
            level::SetDesignerField(finder, "CoverNodeGroupName", CoverNodeGroupName);
        else
            LogMissingOnce("AISpawner.CoverFinderScript",
                           "the enemy has no cover finder to take its cover group");
    }
    if (onMesh) level::WarpAgent(enemy, *onMesh);
    enemy->transform()->SetLocalScale(m_AIPrefabs->transform()->localScale());
    enemy->transform()->SetRotation(transform()->rotation());
    if (ForceChild) {
        enemy->transform()->SetParent(transform(), true);
        enemy->transform()->SetRotation(transform()->rotation());
    }
    if (IBaseScript* brain = enemy->GetComponent<IBaseScript>())
        brain->SetFallPreventObj(FallPreventObj.get());
    // A negative value, the default, keeps the template's own ammunition; 0 is a real replacement.
    if (ReplaceDropAmmo >= 0)
        if (IAIDrop* drop = enemy->GetComponent<IAIDrop>()) drop->SetDropAmmo(ReplaceDropAmmo);
    return enemy;
}

void AISpawner::AddCorpse(GameObject* body) {
    if (body) ListCorpse.emplace_back(body);
}

void AISpawner::KillAllAIChild() {
    // Walks a copy, because removing an enemy may change the child list. Only direct children are
    // reached, and CreateOne parents an enemy here only with ForceChild.
    for (Transform* child : std::vector<Transform*>(transform()->children()))
        if (IHealthScript* health = child->gameObject()->GetComponent<IHealthScript>()) health->RemoveKill();
    // A body that is already gone reads as empty and is skipped.
    for (const auto& body : ListCorpse)
        if (body) engine::Destroy(body.get());
    ListCorpse.clear();
}

void AISpawner::LyingToStandAllAIChild() {
    for (Transform* child : std::vector<Transform*>(transform()->children()))
        if (IBaseScript* brain = child->gameObject()->GetComponent<IBaseScript>()) brain->LyingToStand();
}

// ---- AnythingSpawner, MutilAnythingSpawner

bool AnythingSpawnerBase::CapReached() const {
    if (!IsCapped()) return false;
    // References to destroyed objects read as false, so only living ones fill the cap. A cap of 0
    // or less is always reached.
    const auto alive =
        std::count_if(ListSpawnedObj.begin(), ListSpawnedObj.end(), [](const auto& r) { return bool(r); });
    return alive >= MaxAnythingNumber;
}

void AnythingSpawnerBase::Spawn() {
    // With no delay and the cap reached, SpawnOne makes nothing and the request is not queued.
    if (!IsPaused && Delay == 0) {
        SpawnOne();
        return;
    }
    // A zero delay queued while paused runs out on the first Update that gets to the timers.
    DelayTimerList.push_back(Delay);
}

void AnythingSpawnerBase::Update() {
    if (IsPaused) return;
    if (IsCapped()) {
        auto gone =
            std::find_if(ListSpawnedObj.begin(), ListSpawnedObj.end(), [](const auto& r) { return !r; });
        // Drops one dead entry per frame. Others may wait, since CapReached does not count them.
        if (gone != ListSpawnedObj.end()) ListSpawnedObj.erase(gone);
    }
    // Timers stand still while the spawner is paused or full, so a request with 1 second left
    // still has it when a place becomes free.
    if (CapReached() || DelayTimerList.empty()) return;
    const float dt = Time::deltaTime();
    for (float& t : DelayTimerList) {
        t -= dt;
        // Several timers can end in one frame, and SpawnOne checks the cap again for each. With
        // one place free and two timers ending, the first makes an object and the second is erased
        // below without one.
        if (t <= 0) SpawnOne();
    }
    std::erase_if(DelayTimerList, [](float t) { return t <= 0; });
}

void AnythingSpawnerBase::SpawnOne() {
    if (CapReached()) return;
    GameObject* templ = ChooseTemplate();
    if (!templ) {
        UlqDebug::LogWarning("AnythingSpawner '" + gameObject()->name() + "' has no template to make");
        return;
    }
    GameObject* obj = Instantiate(templ);
    if (IsCapped()) ListSpawnedObj.emplace_back(obj);
    obj->transform()->SetLocalScale(Scale);
    const Vector2 disc = Random::insideUnitCircle() * RandomRadius;
    const Vector3 offset(disc.x, 0, disc.y);
    Transform* base = transform();
    std::vector<Transform*> points;
    // Empty entries are left out before the draw, so they take no share of the chance. With no
    // usable point the spawner's own transform serves.
    for (const auto& p : SpawnPoint)
        if (p) points.push_back(p.get());
    if (!points.empty())
        base = points[static_cast<std::size_t>(Random::Range(0, static_cast<int>(points.size())))];
    if (parent) {
        const Quaternion created = obj->transform()->rotation();
        obj->transform()->SetParent(parent.get(), false);
        // The point is converted into the parent's space and the offset is added there, so the
        // parent's rotation and scale also act on the scatter.
        obj->transform()->SetLocalPosition(parent->InverseTransformPoint(base->position()) + offset);
        // Under a parent the object keeps the rotation it was created with, now as a local one;
        // without a parent it takes the rotation of the spawn point.
        obj->transform()->SetLocalRotation(created);
    } else {
        obj->transform()->SetPositionAndRotation(base->position() + offset, base->rotation());
    }
    if (auto* body = obj->GetComponent<Rigidbody>()) body->AddForce(AddForce, ForceMode::Impulse);
}

// Weights 1 and 3 sum to 4, so r is 0 to 3: r 0 gives index 0, and 1 to 3 give index 1. A negative
// weight counts as 0 in both the sum and the running total, which must agree for the loop to find
// an entry.
int MutilAnythingSpawner::ChooseIndex() const {
    if (Prefabs.empty()) return -1;
    if (XacSuat.size() == Prefabs.size()) {
        int sum = 0;
        for (int w : XacSuat) sum += std::max(w, 0);
        if (sum > 0) {
            const int r = Random::Range(0, sum);
            int running = 0;
            for (std::size_t i = 0; i < XacSuat.size(); ++i) {
                running += std::max(XacSuat[i], 0);
                if (running > r) return static_cast<int>(i);
            }
        }
    }
    // Reached when the weights do not match the templates in number or none is positive.
    return Random::Range(0, static_cast<int>(Prefabs.size()));
}

GameObject* MutilAnythingSpawner::ChooseTemplate() {
    const int i = ChooseIndex();
    // An empty entry gives null as well, which SpawnOne logs and skips.
    return i < 0 ? nullptr : Prefabs[static_cast<std::size_t>(i)].get();
}

}  // namespace game

using engine::Behaviour;
using namespace game;

TAVIK_REGISTER(AISpawner, Behaviour) {
    c.Field("AIPrefabs", &AISpawner::m_AIPrefabs);
    c.Field("RandomRadius", &AISpawner::RandomRadius);
    c.Field("shouldSpawnOnNavMeshAlways", &AISpawner::shouldSpawnOnNavMeshAlways);
    c.Field("CheckOffScreenWhenSpawn", &AISpawner::CheckOffScreenWhenSpawn);
    c.Field("ForceChild", &AISpawner::ForceChild);
    c.Field("CoverNodeGroupName", &AISpawner::CoverNodeGroupName);
    c.Field("FallPreventObj", &AISpawner::FallPreventObj);
    c.Field("ReplaceDropAmmo", &AISpawner::ReplaceDropAmmo);
    c.Field("IsPaused", &AISpawner::IsPaused);
    c.Method("Spawn", &AISpawner::Spawn);
    c.Method("Pause", &AISpawner::Pause);
    c.Method("UnPause", &AISpawner::UnPause);
    c.Method("AddCorpse", &AISpawner::AddCorpse);
    c.Method("KillAllAIChild", &AISpawner::KillAllAIChild);
    c.Method("LyingToStandAllAIChild", &AISpawner::LyingToStandAllAIChild);
}

TAVIK_REGISTER(AnythingSpawnerBase, Behaviour) {
    c.Field("Delay", &AnythingSpawnerBase::Delay);
    c.Field("SpawnPoint", &AnythingSpawnerBase::SpawnPoint);
    c.Field("parent", &AnythingSpawnerBase::parent);
    c.Field("RandomRadius", &AnythingSpawnerBase::RandomRadius);
    c.Field("AddForce", &AnythingSpawnerBase::AddForce);
    c.Field("Scale", &AnythingSpawnerBase::Scale);
    c.Field("MaxAnythingNumber", &AnythingSpawnerBase::MaxAnythingNumber);
    c.Field("IsPaused", &AnythingSpawnerBase::IsPaused);
    c.Method("Spawn", &AnythingSpawnerBase::Spawn);
    c.Method("Pause", &AnythingSpawnerBase::Pause);
    c.Method("UnPause", &AnythingSpawnerBase::UnPause);
}

// Prefabs is registered per subclass because it is a single template here and a list in
// MutilAnythingSpawner.
TAVIK_REGISTER(AnythingSpawner, AnythingSpawnerBase) {
    c.Field("Prefabs", &AnythingSpawner::Prefabs);
}

TAVIK_REGISTER(MutilAnythingSpawner, AnythingSpawnerBase) {
    c.Field("Prefabs", &MutilAnythingSpawner::Prefabs);
    c.Field("XacSuat", &MutilAnythingSpawner::XacSuat);
}
