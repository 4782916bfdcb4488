/*
 * Dresses an enemy in Awake and leaves its weapon behind when it dies. AIDrop asks AIVisualManager
 * for a body by model group and team and copies that body's mesh and materials onto its own
 * renderer. Later both OnAIDie overloads lead to Drop, which checks the weapon, the event, the
 * prefab and the ammo before it spawns a pickup. AIVisualManager picks at random from three lists,
 * unless a plastic-army event puts one shared template in their place.
 */
#include "ai/damage/AIDrop.h"

#include <string>

#include "ai/damage/GunScript.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/GamerInfo.h"
#include "foundation/SceneHelpers.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "missionapi/IAgent.h"
#include "missionapi/ILevel.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"
#include "net/HTTP.h"

namespace game {

using engine::GameObject;
using engine::Quaternion;
using engine::SkinnedMeshRenderer;
using engine::Vector3;

namespace {
constexpr const char* kDropGrenade = "Prefabs/Pickable/DropGrenade";
constexpr int kPlayerSideTeam = 2;  // keeps its own body in the plastic-army event

// Compares whole mesh names, so a renamed or added female mesh needs an entry here. Awake uses the
// answer only to set the flag, never to clear it.
bool IsFemaleBody(const std::string& meshName) {
    return meshName == "CHAR_Zombie_Civillians_02_mesh" || meshName == "CHAR_Zombie_Civillians_03_mesh" ||
           meshName == "CHAR_Zombie_Civillians_04_mesh";
}

// The event kind counts only while the mission itself is a weekly event; without a game manager
// the answer is false.
bool InWeeklyEvent(IGameManager* gm, WEEKLY_EVENT kind) {
    return gm && gm->MissionType() == MISSION_TYPE::WEEKLY_EVENT && gm->WeeklyEventType() == kind;
}
}  // namespace

// ---- AIDrop

void AIDrop::Awake() {
    m_WeaponMode_ = GetWeaponModeFromName(m_WeaponName_);
    AIVisualManager* visuals = AIVisualManager::Instance();
    if (visuals && ModelGroup > 0) {
        SkinnedMesh = GetComponentInChildren<SkinnedMeshRenderer>(true);
        IBaseScript* brain = GetComponent<IBaseScript>();
        ITargetScript* record = brain ? brain->MyTargetScript() : nullptr;
        // The brain's own record is preferred, then one on the same object. An object without a
        // brain is not searched and counts as the enemy team.
        if (brain && !record) record = GetComponent<ITargetScript>();
        const int team = record ? record->myTeamID() : names::kEnemyTeam;
        SkinnedMeshRenderer* body = visuals->GetMesh(ModelGroup, team);
        if (SkinnedMeshRenderer* own = SkinnedMesh.get(); own && body) {
            own->SetSharedMesh(body->sharedMesh());
            own->SetSharedMaterials(body->sharedMaterials());
            if (brain && body->sharedMesh() && IsFemaleBody(body->sharedMesh()->name()))
                brain->SetIsFemale(true);
        }
    }
    if (!GunRoot_) GunRoot_ = Extensions::Search(transform(), "GunRoot");
}

engine::AudioClip* AIDrop::GetFireAudioClip() const {
    IGameManager* gm = IGameManager::Instance();
    return gm ? gm->LoadFireSound(m_WeaponMode_, m_WeaponName_) : nullptr;
}

GameObject* AIDrop::LoadDropPrefab() const {
    IGameManager* gm = IGameManager::Instance();
    // The order decides: a grenade-only event overrides the enemy's weapon and its red version,
    // and the player's loader is asked only when neither applies.
    if (InWeeklyEvent(gm, WEEKLY_EVENT::GRENADE_ONLY)) return gm->LoadGameObject(kDropGrenade);
    if (DropRedVersion)
        return engine::Resources::Load<GameObject>(names::kPrefabDropPrefix +
                                                   std::string(EnumName(m_WeaponName_)) + "Red");
    ITavikFPSController* player = FindMainPlayer();
    return player ? player->LoadDropWeapon(m_WeaponMode_, m_WeaponName_) : nullptr;
}

void AIDrop::OnAIDie(GunScript* gun) {
    engine::Transform* spawn = gun ? gun->bulletSpawn.get() : nullptr;
    // Without a gun or a spawn point the pickup appears at the agent's own position, unrotated.
    if (!spawn) {
        OnAIDie(transform()->position());
        return;
    }
    Drop(spawn->position() + spawn->forward() * kDropAhead, spawn->rotation());
}

void AIDrop::OnAIDie(Vector3 position) {
    Drop(position, Quaternion::identity);
}

void AIDrop::Drop(Vector3 position, Quaternion rotation) {
    if (m_WeaponName_ == WeaponName::NONE) return;
    if (InWeeklyEvent(IGameManager::Instance(), WEEKLY_EVENT::MELEE_ONLY)) return;
    GameObject* prefab = LoadDropPrefab();
    if (!prefab || DropAmmo_ <= 0) return;
    GameObject* pickup = engine::Instantiate(prefab, position, rotation);
    if (!pickup) return;
    pickup->transform()->SetLocalScale(Vector3::one);
    if (IPickableItem* item = pickup->GetComponent<IPickableItem>()) item->SetAmmo(DropAmmo_);
    // A setting of 1 or less adds no timer, so nothing here removes the pickup.
    if (AutoDestroyTimer > 1) {
        auto* timer = pickup->AddComponent<DestroySelfTimer>();
        timer->IsPaused = false;
        timer->Timer = AutoDestroyTimer;
    }
}

// ---- AIVisualManager

AIVisualManager* AIVisualManager::Instance() {
    engine::Ref<AIVisualManager>& slot = engine::World::Current().Singleton<AIVisualManager>();
    // The result is written back through the reference. A failed search leaves the slot empty and
    // is repeated on the next call, so a manager that appears later is still found.
    if (!slot) {
        GameObject* go = GameObject::Find(kObjectName);
        slot = go ? go->GetComponent<AIVisualManager>() : nullptr;
    }
    return slot.get();
}

// Groups other than 2 and 3 fall back to the first list, so group 7 uses ModelList1. The list is
// returned by reference because GetMesh prunes it in place.
std::vector<engine::Ref<SkinnedMeshRenderer>>& AIVisualManager::ListOf(int group) {
    if (group == 3) return ModelList3;
    if (group == 2) return ModelList2;
    return ModelList1;
}

SkinnedMeshRenderer* AIVisualManager::GetMesh(int group, int team_id) {
    if (team_id != kPlayerSideTeam) {
        IGameManager* gm = IGameManager::Instance();
        const GamerInfo* profile = HTTP::CurrentProfile();
        // No profile, or one with GID 0, relies on the game manager's event; otherwise the reply
        // to the last mission start must be of the weekly type.
        const bool offlinePlastic =
            (!profile || profile->GID == 0) && InWeeklyEvent(gm, WEEKLY_EVENT::PLASTIC_ARMY);
        HTTP* http = HTTP::Existing();
        const bool weeklyReply = http && http->PreviousStartMissionResponse &&
                                 http->PreviousStartMissionResponse->Type == MISSION_TYPE::WEEKLY_EVENT;
        if (gm && (offlinePlastic || weeklyReply)) {
            // Called before the event type is read, so the choice below rests on the value after
            // the sync. The type is tested again because a weekly reply may belong to another
            // event.
            gm->SyncMissionMode();
            if (gm->WeeklyEventType() == WEEKLY_EVENT::PLASTIC_ARMY) {
                GameObject* templ = engine::Resources::Load<GameObject>(kPlasticArmyMesh);
                // A template that fails to load gives null, not a body from the lists, and Awake
                // then leaves the enemy's own mesh alone.
                return templ ? templ->GetComponentInChildren<SkinnedMeshRenderer>(true) : nullptr;
            }
        }
    }
    auto& list = ListOf(group);
    // Removes empty references from the stored list for good, so the draw below covers only usable
    // bodies and a list of nothing else takes the warning path.
    std::erase_if(list, [](const engine::Ref<SkinnedMeshRenderer>& r) { return !r; });
    if (list.empty()) {
        UlqDebug::LogWarning("AIVisualManager: no body in model list " + std::to_string(group) +
                             "; the enemy keeps its own");
        return nullptr;
    }
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))].get();
}

