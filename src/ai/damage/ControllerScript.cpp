#include "ai/damage/ControllerScript.h"

#include <algorithm>

#include "ai/damage/TargetScript.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "missionapi/Directory.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {
constexpr const char* kControllerTag = "AI Controller";
constexpr const char* kCoverTag = "Cover";

bool Contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
bool Gone(const Target& t) {
    return !t.targetScript;
}
}  // namespace

void ControllerScript::Awake() {
    SetSceneSingleton<IControllerScript>(this);
    gameObject()->SetTag(kControllerTag);
    minDistForDynamicCoverSimilarity *= minDistForDynamicCoverSimilarity;
    coverNodeScripts_.clear();
    for (GameObject* go : GameObject::FindGameObjectsWithTag(kCoverTag))
        if (ICoverNodeScript* node = go->GetComponent<ICoverNodeScript>())
            coverNodeScripts_.emplace_back(node);
}

std::vector<Target>& ControllerScript::Registry() const {
    if (currentTargets_.use_count() > 1)
        currentTargets_ = std::make_shared<std::vector<Target>>(*currentTargets_);
    return *currentTargets_;
}

std::shared_ptr<const std::vector<Target>> ControllerScript::Snapshot() const {
    Prune();
    return currentTargets_;
}

void ControllerScript::Prune() const {
    if (std::none_of(currentTargets_->begin(), currentTargets_->end(), Gone)) return;
    std::erase_if(Registry(), Gone);
    ++changes_;
}

const std::vector<Target>& ControllerScript::currentTargets() const {
    Prune();
    return *currentTargets_;
}

int ControllerScript::AddTarget(int teamID, Transform* transformToAdd, ITargetScript* script) {
    ++currentID_;
    Registry().emplace_back(currentID_, teamID, transformToAdd, script);
    ++changes_;
    int id = currentID_;
    UpdateAllEnemiesEnemyLists();
    if (ShouldReplaceAISetting) {
        for (const Target& t : currentTargets())
            if (t.uniqueIdentifier == id) {
                ReplaceAISetting(Target(t));
                break;
            }
    }
    return id;
}

void ControllerScript::RemoveTargetFromTargetList(int id) {
    const std::vector<Target>& all = currentTargets();
    auto it = std::find_if(all.begin(), all.end(), [id](const Target& t) {
        return t.targetScript && t.targetScript->GetUniqueID() == id;
    });
    if (it == all.end()) return;
    const auto at = it - all.begin();
    Registry().erase(Registry().begin() + at);
    ++changes_;
    UpdateAllEnemiesEnemyLists();
}

void ControllerScript::UpdateAllEnemiesEnemyLists() {
    // A participant's update may make noises and choose targets: walk the registry as it stands now.
    // Participants on the same teams share one enemy list, built again when the registry or a
    // priority changes or one of its entries is gone.
    struct SharedList {
        std::vector<int> teams;
        std::vector<Target> enemies;
    };
    std::vector<SharedList> lists;
    uint64_t builtAt = changes_, priorityAt = TargetScript::PriorityChanges();
    const auto snapshot = Snapshot();
    for (const Target& entry : *snapshot) {
        auto* record = dynamic_cast<TargetScript*>(entry.targetScript.get());
        if (!record) continue;
        const std::vector<int>& teams = record->GetEnemyTeamIDs();
        if (builtAt != changes_ || priorityAt != TargetScript::PriorityChanges()) {
            lists.clear();
            builtAt = changes_;
            priorityAt = TargetScript::PriorityChanges();
        }
        auto it =
            std::find_if(lists.begin(), lists.end(), [&](const SharedList& l) { return l.teams == teams; });
        if (it != lists.end() && std::any_of(it->enemies.begin(), it->enemies.end(), Gone)) {
            lists.erase(it);
            it = lists.end();
        }
        if (it == lists.end()) {
            std::vector<Target> enemies = GetCurrentTargetsWithIDs(teams);
            builtAt = changes_;  // the lookup may have dropped gone entries
            it = lists.insert(lists.end(), SharedList{teams, std::move(enemies)});
        }
        // Only this walk changes `lists` (a nested walk has its own).
        record->UpdateEnemyList(it->enemies);
    }
}

std::vector<Target> ControllerScript::GetCurrentTargets() const {
    return currentTargets();
}

std::vector<Target> ControllerScript::GetCurrentTargetsWithIDs(const std::vector<int>& ids) const {
    std::vector<Target> out;
    for (const Target& t : currentTargets())
        if (Contains(ids, t.teamID) && t.targetScript->targetPriority() >= 0) out.push_back(t);
    return out;
}

std::vector<Transform*> ControllerScript::GetCurrentAIsWithIDs(const std::vector<int>& ids) const {
    std::vector<Transform*> out;
    for (const Target& t : GetCurrentTargetsWithIDs(ids)) out.push_back(t.transform.get());
    return out;
}

std::vector<Target> ControllerScript::GetCurrentAIsWithinRadius(const std::vector<int>& ids, float rad,
                                                                Vector3 origin) const {
    std::vector<Target> out;
    for (const Target& t : GetCurrentTargetsWithIDs(ids))
        if (t.transform && (t.transform->position() - origin).sqrMagnitude() < rad * rad) out.push_back(t);
    return out;
}

