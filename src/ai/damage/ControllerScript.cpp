/*
 * Keeps the scene's registry of AI participants and serves what depends on it: enemy lists,
 * sounds, cover spots and replacement settings. Callbacks into participants may change the
 * registry in the middle of a walk, so walks that call out hold a shared snapshot and writes go
 * through Registry, which copies the list while a snapshot is held. Each change is counted in
 * total and per team; UpdateEnemyLists and IndexOf compare these counts to skip work whose result
 * would be the same. Entries whose script is gone are dropped by Prune when the registry is next
 * read.
 */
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

// Squares the similarity distance in place, so that 2 becomes 4 and can be compared with squared
// lengths; the field must not be squared a second time. Cover nodes are gathered here once, by
// tag.
void ControllerScript::Awake() {
    SetSceneSingleton<IControllerScript>(this);
    gameObject()->SetTag(kControllerTag);
    minDistForDynamicCoverSimilarity *= minDistForDynamicCoverSimilarity;
    coverNodeScripts_.clear();
    for (GameObject* go : GameObject::FindGameObjectsWithTag(kCoverTag))
        if (ICoverNodeScript* node = go->GetComponent<ICoverNodeScript>())
            coverNodeScripts_.emplace_back(node);
}

// The way to write to the registry. While someone holds a snapshot the list is cloned first, so
// the holder's walk keeps its entries; references and iterators taken before the call may then
// belong to the old list.
std::vector<Target>& ControllerScript::Registry() const {
    if (currentTargets_.use_count() > 1)
        currentTargets_ = std::make_shared<std::vector<Target>>(*currentTargets_);
    return *currentTargets_;
}

// Holding the result is what makes Registry copy before a write, so keep it for the whole walk.
std::shared_ptr<const std::vector<Target>> ControllerScript::Snapshot() const {
    Prune();
    return currentTargets_;
}

void ControllerScript::Prune() const {
    // Tested first because Registry may clone the list, which would be wasted when nothing is
    // gone.
    if (std::none_of(currentTargets_->begin(), currentTargets_->end(), Gone)) return;
    std::erase_if(Registry(), [this](const Target& t) {
        if (!Gone(t)) return false;
        // Every dropped entry counts as a change of its team, so lists that held it are seen as
        // out of date.
        Changed(t.teamID);
        return true;
    });
}

void ControllerScript::Changed(int team) const {
    ++changes_;
    for (auto& [id, n] : teamChanges_)
        if (id == team) {
            ++n;
            return;
        }
    // The first change of a team is stored as 1, since TeamStamp counts a team it does not find as
    // 0.
    teamChanges_.emplace_back(team, 1);
}

// With 3 changes on team 1 and 5 on team 2 the stamp for both is 8, and one more arrival on team 2
// makes it 9. Stamps are comparable only for the same list of teams, which is why the caller
// checks SameTeams as well.
uint64_t ControllerScript::TeamStamp(const std::vector<int>& teams) const {
    // Each count only grows, so their sum is the same only while none of them changed.
    uint64_t sum = 0;
    for (int team : teams)
        for (const auto& [id, n] : teamChanges_)
            if (id == team) sum += n;
    return sum;
}

// The reference is good only until the registry next changes; code that calls out to participants
// should walk a Snapshot instead.
const std::vector<Target>& ControllerScript::currentTargets() const {
    Prune();
    return *currentTargets_;
}

int ControllerScript::AddTarget(int teamID, Transform* transformToAdd, ITargetScript* script) {
    ++currentID_;
    Registry().emplace_back(currentID_, teamID, transformToAdd, script);
    Changed(teamID);
    // Kept in a local because the update below calls participants, and one that registers another
    // would move currentID_ on.
    int id = currentID_;
    UpdateEnemyLists(false);
    if (ShouldReplaceAISetting) {
        for (const Target& t : currentTargets())
            if (t.uniqueIdentifier == id) {
                // Passes a copy, since the brain's reaction may change the registry and leave t
                // dangling; the loop ends right after for the same reason.
                ReplaceAISetting(Target(t));
                break;
            }
    }
    return id;
}

