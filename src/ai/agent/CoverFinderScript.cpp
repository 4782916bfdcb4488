#include "ai/agent/CoverFinderScript.h"

#include "ai/agent/CoverNodeScript.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "missionapi/IDamageModel.h"

namespace game {

using namespace engine;

namespace {

// The line tests of the dynamic cover search that depend only on the mesh vertex and the target,
// shared by every agent that searches while the world holds still for them: the same mesh, target,
// offsets and layer mask, and nothing those layers hold moved, came or went (the physics layer's
// query version). Each test is made by the first search that needs it; so is the list of the
// vertices within a combat band around the target.
class DynamicCoverTests final : public EngineSystem {
public:
    explicit DynamicCoverTests(World&) {}

    struct Key {
        uint64_t mesh = 0, physics = 0;
        Vector3 target;
        uint32_t layerMask = 0;
        float fireOffset = 0, heightOffset = 0, behind = 0;
        bool hitTriggers = true;
        bool operator==(const Key&) const = default;
    };
    enum Bits : uint8_t {
        kFireKnown = 1,
        kFireBlocked = 2,
        kBehindKnown = 4,
        kBehind = 8,
        kOpenKnown = 16,
        kOpen = 32,
    };

    // What is kept for `key`: the line tests (one byte of Bits per vertex) and the combat bands
    // (the vertices between two squared distances from the target), fresh when the key changed.
    struct Entry {
        Key key;
        std::vector<uint8_t> bits;
        struct Band {
            float minSqr = 0, maxSqr = 0;
            std::vector<uint32_t> vertices;  // ascending
        };
        std::vector<Band> bands;

        // The vertices v with minSqr < |v - target|^2 < maxSqr, in the mesh's order.
        std::vector<uint32_t>& BandOf(const std::vector<Vector3>& mesh, float minSqr, float maxSqr) {
            for (Band& b : bands)
                if (b.minSqr == minSqr && b.maxSqr == maxSqr) return b.vertices;
            if (bands.size() >= 4) bands.erase(bands.begin());
            Band& b = bands.emplace_back(Band{minSqr, maxSqr, {}});
            for (size_t i = 0; i < mesh.size(); ++i) {
                const float dT = (mesh[i] - key.target).sqrMagnitude();
                if (minSqr < dT && dT < maxSqr) b.vertices.push_back(static_cast<uint32_t>(i));
            }
            return b.vertices;
        }
    };

