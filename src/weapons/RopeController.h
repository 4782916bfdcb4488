#pragma once
// The ride on a zip line, added to the player's object: carries the player from the rope's start
// point to its end over the rope's time along a sagging curve, while the horizontal input sways
// the player sideways within the rope's largest angle.
#include "engine/Component.h"
#include "engine/Math.h"
#include "missionapi/IWeapons.h"

namespace game {

class Rope;

class RopeController : public engine::Behaviour, public IRopeController {
public:
    engine::Ref<engine::Transform> JoinPoint, StartPoint, EndPoint;
    engine::Ref<Rope> m_rope;
    engine::Vector3 perpendicularVector;
    float timeToTravel = 5;
    float timeDelta = 0;
    engine::Vector3 bending{0, -10, 0};
    float speedRightLeft = 10;
    engine::Vector3 horizontalMoveDistance;
    engine::Vector3 CenterPoint;

    // ---- IRopeController
    void Init(IRope* rope) override;
    void Move() override;
    void Finish() override;

    // The ride's progress 0 … 1 (1 at once for a ride of no time).
    float Progress() const;
};

}  // namespace game
