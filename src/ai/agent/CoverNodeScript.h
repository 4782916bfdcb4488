#pragma once
// A cover node placed by a level designer (on an object tagged "Cover"): a hiding position, and a
// firing position offset from it in the node's own axes. Valid cover against a target hides the
// node from the target while the firing point sees it.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "missionapi/IAgent.h"

namespace game {

class CoverNodeScript : public engine::Behaviour, public ICoverNodeScript {
public:
    // x along the node's forward, y along its up, z along its right.
    engine::Vector3 SightNodeOffSet{0, 1, 0};
    engine::Vector3 myPosition;
    engine::Vector3 sightNodePosition;
    float nodeRadiusVisualization = 0.1f;
    bool alwaysDisplay = true;
    uint32_t layerMask = 0;  // layers that block sight in the node's line tests
    bool isActive = true;
    bool occupied = false;

    void Awake() override { SetPositions(); }
    void Start() override { SetPositions(); }

    void SetPositions();
    bool ValidCoverCheck(const engine::Vector3& targetPos) const;
    bool CheckForSafety(const engine::Vector3& targetPos) const;
    engine::Vector3 GetPosition() const { return myPosition; }
    engine::Vector3 GetSightNodePosition() const { return sightNodePosition; }
    bool isOccupied() const { return occupied; }
    void setOccupied(bool b) { occupied = b; }
    void ActivateNode(float t);
    void DeActivateNode() { isActive = false; }
    engine::Routine EnableThisNode(float t);

private:
    friend class CoverLineTests;
    // The last ValidCoverCheck a search made, and what it was made against (CoverSearch.h).
    struct KeptCheck {
        engine::Vector3 target, position, sight;
        uint64_t version = 0;  // the physics layer's query version of layerMask
        uint32_t layerMask = 0;
        bool triggers = false;
        bool known = false;
        bool valid = false;
    };
    mutable KeptCheck kept_;
};

}  // namespace game
