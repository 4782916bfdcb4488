#pragma once
// Glides a panel's object to a target local position, closing the remaining distance by
// 1 - e^(-strength x dt) each frame of real time (it keeps moving while the game is paused). The
// panel's clipOffset moves the other way (through the scroll view when there is one), so the clip
// region stays put while the content moves. Within 0.05 units it snaps onto the target, turns
// itself off and runs onFinished (with SpringPanel::current() set).
#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Math.h"

namespace ui {

class SpringPanel : public engine::Behaviour {
public:
    engine::Vector3 target;
    float strength = 10;
    engine::CallbackList onFinished;

    // Starts (or retargets) the spring of `go`, adding one when it has none. onFinished is kept.
    static SpringPanel* Begin(engine::GameObject* go, const engine::Vector3& pos, float strength);
    // Turns the spring of `go` off where it is (no onFinished).
    static void Stop(engine::GameObject* go);
    static SpringPanel* current();

    void Update() override;

protected:
    // Moves by one step; true once the target is reached.
    bool AdvanceTowardsPosition(float dt);
};

}  // namespace ui
