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
    switch (currentCoverSeekMethod) {
        case CoverSeekMethods::WithinCombatRange:
            return FindCoverWithinCombatRange(targetPos, transformToDefend);
        case CoverSeekMethods::AdvanceTowardsTarget:
            return FindAdvancingCover(targetPos, transformToDefend);
        default:
            return FindRandomCover(targetPos, transformToDefend);
    }
}

CoverData CoverFinderScript::Take(CoverNodeScript* node) {
    lastCoverPos = node->GetPosition();
    return CoverData(true, node->GetPosition(), node->GetSightNodePosition(), false, node);
}

CoverData CoverFinderScript::FindCoverWithinCombatRange(const Vector3& targetPos,
                                                        Transform* transformToDefend) {
    const Vector3 me = myTransform->position();
    CoverNodeScript* best = nullptr;
    float bound = maxDistToCover * maxDistToCover;
    bool inBand = false;
    for (const auto& ref : coverNodeScripts) {
        CoverNodeScript* node = ref.get();
        if (!node || node->isOccupied()) continue;
        const Vector3 pos = node->GetPosition();
        if ((pos - lastCoverPos).sqrMagnitude() <= minDistBetweenLastCoverSquared) continue;
        if (transformToDefend && (pos - transformToDefend->position()).sqrMagnitude() >= defendingDistSquared)
            continue;
        const float dT = (pos - targetPos).sqrMagnitude();
        const float dM = (pos - me).sqrMagnitude();
        if (!node->ValidCoverCheck(targetPos)) continue;
        if (minCoverDistSqrd < dT && dT < maxCoverDistSqrd) {
            if (dM < bound || !inBand) {
                best = node;
                inBand = true;
                bound = dM;
            }
        } else if (!inBand && dM < bound) {
            best = node;
            bound = dM;
        }
    }
    if (best) return Take(best);
    if (shouldUseDynamicCover) return FindDynamicCover(targetPos, transformToDefend);
    return {};
}

CoverData CoverFinderScript::FindAdvancingCover(const Vector3& targetPos, Transform* transformToDefend) {
    const Vector3 me = myTransform->position();
    const Vector3 r = transformToDefend ? transformToDefend->position() : targetPos;
    const float limit = (me - r).sqrMagnitude() - minDistToAdvance;
    float bound = limit;
    CoverNodeScript* best = nullptr;
    for (const auto& ref : coverNodeScripts) {
        CoverNodeScript* node = ref.get();
        if (!node || node->isOccupied()) continue;
        const Vector3 pos = node->GetPosition();
        if ((pos - r).sqrMagnitude() >= limit || !node->ValidCoverCheck(targetPos)) continue;
        if ((pos - me).sqrMagnitude() < bound) {
            best = node;
            bound = (pos - r).sqrMagnitude();
        }
    }
    if (best) return Take(best);
    return {};
}

CoverData CoverFinderScript::FindRandomCover(const Vector3& targetPos, Transform* transformToDefend) {
    std::vector<CoverNodeScript*> candidates;
    for (const auto& ref : coverNodeScripts) {
        CoverNodeScript* node = ref.get();
        if (!node || node->isOccupied() || !node->ValidCoverCheck(targetPos)) continue;
        if (transformToDefend &&
            (node->GetPosition() - transformToDefend->position()).sqrMagnitude() >= defendingDistSquared)
            continue;
        candidates.push_back(node);
    }
    if (!candidates.empty())
        return Take(candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))]);
    if (shouldUseDynamicCover) return FindDynamicCover(targetPos, transformToDefend);
    return {};
}

CoverData CoverFinderScript::FindDynamicCover(const Vector3& targetPos, Transform* transformToDefend) {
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
    auto hidesFrom = [&](const Vector3& spot, const Vector3& fire) {
        return !Physics::Linecast(spot, fire, layerMask) && Physics::Linecast(spot, targetPos, layerMask);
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
        if (!(b & knownBit)) b = static_cast<uint8_t>(b | knownBit | (make() ? valueBit : 0));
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
    size_t drawn = 0, left = 0;
    for (size_t j = 0; j < band.size(); ++j) {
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
        if (test(i, DynamicCoverTests::kFireKnown, DynamicCoverTests::kFireBlocked, [&] {
                return Physics::Linecast(v + Vector3::up * dynamicCoverNodeFireOffset, targetPos, layerMask);
            }))
            continue;
        if (!test(i, DynamicCoverTests::kBehindKnown, DynamicCoverTests::kBehind, [&] {
                const Vector3 toTarget = targetPos - h;
                return toTarget.sqrMagnitude() > 0 &&
                       Physics::Raycast(h, toTarget.normalized(), maxDistBehindDynamicCover, layerMask);
            }))
            continue;
        if (controller && controller->isDynamicCoverSpotCurrentlyUsed(h)) continue;
        if (test(i, DynamicCoverTests::kOpenKnown, DynamicCoverTests::kOpen, [&] {
                return !Physics::Linecast(targetPos, h, layerMask) &&
                       Physics::Linecast(h, targetPos, layerMask);
            })) {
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
            if (sideTaken) continue;
            const Vector3 p = h + forward * (static_cast<float>(k) * dynamicCoverWidthNeededToHide);
            if (hidesFrom(p, h)) {
                bestHide = p;
                bestFire = h;
                bound = dR;
            }
        }
    }
    band.resize(left);
    Random::Skip(mesh.vertices.size() - drawn);
    if (bestHide == Vector3::zero) return {};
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