// Finds the entry by the id its script reports. An unknown id changes nothing and causes no
// update.
void ControllerScript::RemoveTargetFromTargetList(int id) {
    const std::vector<Target>& all = currentTargets();
    auto it = std::find_if(all.begin(), all.end(), [id](const Target& t) {
        return t.targetScript && t.targetScript->GetUniqueID() == id;
    });
    if (it == all.end()) return;
    // Position and team are saved before the write: Registry may clone the list, and the iterator
    // would then point into the old one.
    const auto at = it - all.begin();
    const int team = it->teamID;
    Registry().erase(Registry().begin() + at);
    Changed(team);
    UpdateEnemyLists(false);
}

void ControllerScript::UpdateAllEnemiesEnemyLists() {
    UpdateEnemyLists(true);
}

// Gives participants their enemy lists: with all set, every one of them, otherwise only those
// whose stamp shows that something they depend on has changed. An arrival on team 2, for example,
// leaves alone a participant whose enemies are only team 1.
void ControllerScript::UpdateEnemyLists(bool all) {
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
    const auto index = IndexOf(snapshot);
    for (uint32_t at = 0; at < snapshot->size(); ++at) {
        if (!(*snapshot)[at].targetScript) continue;
        TargetScript* record = index->records[at];
        // The stamp lives in TargetScript, so an entry with another kind of script is passed over.
        if (!record) continue;
        const std::vector<int>& teams = record->GetEnemyTeamIDs();
        TargetScript::EnemyListStamp& stamp = record->enemyListStamp_;
        if (!all && stamp.valid && stamp.priorityChanges == TargetScript::PriorityChanges() &&
            stamp.SameTeams(teams) && stamp.teamChanges == TeamStamp(teams))
            continue;  // the list it holds is the one it would get
        // The registry or a priority changed since the shared lists were made, probably through an
        // update in this very walk, so none of them can be reused.
        if (builtAt != changes_ || priorityAt != TargetScript::PriorityChanges()) {
            lists.clear();
            builtAt = changes_;
            priorityAt = TargetScript::PriorityChanges();
        }
        auto it =
            std::find_if(lists.begin(), lists.end(), [&](const SharedList& l) { return l.teams == teams; });
        // An object can vanish without being counted until the next prune, so the counters alone
        // do not prove that a list is still good.
        if (it != lists.end() && std::any_of(it->enemies.begin(), it->enemies.end(), Gone)) {
            lists.erase(it);
            it = lists.end();
        }
        if (it == lists.end()) {
            std::vector<Target> enemies = GetCurrentTargetsWithIDs(teams);
            // Without this, the drops counted during the lookup would make the next participant
            // throw away the list just built. Older lists that hold a dropped entry are caught by
            // the Gone test above.
            builtAt = changes_;  // the lookup may have dropped gone entries
            it = lists.insert(lists.end(), SharedList{teams, std::move(enemies)});
        }
        // What the list was made from (a change made by the update below hands it another).
        stamp.valid = teams.size() <= stamp.teams.size() && record->myAIBaseScript() != nullptr;
        if (stamp.valid) {
            std::copy(teams.begin(), teams.end(), stamp.teams.begin());
            stamp.teamCount = teams.size();
            stamp.teamChanges = TeamStamp(teams);
            stamp.priorityChanges = priorityAt;
        }
        // Only this walk changes `lists` (a nested walk has its own).
        record->UpdateEnemyList(it->enemies);
    }
}

std::vector<Target> ControllerScript::GetCurrentTargets() const {
    return currentTargets();
}

// Entries with a negative priority are left out. The script can be used without a test because
// currentTargets has just dropped those that are gone.
std::vector<Target> ControllerScript::GetCurrentTargetsWithIDs(const std::vector<int>& ids) const {
    std::vector<Target> out;
    for (const Target& t : currentTargets())
        if (Contains(ids, t.teamID) && t.targetScript->targetPriority() >= 0) out.push_back(t);
    return out;
}

// Keeps registry order and does not test the transforms, unlike GetCurrentAIsWithinRadius.
std::vector<Transform*> ControllerScript::GetCurrentAIsWithIDs(const std::vector<int>& ids) const {
    std::vector<Transform*> out;
    for (const Target& t : GetCurrentTargetsWithIDs(ids)) out.push_back(t.transform.get());
    return out;
}

