#pragma once
// A reward box of the golden-weapon carousel: a weapon model under `Root_3D` and its name under
// it. The boxes of a row rest `timeWait` seconds, then slide one slot (`journeyLength`) along their
// forward axis during a move phase of `journeyLength` seconds; the box leaving the front slot
// (z above 0) jumps to the back of the row. The step buttons start a fast slide. Every time here is
// real time: the carousel turns the same whatever the game's time scale.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace ui {
class UILabel;
}

namespace game {

class Box3D_Reward : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Root_3D;
    engine::Vector3 startPos, endPos;
    float speed = 4;
    float startTime = 0;
    float journeyLength = 12;
    float timeWait = 3;
    float timeCount = 0;
    float timePlay = 0;
    engine::Ref<ui::UILabel> lb_name;
    bool isReverse = false;

    // Reward boxes made since the last reset (the popups that close reset it).
    static int& Numberinstance();

    void MoveRight();
    void MoveLeft();

    void Start() override;
    void Update() override;

private:
    static float RealNow();
    void StepTo(bool reverse);
    // The end of a slide: the front box goes to the back of the row.
    void WrapAround();
};

}  // namespace game
