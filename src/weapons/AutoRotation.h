#pragma once
// A straight line from a point to the player's rope hand (the joint "jnt_rope_"), or, without
// one, to a point just ahead of the camera and to its left.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/render/LineRenderer.h"

namespace game {

class AutoRotation : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> StartPoint;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::GameObject> player;
    bool mIsPause = false;  // "IsPause"

    bool IsPause() const { return mIsPause; }
    void SetIsPause(bool value) { mIsPause = value; }

    void Start() override;
    void Update() override;
};

}  // namespace game
