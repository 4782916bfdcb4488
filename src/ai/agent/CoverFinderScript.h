#pragma once
// The agent's cover search: static nodes by one of three methods (within the combat band around the
// target, advancing toward it, at random), falling back to a dynamic spot among the navigation
// mesh's vertices when no node fits.
#include <memory>
#include <string>
#include <vector>

#include "ai/agent/CoverNodeScript.h"
#include "ai/agent/CoverSearch.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class CoverNodeScript;

enum class CoverSeekMethods : int { RandomCover = 0, WithinCombatRange = 1, AdvanceTowardsTarget = 2 };

struct CoverData {
    bool foundCover = false;
    engine::Vector3 hidingPosition;
    engine::Vector3 firingPosition;
    bool isDynamicCover = false;
    engine::Ref<CoverNodeScript> coverNodeScript;

    CoverData() = default;
    CoverData(bool found, engine::Vector3 hide, engine::Vector3 fire, bool dynamic, CoverNodeScript* node)
        : foundCover(found),
          hidingPosition(hide),
          firingPosition(fire),
          isDynamicCover(dynamic),
          coverNodeScript(node) {}
};

class CoverFinderScript : public engine::Behaviour {
public:
    static constexpr float kFarAway = 100000;

    std::string CoverNodeGroupName;
    engine::Ref<engine::GameObject> CoverNodeParentGroup;
    CoverSeekMethods currentCoverSeekMethod = CoverSeekMethods::WithinCombatRange;
    engine::Vector3 lastCoverPos;
    float minDistBetweenLastCover = 4;
    float minDistBetweenLastCoverSquared = 10;
    float minCoverDistFromEnemy = 10;
    float maxCoverDistFromEnemy = 50;
    float maxCoverDistSqrd = 0;
    float minCoverDistSqrd = 0;
    float maxDistToCover = 9999;
    float minDistToAdvance = 5;  // squared at start
    std::vector<engine::Ref<CoverNodeScript>> coverNodeScripts;
    bool shouldUseDynamicCover = true;
    float dynamicCoverMaxDistFromMe = 60;
    float dynamicCoverNodeHeightOffset = 0.3f;
    float dynamicCoverNodeFireOffset = 1.5f;
    float dynamicCoverWidthNeededToHide = 1.5f;
    float maxDistBehindDynamicCover = 5;
    float defendingDist = 20;
    float defendingDistSquared = 20;
    engine::Ref<engine::Transform> myTransform;
    uint32_t layerMask = 0;

    void Start() override;

    CoverData FindCover(engine::Transform* targetTransform) {
        return FindStaticCover(targetTransform, nullptr);
    }
    CoverData FindCover(engine::Transform* targetTransform, engine::Transform* transformToDefend) {
        return FindStaticCover(targetTransform, transformToDefend);
    }
    CoverData FindStaticCover(engine::Transform* targetTransform, engine::Transform* transformToDefend);
    CoverData FindCoverWithinCombatRange(const engine::Vector3& targetPos,
                                         engine::Transform* transformToDefend);
    CoverData FindAdvancingCover(const engine::Vector3& targetPos, engine::Transform* transformToDefend);
    CoverData FindRandomCover(const engine::Vector3& targetPos, engine::Transform* transformToDefend);
    CoverData FindDynamicCover(const engine::Vector3& targetPos, engine::Transform* transformToDefend);
    void ResetLastCoverPos() { lastCoverPos = engine::Vector3(kFarAway, kFarAway, kFarAway); }
    bool CheckCoverNodeValidNavMesh() const { return false; }

private:
    friend class CoverSearchShared;
    CoverData Take(CoverNodeScript* node);
    // The methods within one search, whose line tests `tests` makes or finds kept; each finds
    // nothing when the search must wait for its turn to test (CoverSearch.h).
    CoverData WithinCombatRange(const engine::Vector3& targetPos, engine::Transform* transformToDefend,
                                  CoverLineTests& tests);
    CoverData Advancing(const engine::Vector3& targetPos, engine::Transform* transformToDefend,
                          CoverLineTests& tests);
    CoverData AtRandom(const engine::Vector3& targetPos, engine::Transform* transformToDefend,
                       CoverLineTests& tests);
    CoverData Dynamic(const engine::Vector3& targetPos, engine::Transform* transformToDefend,
                        CoverLineTests& tests);
    // The grid of coverNodeScripts (made again when the list or a node's place changed).
    const CoverNodeGrid& Grid();

    bool started_ = false;
    std::shared_ptr<const CoverNodeGrid> grid_;
    const engine::Ref<CoverNodeScript>* gridList_ = nullptr;  // the list's storage and length then
    size_t gridSize_ = 0;
    uint32_t gridSearches_ = 0;
    static constexpr uint32_t kFullListCheck = 64;
    // Where this finder stands among the searches that wait to make line tests.
    struct SearchTurn {
        uint64_t ticket = 0;  // 0: not waiting
        int64_t lastAsk = -1;
    };
    SearchTurn searchTurn_;
};

}  // namespace game
