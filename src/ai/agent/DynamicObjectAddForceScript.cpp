/*
 * Pushes a rigid body once when the object is used and activates the linked cover node. Awake
 * detaches that node beforehand, and UseDynamicObject then does the push, the activation and, if
 * asked, a timed return to kinematic.
 */
#include "ai/agent/DynamicObjectAddForceScript.h"

#include "ai/agent/CoverNodeScript.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace game {

using namespace engine;

void DynamicObjectAddForceScript::Awake() {
    // Detached with its world position kept, so the node doesn't travel with the object when that
    // is pushed.
    if (CoverNodeScript* node = coverNodeToActivate.get()) node->transform()->SetParent(nullptr, true);
}

Vector3 DynamicObjectAddForceScript::GetVectorToAddForceIn() const {
    // Turns the relative vector into world space: the default (0, 0, 1) gives the object's
    // forward, whichever way it is turned.
    const Transform* t = transform();
    return t->right() * relativeVectorToAddForceIn.x + t->up() * relativeVectorToAddForceIn.y +
           t->forward() * relativeVectorToAddForceIn.z;
}

Routine DynamicObjectAddForceScript::UseDynamicObject() {
    Rigidbody* body = rigidBodyToAddForceTo.get();
    if (!body) co_return;
    // A kinematic body ignores forces, so this must come before AddForce.
    body->isKinematic = false;
    body->AddForce(GetVectorToAddForceIn() * forceToAdd, ForceMode::Impulse);
    if (CoverNodeScript* node = coverNodeToActivate.get()) node->ActivateNode(1);
    if (shouldResetKinematic) {
        co_await WaitForSeconds{timeUntilIsKinematicAgain};
        // Looked up again because the body may have been destroyed during the wait.
        if (Rigidbody* b = rigidBodyToAddForceTo.get()) b->isKinematic = true;
    }
}

TAVIK_REGISTER(DynamicObjectAddForceScript, Behaviour) {
    using D = DynamicObjectAddForceScript;
    c.Field("rigidBodyToAddForceTo", &D::rigidBodyToAddForceTo);
    c.Field("forceToAdd", &D::forceToAdd);
    c.Field("shouldResetKinematic", &D::shouldResetKinematic);
    c.Field("timeUntilIsKinematicAgain", &D::timeUntilIsKinematicAgain);
    c.Field("relativeVectorToAddForceIn", &D::relativeVectorToAddForceIn);
    c.Field("showVector", &D::showVector);
    c.Field("coverNodeToActivate", &D::coverNodeToActivate);
    c.Method("UseDynamicObject", &D::UseDynamicObject);
}

}  // namespace game
