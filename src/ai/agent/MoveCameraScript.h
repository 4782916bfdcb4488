#pragma once
// A developer free-fly camera for the agents' test scenes: right mouse (or "Fire1"/"Fire2") with the
// axes to look and fly, E and Q up and down, Shift fast, V back to the start, R reloads the first
// scene.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class MoveCameraScript : public engine::Behaviour {
public:
    static constexpr const char* kControls = "Use Right Mouse + WASDQE to move the camera.  R to restart";

    float rotateSpeed = 3;
    float moveSpeedSlow = 1;
    float moveSpeedFast = 2;
    float currentSpeed = 0;
    float yRotation = 0;
    float xRotation = 0;
    engine::Vector3 origPos;
    engine::Quaternion origRot;
    bool showControls = true;

    void Awake() override;
    void Update() override;
    // The on-screen help line (in the rectangle 10, 10, 1000, 1000), empty when hidden.
    std::string ControlsText() const { return showControls ? kControls : ""; }
};

}  // namespace game
