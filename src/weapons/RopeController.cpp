/*
 * Carries a player along a rope by setting the transform directly. Init must run first: it copies
 * the rope's points and timing and fixes the sway axis. Each Move then advances the clock and
 * places the player from Progress plus the sideways offset kept between calls. The caller drives
 * Move and ends the ride with Finish.
 */
#include "weapons/RopeController.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/UlqDebug.h"
#include "weapons/Rope.h"

using namespace engine;

namespace game {

void RopeController::Init(IRope* rope) {
    auto* r = dynamic_cast<Rope*>(rope);
    if (!r || !r->StartPoint || !r->EndPoint) {
        UlqDebug::LogError("RopeController: the rope has no start and end points; no ride");
        SetEnabled(false);
        return;
    }
    JoinPoint = r->JoinPoint;
    StartPoint = r->StartPoint;
    EndPoint = r->EndPoint;
    const Vector3 start = StartPoint->position();
    const Vector3 end = EndPoint->position();
    const Vector3 join = JoinPoint ? JoinPoint->position() : (start + end) * 0.5f;
    // The normal of the plane through start, join and end is the sway axis. With start (0,0,0),
    // end (10,0,0) and join (5,-2,0) the cross product is (0,0,20), so the axis is (0,0,1).
    perpendicularVector = Vector3::Cross(join - start, end - start).normalized();
    CenterPoint = Vector3((start.x + end.x) / 2, join.y, (start.z + end.z) / 2);
    m_rope = r;
    timeToTravel = r->TimeToRope;
    speedRightLeft = r->TurnLeftRightSpeed;
    r->StartRope();
}

float RopeController::Progress() const {
    return timeToTravel > 0 ? Mathf::Clamp01(timeDelta / timeToTravel) : 1.0f;
}

void RopeController::Move() {
    if (!StartPoint || !EndPoint) return;
    const float dt = Time::deltaTime();
    timeDelta += dt;
    const float s = Progress();
    const Vector3 base = Vector3::Lerp(StartPoint->position(), EndPoint->position(), s);
    // The sine is 0 at both ends and 1 halfway, so the default bending puts the player 10 units
    // below the straight line at mid-ride.
    const Vector3 p = base + bending * std::sin(s * Mathf::PI);
    transform()->SetPosition(p);
    const float h = Input::GetAxisRaw("Horizontal");
    const Vector3 candidate = horizontalMoveDistance + perpendicularVector * (dt * speedRightLeft * h);
    const float maxAngle = m_rope ? m_rope->MaxAngle : 5.0f;
    const float angle = Vector3::Angle(p - CenterPoint, p + candidate - CenterPoint);
    // Beyond the largest angle a step still counts if the offset lies on the side opposite to the
    // input; otherwise a player at the limit could not steer back.
    if (angle <= maxAngle || Vector3::Angle(candidate, perpendicularVector * h) >= 90.0f)
        horizontalMoveDistance = candidate;
    transform()->SetPosition(p + horizontalMoveDistance);
}

// Destroys the rope's whole object but only this component, so the player's object stays.
void RopeController::Finish() {
    if (m_rope) engine::Destroy(m_rope->gameObject());
    engine::Destroy(this);
}

}  // namespace game

using game::RopeController;
TAVIK_REGISTER(RopeController, Behaviour) {
    c.Field("bending", &RopeController::bending);
    c.Method("Move", &RopeController::Move);
    c.Method("Finish", &RopeController::Finish);
}
