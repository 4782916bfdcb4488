#pragma once
// Taps on the widgets, as a player makes them: one at a time, once the last one had time to arrive,
// only on a widget that shows and that a tap at its middle reaches (nothing covers it, no popup
// still growing in over it), and, where the widget may still be moving in, once it stood still for
// a few frames.
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace tavik {

class Tapper {
public:
    // `settleFrames`: frames a tap is given to arrive before the next; `stillFrames`: frames a
    // widget must stand still before it is tapped (0: not watched).
    Tapper(int settleFrames, int stillFrames) : settleFrames_(settleFrames), stillFrames_(stillFrames) {}

    // Taps `go` when it can take a tap now; true when the tap was injected this frame.
    bool Tap(engine::GameObject* go);
    // The frame of the last tap.
    int lastTap() const { return lastTap_; }

private:
    int settleFrames_;
    int stillFrames_;
    int lastTap_ = -1000;
    engine::Ref<engine::GameObject> watched_;  // the widget watched for standing still
    engine::Vector2 lastPoint_{-1, -1};
    int stood_ = 0;
};

}  // namespace tavik