SkinnedMeshRenderer* AIVisualManager::GetFirstMesh(int group) {
    auto& list = ListOf(group);
    // Does not prune as GetMesh does, so an empty first reference gives null even when later
    // entries are usable.
    return list.empty() ? nullptr : list.front().get();
}

TAVIK_REGISTER(AIDrop, engine::Behaviour) {
    // The strings are the names used for the data and lack the members' trailing underscore.
    // m_WeaponMode_ is not registered, since Awake derives it from the weapon name.
    c.Field("m_WeaponName", &AIDrop::m_WeaponName_);
    c.Field("ModelGroup", &AIDrop::ModelGroup);
    c.Field("DropAmmo", &AIDrop::DropAmmo_);
    c.Field("DropRedVersion", &AIDrop::DropRedVersion);
    c.Field("AutoDestroyTimer", &AIDrop::AutoDestroyTimer);
    c.Field("GunRoot", &AIDrop::GunRoot_);
    c.Field("m_IsShield", &AIDrop::m_IsShield_);
}

TAVIK_REGISTER(AIVisualManager, engine::Behaviour) {
    c.Field("ModelList1", &AIVisualManager::ModelList1);
    c.Field("ModelList2", &AIVisualManager::ModelList2);
    c.Field("ModelList3", &AIVisualManager::ModelList3);
}

}  // namespace game
