#pragma once
// Keeps the hook hand at a fixed spot in front of the camera while the hook is in use, sinking it a
// little when it points away from the view; Disable hands it to the camera as a child.
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class FixRotation : public engine::Behaviour {
public:
    engine::Vector3 KeepPos;  // the hand's position in the camera's frame
    engine::Ref<engine::Transform> virtualParent;

    // Makes the hand a child of the camera (it then moves and turns with it).
    void Disable();

    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
