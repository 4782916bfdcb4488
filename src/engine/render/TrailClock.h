#pragma once
#include <cstdint>
#include <deque>

namespace engine {

// The ages of the trails' points by the frame they were made in: every point made in one frame
// has the same age as long as it lives (all trails age by the frame's time), so the render system
// ages each frame's points once for every trail, and a trail's step looks only at its oldest
// point. Entry i holds the age of the points made between the ticks of frames first + i and
// first + i + 1, summed step by step exactly as a point's own age would be.
class TrailClock {
public:
    // Ages every kept frame's points by dt; the points made from now on start at 0.
    void Tick(float dt);
    // Drops the frames whose points are all older than `longest` (the longest trail time of the
    // trails stepped since the last tick).
    void Trim(float longest);
    int64_t now() const { return first_ + static_cast<int64_t>(ages_.size()) - 1; }
    float AgeOf(int64_t frame) const;

private:
    int64_t first_ = 0;
    std::deque<float> ages_{0.0f};
};

}  // namespace engine