int ControllerScript::GetTargetCountByTeam(int team_id) const {
    const auto& all = currentTargets();
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](const Target& t) { return t.teamID == team_id; }));
}

int ControllerScript::GetTargetCountByTeamAndAgentType(int team_id, AgentType agentType) const {
    int n = 0;
    for (const Target& t : currentTargets()) {
        if (t.teamID != team_id) continue;
        IBaseScript* brain = t.targetScript->myAIBaseScript();
        if (brain && brain->MyAgentType() == agentType) ++n;
    }
    return n;
}

void ControllerScript::Broadcast(Vector3 pos, float radius, const std::vector<int>* teams, bool activeOnly) {
    const float radiusSqr = radius * radius;
    const auto snapshot = Snapshot();
    for (const Target& t : *snapshot) {
        if (!t.transform || !t.targetScript) continue;
        int times = teams ? static_cast<int>(std::count(teams->begin(), teams->end(), t.teamID)) : 1;
        if (times == 0) continue;
        if ((t.transform->position() - pos).sqrMagnitude() >= radiusSqr) continue;
        GameObject* go = t.targetScript.gameObject();  // the handle's own component: no cast
        if (activeOnly && (!go || !go->activeInHierarchy())) continue;
        for (int i = 0; i < times && t.targetScript; ++i) t.targetScript->HearSound(pos);
    }
}

void ControllerScript::CreateSound(Vector3 pos, float radius, const std::vector<int>& teams) {
    Broadcast(pos, radius, &teams, true);
}

void ControllerScript::CreateSound(Vector3 pos, float radius) {
    Broadcast(pos, radius, nullptr, false);
}

std::vector<ICoverNodeScript*> ControllerScript::GetCovers() const {
    std::vector<ICoverNodeScript*> out;
    for (const auto& h : coverNodeScripts_)
        if (h) out.push_back(h.get());
    return out;
}

GameObject* ControllerScript::GetCoverNodeGroupObject(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = ListCoverNodeGroup.find(name); it != ListCoverNodeGroup.end()) {
        if (it->second) return it->second.get();
        ListCoverNodeGroup.erase(it);  // the cached group is gone: look again
    }
    for (Transform* t : GetComponentsInChildren<Transform>(true)) {
        if (t->gameObject()->name() == name) {
            ListCoverNodeGroup[name] = t->gameObject();
            return t->gameObject();
        }
    }
    return nullptr;
}

bool ControllerScript::isDynamicCoverSpotCurrentlyUsed(Vector3 spot) const {
    for (const Vector3& used : currentDynamicCoverSpots_)
        if ((used - spot).sqrMagnitude() < minDistForDynamicCoverSimilarity) return true;
    return false;
}

void ControllerScript::AddACoverSpot(Vector3 spot) {
    currentDynamicCoverSpots_.push_back(spot);
}

void ControllerScript::RemoveACoverSpot(Vector3 spot) {
    auto it = std::find(currentDynamicCoverSpots_.begin(), currentDynamicCoverSpots_.end(), spot);
    if (it != currentDynamicCoverSpots_.end()) currentDynamicCoverSpots_.erase(it);
}

void ControllerScript::TurnOnReplaceAISetting() {
    ShouldReplaceAISetting = true;
    ReplaceAllAISetting();
}

void ControllerScript::ReplaceAllAISetting() {
    const auto snapshot = Snapshot();
    for (const Target& t : *snapshot) ReplaceAISetting(t);
}

void ControllerScript::ReplaceAISetting(const Target& t) {
    ITargetScript* record = t.targetScript.get();
    if (!record) return;
    GameObject* go = GameObjectOf(record);
    if (IBaseScript* brain = go ? go->GetComponent<IBaseScript>() : nullptr)
        brain->ChangeBehaviour(ReplaceCombatBehaviour, ReplaceIdleBehaviour);
    if (ReplaceFOVAngle > 0) {
        // Only the full angle: the half angle of the sight test is derived when the record registers.
        if (auto* concrete = dynamic_cast<TargetScript*>(record))
            concrete->myFieldOfView = ReplaceFOVAngle;
        else
            record->SetFieldOfView(ReplaceFOVAngle);
    }
    if (ReplaceLOSRange > 0) record->SetRangeLOS(ReplaceLOSRange);
}

TAVIK_REGISTER(ControllerScript, engine::Behaviour) {
    c.Field("minDistForDynamicCoverSimilarity", &ControllerScript::minDistForDynamicCoverSimilarity);
    c.Field("layerMask", &ControllerScript::layerMask);
    c.Field("ShouldReplaceAISetting", &ControllerScript::ShouldReplaceAISetting);
    c.Field("ReplaceCombatBehaviour", &ControllerScript::ReplaceCombatBehaviour);
    c.Field("ReplaceIdleBehaviour", &ControllerScript::ReplaceIdleBehaviour);
    c.Field("ReplaceFOVAngle", &ControllerScript::ReplaceFOVAngle);
    c.Field("ReplaceLOSRange", &ControllerScript::ReplaceLOSRange);
    c.Method("TurnOnReplaceAISetting", &ControllerScript::TurnOnReplaceAISetting);
    c.Method("ReplaceAllAISetting", &ControllerScript::ReplaceAllAISetting);
    c.Method("UpdateAllEnemiesEnemyLists", &ControllerScript::UpdateAllEnemiesEnemyLists);
}

}  // namespace game
