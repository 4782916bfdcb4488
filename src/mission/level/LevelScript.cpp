/*
 * Helpers that keep no state of their own: what must last between calls, such as the record of
 * drawn indices, belongs to the caller. Missing players, layers, entries, mesh points or fields
 * come back as null, -1, false or an empty optional, so callers have to test the result. The
 * guarded calls build on the plain checks, as RunEntry does on IndexInList.
 */
#include "mission/level/LevelScript.h"

#include <algorithm>
#include <cmath>

#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "foundation/UlqDebug.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"

namespace game::level {

using namespace engine;

// The search by FindMainPlayer also covers a manager that exists but has no player to give.
ITavikFPSController* MainPlayer() {
    if (IGameManager* gm = IGameManager::Instance())
        if (ITavikFPSController* p = gm->MainPlayer()) return p;
    return FindMainPlayer();
}

ITavikFPSController* PlayerOnCollider(const Collider* other) {
    if (!other) return nullptr;
    GameObject* go = other->gameObject();
    return go ? go->GetComponent<ITavikFPSController>() : nullptr;
}

int LayerNumber(std::string_view layerName) {
    const int layer = LayerMask::NameToLayer(layerName);
    if (layer < 0)
        UlqDebug::LogError(std::string("the layer table has no layer \"") + std::string(layerName) + "\"");
    return layer;
}

void PutOnLayer(GameObject* go, std::string_view layerName) {
    if (!go) return;
    const int layer = LayerNumber(layerName);
    if (layer >= 0) go->SetLayer(layer);
}

// The list is reached through its pointer only after the wait, so it must outlive the delay, and
// entries added meanwhile run too.
Routine RunListAfter(float delay, CallbackList* list) {
    co_await WaitForSeconds{delay};
    if (list && !list->empty()) list->Execute();
}

bool IndexInList(std::size_t i, std::size_t count, std::string_view owner, std::string_view listName) {
    if (i < count) return true;
    UlqDebug::LogWarning(UlqDebug::Join({owner, ": ", listName, " has ", static_cast<int64_t>(count),
                                         " entries, index ", static_cast<int64_t>(i), " skipped"}));
    return false;
}

bool RunEntry(const CallbackList& list, std::size_t i, std::string_view owner, std::string_view listName) {
    if (!IndexInList(i, list.entries.size(), owner, listName)) return false;
    return list.ExecuteEntry(i);
}

std::optional<std::size_t> DrawIndex(std::size_t count, std::string_view owner, std::string_view listName) {
    if (count == 0) {
        UlqDebug::LogWarning(UlqDebug::Join({owner, ": ", listName, " is empty, nothing drawn"}));
        return std::nullopt;
    }
    // The upper bound is exclusive for whole numbers, so the result stays below count.
    return static_cast<std::size_t>(Random::Range(0, static_cast<int>(count)));
}

std::optional<std::size_t> DrawWithoutRepetition(std::size_t poolSize, std::vector<std::size_t>& drawn) {
    if (poolSize == 0) return std::nullopt;
    // In a pool of 3 with drawn {2, 0}, only 1 is left to pick. The call after that finds three
    // entries, empties the record and has all three to choose from, so 1 may come up twice running
    // across the two rounds.
    if (drawn.size() >= poolSize) drawn.clear();
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < poolSize; ++i)
        if (std::find(drawn.begin(), drawn.end(), i) == drawn.end()) candidates.push_back(i);
    if (candidates.empty()) {
        // Indices beyond a pool that shrank meanwhile: start over.
        drawn.clear();
        for (std::size_t i = 0; i < poolSize; ++i) candidates.push_back(i);
    }
    const std::size_t pick =
        candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    drawn.push_back(pick);
    return pick;
}

std::optional<Vector3> NavMeshPointNear(const Vector3& point, float maxDistance) {
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(point, hit, maxDistance, NavMesh::AllAreas)) return std::nullopt;
    const Vector3& p = hit.position;
    // A hit alone is not enough: a NaN or infinite coordinate would spread into whatever is placed
    // at the point.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return std::nullopt;
    return p;
}

void WarpAgent(GameObject* go, const Vector3& point) {
    if (!go) return;
    auto* agent = go->GetComponent<NavMeshAgent>();
    // An object whose agent is absent or disabled stays where it is, with no log line.
    if (agent && agent->enabled()) agent->Warp(point);
}

bool SetDesignerField(Component* c, std::string_view field, const nlohmann::json& value) {
    if (!c) return false;
    const ClassInfo* info = c->classInfo();
    const FieldInfo* f = info ? info->FindField(field) : nullptr;
    if (!f) {
        UlqDebug::LogWarning(UlqDebug::Join(
            {info ? std::string_view(info->name) : std::string_view("component"), " has no field ", field}));
        return false;
    }
    LoadContext ctx;
    ctx.source = "level script";
    const bool ok = f->read(c, value, ctx);
    // Reading may leave work behind in ctx, so the fixups have to run before it goes out of scope;
    // they run even when the read failed.
    ctx.RunFixups();
    if (!ok) UlqDebug::LogWarning(UlqDebug::Join({info->name, ".", field, ": the value does not fit"}));
    return ok;
}

}  // namespace game::level