    Entry& For(const Key& key, size_t vertices) {
        for (Entry& e : entries_)
            if (e.key == key && e.bits.size() == vertices) return e;
        // Another target, layer mask or offsets: a few are kept; a changed world drops them all.
        std::erase_if(entries_,
                      [&](const Entry& e) { return e.key.physics != key.physics || e.key.mesh != key.mesh; });
        if (entries_.size() >= 4) entries_.erase(entries_.begin());
        entries_.push_back({key, std::vector<uint8_t>(vertices, 0), {}});
        return entries_.back();
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace

void CoverFinderScript::Start() {
    if (started_) return;
    started_ = true;
    myTransform = transform();
    maxCoverDistSqrd = maxCoverDistFromEnemy * maxCoverDistFromEnemy;
    minCoverDistSqrd = minCoverDistFromEnemy * minCoverDistFromEnemy;
    minDistBetweenLastCoverSquared = minDistBetweenLastCover * minDistBetweenLastCover;
    defendingDistSquared = defendingDist * defendingDist;
    minDistToAdvance = minDistToAdvance * minDistToAdvance;

    IControllerScript* controller = IControllerScript::currentController();
    if (!controller) {
        Log::Warn(
            "No Controller has been detected!  An AIControllerScript is required for the AI to work!  Please "
            "create a "
            "new gameObject and attach the Vantor AI ControllerScript to it!");
        return;
    }
    layerMask = controller->GetLayerMask();
    CoverNodeParentGroup = controller->GetCoverNodeGroupObject(CoverNodeGroupName);
    coverNodeScripts.clear();
    if (GameObject* group = CoverNodeParentGroup.get()) {
        for (Transform* child : group->transform()->children()) {
            if (!child->gameObject()->CompareTag("Cover")) continue;
            if (auto* node = child->gameObject()->GetComponent<CoverNodeScript>())
                coverNodeScripts.emplace_back(node);
        }
    } else {
        for (ICoverNodeScript* n : controller->GetCovers())
            if (auto* node = dynamic_cast<CoverNodeScript*>(n)) coverNodeScripts.emplace_back(node);
    }
}

CoverData CoverFinderScript::FindStaticCover(Transform* targetTransform, Transform* transformToDefend) {
    if (!started_) Start();
    if (!targetTransform || !myTransform) return {};
    const Vector3 targetPos = targetTransform->position();
    CoverLineTests tests(*this, targetPos);
    switch (currentCoverSeekMethod) {
        case CoverSeekMethods::WithinCombatRange:
            return WithinCombatRange(targetPos, transformToDefend, tests);
        case CoverSeekMethods::AdvanceTowardsTarget:
            return Advancing(targetPos, transformToDefend, tests);
        default:
            return AtRandom(targetPos, transformToDefend, tests);
    }
}

CoverData CoverFinderScript::FindCoverWithinCombatRange(const Vector3& targetPos,
                                                        Transform* transformToDefend) {
    CoverLineTests tests(*this, targetPos);
    return WithinCombatRange(targetPos, transformToDefend, tests);
}
CoverData CoverFinderScript::FindAdvancingCover(const Vector3& targetPos, Transform* transformToDefend) {
    CoverLineTests tests(*this, targetPos);
    return Advancing(targetPos, transformToDefend, tests);
}
CoverData CoverFinderScript::FindRandomCover(const Vector3& targetPos, Transform* transformToDefend) {
    CoverLineTests tests(*this, targetPos);
    return AtRandom(targetPos, transformToDefend, tests);
}
CoverData CoverFinderScript::FindDynamicCover(const Vector3& targetPos, Transform* transformToDefend) {
    CoverLineTests tests(*this, targetPos);
    return Dynamic(targetPos, transformToDefend, tests);
}

CoverData CoverFinderScript::Take(CoverNodeScript* node) {
    lastCoverPos = node->GetPosition();
    return CoverData(true, node->GetPosition(), node->GetSightNodePosition(), false, node);
}

const CoverNodeGrid& CoverFinderScript::Grid() {
    CoverSearchShared& shared = CoverSearchShared::Current();
    // The list is made at start and not changed after: its storage and length name it, and its
    // handles are compared in full now and then (a handle changed in place is found then).
    const bool same = grid_ && grid_->nodesMoved() == shared.nodesMoved() &&
                      gridList_ == coverNodeScripts.data() && gridSize_ == coverNodeScripts.size() &&
                      (++gridSearches_ % kFullListCheck != 0 || grid_->Indexes(coverNodeScripts, shared.nodesMoved()));
    if (!same) {
        grid_ = shared.GridOf(coverNodeScripts);
        gridList_ = coverNodeScripts.data();
        gridSize_ = coverNodeScripts.size();
    }
    return *grid_;
}

// The node nearest the agent inside the combat band around the target, else the nearest within
// maxDistToCover outside it (the first in the list among equals), of the nodes that are free, not
// by the last cover, near the point to defend, active and valid cover. The cheap tests come first;
// the line tests only for the nodes in that order until one is valid.
CoverData CoverFinderScript::WithinCombatRange(const Vector3& targetPos, Transform* transformToDefend,
                                               CoverLineTests& tests) {
    const Vector3 me = myTransform->position();
    const bool defend = transformToDefend != nullptr;
    const Vector3 post = defend ? transformToDefend->position() : Vector3();
    const float reach = maxDistToCover * maxDistToCover;
    auto free = [&](CoverNodeScript* node) {
        if (node->isOccupied() || !node->isActive) return false;
        const Vector3 pos = node->GetPosition();
        if ((pos - lastCoverPos).sqrMagnitude() <= minDistBetweenLastCoverSquared) return false;
        return !(defend && (pos - post).sqrMagnitude() >= defendingDistSquared);
    };
    auto inBand = [&](CoverNodeScript* node) {
        const float dT = (node->GetPosition() - targetPos).sqrMagnitude();
        return minCoverDistSqrd < dT && dT < maxCoverDistSqrd;
    };
    CoverNodeScript* best = nullptr;
    const CoverNodeGrid& grid = Grid();
    if (grid.unordered() || !std::isfinite(me.x) || !std::isfinite(me.y) || !std::isfinite(me.z)) {
        // In the list's order: a node is tested only when it would be taken if valid.
        float bound = reach;
        bool bandTaken = false;
        for (const auto& ref : coverNodeScripts) {
            CoverNodeScript* node = ref.get();
            if (!node || !free(node)) continue;
            const float dM = (node->GetPosition() - me).sqrMagnitude();
            const bool band = inBand(node);
            if (band ? !(dM < bound || !bandTaken) : !(!bandTaken && dM < bound)) continue;
            const bool valid = tests.Valid(*node);
            if (tests.waiting()) return {};
            if (!valid) continue;
            best = node;
            bound = dM;
            bandTaken = bandTaken || band;
        }
    } else {
        static thread_local std::vector<CoverNodeScript*> outside;
        outside.clear();
        grid.NearestFirst(me, free, [&](CoverNodeScript* node, float dM) {
            if (!inBand(node)) {
                if (dM < reach) outside.push_back(node);
                return false;
            }
            if (tests.Valid(*node)) best = node;
            return best || tests.waiting();
        });
        if (tests.waiting()) return {};
        if (!best) {
            // No band node is cover: the nearest of the others, in the same order.
            const std::vector<CoverNodeScript*> others = std::move(outside);
            outside.clear();
            for (CoverNodeScript* node : others) {
                if (tests.Valid(*node)) {
                    best = node;
                    break;
                }
                if (tests.waiting()) return {};
            }
        }
    }
    if (best) return Take(best);
    if (shouldUseDynamicCover) return Dynamic(targetPos, transformToDefend, tests);
    return {};
}

CoverData CoverFinderScript::Advancing(const Vector3& targetPos, Transform* transformToDefend,
                                       CoverLineTests& tests) {
    const Vector3 me = myTransform->position();
    const Vector3 r = transformToDefend ? transformToDefend->position() : targetPos;
    const float limit = (me - r).sqrMagnitude() - minDistToAdvance;
    float bound = limit;
    CoverNodeScript* best = nullptr;
    for (const auto& ref : coverNodeScripts) {
        CoverNodeScript* node = ref.get();
        if (!node || node->isOccupied()) continue;
        const Vector3 pos = node->GetPosition();
        const float dR = (pos - r).sqrMagnitude();
        // Only a node that would replace the choice is line tested.
        if (dR >= limit || !((pos - me).sqrMagnitude() < bound)) continue;
        const bool valid = tests.Valid(*node);
        if (tests.waiting()) return {};
        if (!valid) continue;
        best = node;
        bound = dR;
    }
    if (best) return Take(best);
    return {};
}

CoverData CoverFinderScript::AtRandom(const Vector3& targetPos, Transform* transformToDefend,
                                      CoverLineTests& tests) {
    std::vector<CoverNodeScript*> candidates;
    for (const auto& ref : coverNodeScripts) {
        CoverNodeScript* node = ref.get();
        if (!node || node->isOccupied()) continue;
        if (transformToDefend &&
            (node->GetPosition() - transformToDefend->position()).sqrMagnitude() >= defendingDistSquared)
            continue;
        const bool valid = tests.Valid(*node);
        if (tests.waiting()) return {};
        if (valid) candidates.push_back(node);
    }
    if (!candidates.empty())
        return Take(candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))]);
    if (shouldUseDynamicCover) return Dynamic(targetPos, transformToDefend, tests);
    return {};
}

CoverData CoverFinderScript::Dynamic(const Vector3& targetPos, Transform* transformToDefend,
                                     CoverLineTests& tests) {
    // The mesh's triangulation, kept by the navigation layer until the mesh changes (nothing below
    // changes the mesh).
    const NavMeshTriangulation& mesh = NavMesh::Triangulation();
    const Vector3 r = (transformToDefend ? transformToDefend->position() : myTransform->position()) +
                      Vector3::up * dynamicCoverNodeHeightOffset;
    float bound = dynamicCoverMaxDistFromMe * dynamicCoverMaxDistFromMe;
    Vector3 bestHide, bestFire;
    IControllerScript* controller = IControllerScript::currentController();
    const Vector3 right = myTransform->right();
    const Vector3 forward = myTransform->forward();
    // A search that may not make a line test it needs stops (and finds nothing).
    bool stopped = false;
    auto hidesFrom = [&](const Vector3& spot, const Vector3& fire) {
        if (!tests.Allowed()) {
            stopped = true;
            return false;
        }
        return !tests.Linecast(spot, fire, layerMask) && tests.Linecast(spot, targetPos, layerMask);
    };
    World& world = World::Current();
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    const DynamicCoverTests::Key key{world.GetSystem<NavigationWorld>().generation(),
                                     physics.QueryVersion(layerMask),
                                     targetPos,
                                     layerMask,
                                     dynamicCoverNodeFireOffset,
                                     dynamicCoverNodeHeightOffset,
                                     maxDistBehindDynamicCover,
                                     physics.queriesHitTriggers()};
    DynamicCoverTests::Entry& kept = world.GetSystem<DynamicCoverTests>().For(key, mesh.vertices.size());
    std::vector<uint8_t>& known = kept.bits;
    // A test of vertex i: its cached result, else made now and kept.
    auto test = [&](size_t i, uint8_t knownBit, uint8_t valueBit, auto&& make) {
        uint8_t& b = known[i];
        if (!(b & knownBit)) {
            if (!tests.Allowed()) {
                stopped = true;
                return false;
            }
            b = static_cast<uint8_t>(b | knownBit | (make() ? valueBit : 0));
        }
        return (b & valueBit) != 0;
    };
    // Each vertex draws once, in the mesh's order, whether or not it could be cover. Where the
    // answer cannot depend on the draw, it is skipped over (the same stream): for the vertices
    // outside the combat band around the target, those out of this agent's reach, and those a
    // kept test rules out (they leave the band's list for as long as the tests are kept).
    std::vector<uint32_t>& band = kept.BandOf(mesh.vertices, minCoverDistSqrd, maxCoverDistSqrd);
    auto ruledOut = [](uint8_t b) {
        return (b & DynamicCoverTests::kFireBlocked) ||
               ((b & DynamicCoverTests::kBehindKnown) && !(b & DynamicCoverTests::kBehind));
    };
    size_t drawn = 0, left = 0, j = 0;
    for (; j < band.size() && !stopped; ++j) {
        const uint32_t i = band[j];
        if (ruledOut(known[i])) continue;
        band[left++] = i;
        const Vector3& v = mesh.vertices[i];
        const float dR = (v - r).sqrMagnitude();
        // The plain (unsquared) setting against a squared distance, as the search always did.
        if (dR <= minDistBetweenLastCover || !(dR < bound)) continue;
        Random::Skip(i - drawn);
        drawn = size_t{i} + 1;
        if (Random::value() <= 0.5f) continue;
        const Vector3 h = v + Vector3::up * dynamicCoverNodeHeightOffset;
        const bool fireBlocked = test(i, DynamicCoverTests::kFireKnown, DynamicCoverTests::kFireBlocked, [&] {
            return tests.Linecast(v + Vector3::up * dynamicCoverNodeFireOffset, targetPos, layerMask);
        });
        if (stopped || fireBlocked) continue;
        const bool behind = test(i, DynamicCoverTests::kBehindKnown, DynamicCoverTests::kBehind, [&] {
            const Vector3 toTarget = targetPos - h;
            return toTarget.sqrMagnitude() > 0 &&
                   tests.Raycast(h, toTarget.normalized(), maxDistBehindDynamicCover, layerMask);
        });
        if (stopped || !behind) continue;
        if (controller && controller->isDynamicCoverSpotCurrentlyUsed(h)) continue;
        const bool open = test(i, DynamicCoverTests::kOpenKnown, DynamicCoverTests::kOpen, [&] {
            return !tests.Linecast(targetPos, h, layerMask) && tests.Linecast(h, targetPos, layerMask);
        });
        if (stopped) continue;
        if (open) {
            bestHide = h;
            bestFire = h;
            bound = dR;
            continue;
        }
        bool sideTaken = false;
        for (int k : {-1, 1}) {
            const Vector3 s = h + right * (static_cast<float>(k) * dynamicCoverWidthNeededToHide);
            if (hidesFrom(s, h)) {
                bestHide = s;
                bestFire = h;
                bound = dR;
                sideTaken = true;
            }
            if (stopped) break;
            if (sideTaken) continue;
            const Vector3 p = h + forward * (static_cast<float>(k) * dynamicCoverWidthNeededToHide);
            if (hidesFrom(p, h)) {
                bestHide = p;
                bestFire = h;
                bound = dR;
            }
            if (stopped) break;
        }
    }
    // The rest of the band stays listed when the search stopped short.
    for (; j < band.size(); ++j) band[left++] = band[j];
    band.resize(left);
    Random::Skip(mesh.vertices.size() - drawn);
    if (stopped || bestHide == Vector3::zero) return {};
    lastCoverPos = bestHide;
    return CoverData(true, bestHide, bestFire, true, nullptr);
}

TAVIK_REGISTER(CoverFinderScript, Behaviour) {
    using C = CoverFinderScript;
    c.Field("CoverNodeGroupName", &C::CoverNodeGroupName);
    c.Field("currentCoverSeekMethod", &C::currentCoverSeekMethod);
    c.Field("lastCoverPos", &C::lastCoverPos);
    c.Field("minDistBetweenLastCover", &C::minDistBetweenLastCover);
    c.Field("minCoverDistFromEnemy", &C::minCoverDistFromEnemy);
    c.Field("maxCoverDistFromEnemy", &C::maxCoverDistFromEnemy);
    c.Field("maxDistToCover", &C::maxDistToCover);
    c.Field("minDistToAdvance", &C::minDistToAdvance);
    c.Field("coverNodeScripts", &C::coverNodeScripts);
    c.Field("shouldUseDynamicCover", &C::shouldUseDynamicCover);
    c.Field("dynamicCoverMaxDistFromMe", &C::dynamicCoverMaxDistFromMe);
    c.Field("dynamicCoverNodeHeightOffset", &C::dynamicCoverNodeHeightOffset);
    c.Field("dynamicCoverNodeFireOffset", &C::dynamicCoverNodeFireOffset);
    c.Field("dynamicCoverWidthNeededToHide", &C::dynamicCoverWidthNeededToHide);
    c.Field("maxDistBehindDynamicCover", &C::maxDistBehindDynamicCover);
    c.Field("defendingDist", &C::defendingDist);
}

}  // namespace game