// Compares squares to spare the root: for rad 10 the limit is 100, and a target at exactly 10 is
// outside.
std::vector<Target> ControllerScript::GetCurrentAIsWithinRadius(const std::vector<int>& ids, float rad,
                                                                Vector3 origin) const {
    std::vector<Target> out;
    for (const Target& t : GetCurrentTargetsWithIDs(ids))
        if (t.transform && (t.transform->position() - origin).sqrMagnitude() < rad * rad) out.push_back(t);
    return out;
}

// Counts entries of any priority, so the number can exceed the size of the list
// GetCurrentTargetsWithIDs gives for the same team.
int ControllerScript::GetTargetCountByTeam(int team_id) const {
    const auto& all = currentTargets();
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](const Target& t) { return t.teamID == team_id; }));
}

// An entry without a brain has no agent type and is not counted.
int ControllerScript::GetTargetCountByTeamAndAgentType(int team_id, AgentType agentType) const {
    int n = 0;
    for (const Target& t : currentTargets()) {
        if (t.teamID != team_id) continue;
        IBaseScript* brain = t.targetScript->myAIBaseScript();
        if (brain && brain->MyAgentType() == agentType) ++n;
    }
    return n;
}

// Null means the team had no entry when the index was built. The pointer leads into the index, so
// the index must be held while it is used.
const std::vector<uint32_t>* ControllerScript::TeamIndex::Find(int team) const {
    for (const auto& [id, at] : teams)
        if (id == team) return &at;
    return nullptr;
}

// Returns the positions of each team's entries and the cast script of every entry, built once per
// state of the registry. The list's address alone is no sufficient key, because Registry changes
// the list in place when nobody else holds it; the change count covers that case. Positions are
// added in rising order, which Broadcast relies on.
std::shared_ptr<const ControllerScript::TeamIndex> ControllerScript::IndexOf(
    const std::shared_ptr<const std::vector<Target>>& snapshot) const {
    if (teamIndex_ && teamIndex_->of == snapshot.get() && teamIndex_->at == changes_) return teamIndex_;
    auto index = std::make_shared<TeamIndex>();
    index->of = snapshot.get();
    index->at = changes_;
    index->records.reserve(snapshot->size());
    for (uint32_t i = 0; i < snapshot->size(); ++i) {
        const int team = (*snapshot)[i].teamID;
        // Null for other script types, but still pushed, so that records and snapshot share the
        // same positions.
        index->records.push_back(dynamic_cast<TargetScript*>((*snapshot)[i].targetScript.get()));
        auto it = std::find_if(index->teams.begin(), index->teams.end(),
                               [team](const auto& t) { return t.first == team; });
        if (it == index->teams.end()) it = index->teams.insert(index->teams.end(), {team, {}});
        it->second.push_back(i);
    }
    teamIndex_ = index;
    return index;
}

