#pragma once
// One beam of the transformer's laser net: a line from a start to an end point (world space) that
// blinks for BlinkTime as a warning and then kills along its ray, which goes on past the end.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "missionapi/Handle.h"

namespace engine {
class LineRenderer;
}

namespace game {

class ITavikFPSController;

class TransformerLazerUnit : public engine::Behaviour {
public:
    engine::Ref<engine::LineRenderer> mLineRender;
    float BlinkTime = 2;
    float BlinkRate = 5;
    engine::Vector3 StartPoint, EndPoint;
    float count = 0;
    float mBlinkTimeRemain = 0;
    Handle<ITavikFPSController> mTavikFpsController;

    // Places the beam between the points and starts its warning blink.
    void Init(engine::Vector3 start, engine::Vector3 end);
    // Moves the beam without touching the blink.
    void UpdateLazer(engine::Vector3 start, engine::Vector3 end);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Place();
};

}  // namespace game
