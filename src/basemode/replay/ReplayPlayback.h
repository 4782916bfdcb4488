#pragma once
// The playback of a recorded run's timed sample lists, shared by the figures that replay one (the
// replay viewer's attacker and the ghost opponent of player-versus-player matches).
//
// A cursor names the first sample not reached yet. When the clock reaches it the segment moves on
// by one sample (at most one a frame); the figure's position is interpolated linearly over the
// segment and its heading spherically, the fraction clamped to [0, 1]. Two samples with one time
// make a segment without length: the figure is at the later sample at once and shows no movement.
// After the last sample the figure rests on it.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "foundation/GameEnums.h"
#include "foundation/MissionReplayData.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game::replay {

// The animation parameters the replayed figures share.
inline constexpr const char* kForwards = "Forwards";
inline constexpr const char* kHorizontal = "Horizontal";
inline constexpr const char* kSpeed = "Speed";
inline constexpr const char* kJump = "Jump";
inline constexpr const char* kFire = "Fire";
inline constexpr const char* kDieRandom = "die_random";
// Seconds over which the movement parameters follow the movement.
inline constexpr float kMovementDamping = 0.15f;
// The movement parameters are the movement divided by this.
inline constexpr float kMovementScale = 6.0f;

// Whether a clock reading `now` has reached the recorded time `at`. A recording's times are clock
// readings of the frames it was made on; replayed at the same frame rate, a reading falls on such a
// time up to the clocks' float rounding, which would decide the frame by chance: a reading short of
// `at` by less than kClockSlack has reached it.
inline constexpr float kClockSlack = 1e-4f;
inline bool Reached(float now, float at) {
    return now + kClockSlack >= at;
}

// (now - t1) / (t2 - t1) clamped to [0, 1]; 1 for a segment without length in time.
float SegmentFraction(float now, float t1, float t2);
// The segment's offset itself scaled by its average speed: (p2 - p1) × (|p2 - p1| / (t2 - t1));
// zero for a segment without length in time.
engine::Vector3 SegmentVelocity(const engine::Vector3& p1, const engine::Vector3& p2, float t1, float t2);

// A heading of `y` degrees about the vertical axis.
engine::Quaternion Heading(float y);

// A recording the figures can play: it has a first position and a first rotation sample.
bool Playable(const MissionReplayData& data);

// One segment of a timed list and its cursor.
template <class Point>
struct Segment {
    Point from{}, to{};
    float fromTime = 0, toTime = 0;
    int next = 0;
};

// Position list: when `now` reached the cursor's sample the cursor moves on and, while it stays in
// the list, the segment becomes the sample before it to the sample at it (each height lowered by
// yOffset). False (and nothing changes) once the cursor is past the list.
bool AdvancePositions(const std::vector<PositionData>& list, float now, float yOffset,
                      Segment<engine::Vector3>& segment);
// The same on the heading list.
bool AdvanceRotations(const std::vector<RotateData>& list, float now, Segment<engine::Quaternion>& segment);

// Seconds of real time after a take-off at `now` (the event at `jumpIndex`) before the held jump
// animation plays on: 0.5 s before the first landing after it, within 0.5 … 3 s; 3 s when an event
// other than a landing more than 10 s ahead, or the end of the list, comes first.
float JumpReleaseDelay(const std::vector<OtherData>& events, int jumpIndex, float now);

// "Forwards" and "Horizontal" toward the movement v along the figure's forward and right axes
// (divided by kMovementScale), damped over dt.
void SendMovement(engine::Animator& animator, const engine::Transform& figure, const engine::Vector3& v,
                  float dt);

// Destroys every child of `root`; then, with `model`, attaches an instance of the template
// folder + the weapon name's text (as "Prefabs/AIWeapon/SR_AWP") under it at the origin, scale 1,
// no rotation, when that template exists.
void ShowWeaponModel(engine::Transform* root, const std::string& folder, WeaponName name, bool model);

}  // namespace game::replay