// Lets participants within the radius hear a sound: all of them when teams is null, otherwise
// those of the listed teams. Someone at exactly the radius does not hear it.
void ControllerScript::Broadcast(Vector3 pos, float radius, const std::vector<int>* teams, bool activeOnly) {
    const float radiusSqr = radius * radius;
    // The walk holds the registry and its index as they stand now (a listener may change either);
    // entries that are gone are skipped here and dropped by the next walk that prunes.
    const std::shared_ptr<const std::vector<Target>> snapshot = currentTargets_;
    const std::vector<Target>& all = *snapshot;
    const auto index = IndexOf(snapshot);
    auto hearAt = [&](uint32_t at, int times) {
        const Target& t = all[at];
        if (!t.targetScript) return;
        // A record that would ignore the sound is passed over (its HearSound would do nothing).
        if (const TargetScript* record = index->records[at]; record && record->IgnoresSounds()) return;
        if (!t.transform) return;
        if ((t.transform->position() - pos).sqrMagnitude() >= radiusSqr) return;
        GameObject* go = t.targetScript.gameObject();  // the handle's own component: no cast
        if (activeOnly && (!go || !go->activeInHierarchy())) return;
        // The script is tested before each call because hearing the sound may remove it.
        for (int i = 0; i < times && t.targetScript; ++i) t.targetScript->HearSound(pos);
    };
    if (!teams) {
        for (uint32_t i = 0; i < all.size(); ++i) hearAt(i, 1);
        return;
    }
    // The entries of the listed teams, in registry order (a team listed twice is heard twice).
    std::vector<uint32_t> merged;
    const std::vector<uint32_t>* walk = nullptr;
    int distinct = 0;
    for (size_t k = 0; k < teams->size(); ++k) {
        const int team = (*teams)[k];
        if (std::find(teams->begin(), teams->begin() + static_cast<std::ptrdiff_t>(k), team) !=
            teams->begin() + static_cast<std::ptrdiff_t>(k))
            continue;  // counted at its first listing
        const std::vector<uint32_t>* at = index->Find(team);
        if (!at) continue;
        // A single team's positions are walked straight from the index; they are copied only when
        // a second team has to be merged in.
        if (++distinct == 1) {
            walk = at;
            continue;
        }
        if (distinct == 2) merged.assign(walk->begin(), walk->end());
        merged.insert(merged.end(), at->begin(), at->end());
    }
    if (distinct > 1) {
        // The lists were appended team by team, so sorting brings back registry order.
        std::sort(merged.begin(), merged.end());
        walk = &merged;
    }
    if (!walk) return;
    for (uint32_t i : *walk)
        hearAt(i, static_cast<int>(std::count(teams->begin(), teams->end(), all[i].teamID)));
}

// Reaches only participants whose object is active, whereas the overload without teams reaches
// inactive ones too.
void ControllerScript::CreateSound(Vector3 pos, float radius, const std::vector<int>& teams) {
    Broadcast(pos, radius, &teams, true);
}

void ControllerScript::CreateSound(Vector3 pos, float radius) {
    Broadcast(pos, radius, nullptr, false);
}

// Leaves out nodes that have gone since Awake collected them.
std::vector<ICoverNodeScript*> ControllerScript::GetCovers() const {
    std::vector<ICoverNodeScript*> out;
    for (const auto& h : coverNodeScripts_)
        if (h) out.push_back(h.get());
    return out;
}

// Searches by name below this object and remembers the find. With equal names the first one found
// wins; a failed search is not remembered, so each call for an unknown name walks the whole
// hierarchy again.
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

// A spot counts as used when it is nearer to a taken one than the similarity distance, which Awake
// has already squared.
bool ControllerScript::isDynamicCoverSpotCurrentlyUsed(Vector3 spot) const {
    for (const Vector3& used : currentDynamicCoverSpots_)
        if ((used - spot).sqrMagnitude() < minDistForDynamicCoverSimilarity) return true;
    return false;
}

void ControllerScript::AddACoverSpot(Vector3 spot) {
    currentDynamicCoverSpots_.push_back(spot);
}

// Takes out one entry equal to the spot, not one that is merely near, so pass the position given
// to AddACoverSpot. A spot added twice has to be removed twice, and an unknown one is ignored.
void ControllerScript::RemoveACoverSpot(Vector3 spot) {
    auto it = std::find(currentDynamicCoverSpots_.begin(), currentDynamicCoverSpots_.end(), spot);
    if (it != currentDynamicCoverSpots_.end()) currentDynamicCoverSpots_.erase(it);
}

// The flag makes AddTarget treat later arrivals the same way; the call covers those already
// registered.
void ControllerScript::TurnOnReplaceAISetting() {
    ShouldReplaceAISetting = true;
    ReplaceAllAISetting();
}

void ControllerScript::ReplaceAllAISetting() {
    // A changed behaviour may alter the registry, so the walk holds a snapshot.
    const auto snapshot = Snapshot();
    for (const Target& t : *snapshot) ReplaceAISetting(t);
}

// Both behaviours are replaced whenever a brain is found on the script's object, but an angle or
// range of 0 or less keeps the participant's own value.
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
    // Set as a plain distance; after Awake the field holds its square.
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
