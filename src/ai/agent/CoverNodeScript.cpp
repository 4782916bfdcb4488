/*
 * Holds a node's hiding and firing points in world space and answers line tests against a target
 * from them. Both points are snapshots taken by SetPositions, so the tests use the place and
 * facing the node had when it last ran. ValidCoverCheck refuses a node whose isActive is off,
 * while CheckForSafety ignores that flag.
 */
#include "ai/agent/CoverNodeScript.h"

#include "ai/agent/CoverSearch.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"

namespace game {

using namespace engine;

void CoverNodeScript::SetPositions() {
    Transform* t = transform();
    // Awake and Start both come here; an exact match with the old position leaves the shared grids
    // usable the second time.
    const Vector3 was = myPosition;
    myPosition = t->position();
    // The searches' grids of nodes by place are made again.
    if (!(was.x == myPosition.x && was.y == myPosition.y && was.z == myPosition.z))
        CoverSearchShared::Current().NodeMoved();
    sightNodePosition = myPosition + t->forward() * SightNodeOffSet.x + t->up() * SightNodeOffSet.y +
                        t->right() * SightNodeOffSet.z;
}

bool CoverNodeScript::ValidCoverCheck(const Vector3& targetPos) const {
    if (!isActive) return false;
    // Something must block the line to the hiding point and nothing the line to the firing point.
    return Physics::Linecast(myPosition, targetPos, layerMask) &&
           !Physics::Linecast(sightNodePosition, targetPos, layerMask);
}

bool CoverNodeScript::CheckForSafety(const Vector3& targetPos) const {
    return Physics::Linecast(myPosition, targetPos, layerMask);
}

void CoverNodeScript::ActivateNode(float t) {
    // On an inactive object the request is dropped, not postponed.
    if (gameObject()->activeInHierarchy()) StartCoroutine(EnableThisNode(t));
}

Routine CoverNodeScript::EnableThisNode(float t) {
    co_await WaitForSeconds{t};
    isActive = true;
}

TAVIK_REGISTER(CoverNodeScript, Behaviour) {
    c.Field("SightNodeOffSet", &CoverNodeScript::SightNodeOffSet);
    c.Field("nodeRadiusVisualization", &CoverNodeScript::nodeRadiusVisualization);
    c.Field("alwaysDisplay", &CoverNodeScript::alwaysDisplay);
    c.Field("layerMask", &CoverNodeScript::layerMask);
    c.Field("isActive", &CoverNodeScript::isActive);
    c.Field("occupied", &CoverNodeScript::occupied);
    c.Method("ActivateNode", &CoverNodeScript::ActivateNode);
    c.Method("DeActivateNode", &CoverNodeScript::DeActivateNode);
}

}  // namespace game
