// Replay recording: sampled poses, jumps; the time-scale and weapon entries come from their stages.
#include <cmath>

#include "engine/Transform.h"
#include "player/PlayerServices.h"
#include "player/TavikFPSController.h"

namespace game {

using namespace engine;

// Jumps are stamped on the clock that Update picks for the pose samples: scaled time in a BSN
// mission, real time in the others. Both must follow the same test, or jumps and poses in one
// recording would no longer line up.
float TavikFPSController::ReplayTime() const {
    return player::MissionType() == MISSION_TYPE::BSN ? player::ScaledLevelTime() : player::RealLevelTime();
}

void TavikFPSController::AddReplayJump(bool start) {
    OtherData entry;
    if (start) {
        entry.SetJumpStart(ReplayTime());
    } else {
        entry.SetJumpEnd(ReplayTime());
    }
    ReplayData.ListOther.push_back(entry);
}

void TavikFPSController::UpdateReplayData() {
    const float t = player::RealLevelTime();
    if (t - LastRealTimeUpdateReplayPos > MaxReplayPosTimeStep) {
        const Vector3 p = transform()->position();
        const double dx = static_cast<double>(p.x) - PreviousReplayPos.x;
        const double dy = static_cast<double>(p.y) - PreviousReplayPos.y;
        const double dz = static_cast<double>(p.z) - PreviousReplayPos.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > 0.1) {
            ReplayData.ListPos.push_back(PositionData{p.x, p.y, p.z, t});
            LastRealTimeUpdateReplayPos = t;
            PreviousReplayPos = p;
        }
    }
    if (t - LastRealTimeUpdateReplayRot > MaxReplayRotTimeStep) {
        const float y = transform()->eulerAngles().y;
        if (std::fabs(y - PreviousReplayRotY) > 15) {
            ReplayData.ListRot.push_back(RotateData{y, t});
            LastRealTimeUpdateReplayRot = t;
            PreviousReplayRotY = y;
        }
    }
}

bool TavikFPSController::ShouldUpdatePositionInScaledTime() const {
    return Vector3::Distance(transform()->position(), lastReplayPositionInScaledTime) >= 0.1f;
}

bool TavikFPSController::ShouldUpdateRotationInScaledTime() const {
    return std::fabs(transform()->eulerAngles().y - lastReplayRotationYInScaledTime) >= 15;
}

// There is no time gate here. Change is measured against the last stored sample, not the last
// frame, so slow motion adds up: three frames of 0.04 units in a line give 0.12 and the third one
// is stored.
void TavikFPSController::UpdateReplayDataInScaledTime() {
    const float t = player::ScaledLevelTime();
    if (ShouldUpdatePositionInScaledTime()) {
        const Vector3 p = transform()->position();
        ReplayData.ListPos.push_back(PositionData{p.x, p.y, p.z, t});
        lastReplayPositionInScaledTime = p;
    }
    if (ShouldUpdateRotationInScaledTime()) {
        const float y = transform()->eulerAngles().y;
        ReplayData.ListRot.push_back(RotateData{y, t});
        lastReplayRotationYInScaledTime = y;
    }
}

}  // namespace game
