#pragma once
// Settings for filming trailers, kept on a scene object. Nothing reads them and it does nothing.
#include "engine/Component.h"

namespace game {

class TrailerManager : public engine::Behaviour {
public:
    float TimeScale = 1;
    float FlyCameraSpeed = 0.1f;
    float FlyCameraSensitive = 2;
    bool DisableCameraShake = false;
};

}  // namespace game
