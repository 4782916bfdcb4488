#pragma once
// The laser beam of a gun's laser attachment, drawn while the player is locked on: a line from the
// attachment to what the centre of the view meets (50 units along the view when it meets
// nothing), with a dot where it lands. The weapon shows and hides its object.
#include <cstdint>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

namespace game {

class TavikLaserLineRenderer : public engine::Behaviour {
public:
    uint32_t mLayerMask = 0xFFFFFFFFu;
    engine::Ref<engine::GameObject> LaserDotPrefab;
    engine::Ref<engine::LineRenderer> mLineRenderer;
    engine::Ref<engine::Camera> mCamera;
    engine::Ref<engine::GameObject> mDot;

    // Recomputes the beam now.
    void UpdateLineRendere();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    // Whether the beam follows this frame: the player active and enabled and the camera known;
    // `afterPlatforms` is the pass for a player carried by a delay-move box.
    bool ShouldUpdate(bool afterPlatforms);
};

}  // namespace game
