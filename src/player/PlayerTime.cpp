// The time freeze: time runs only while the player acts.
#include <algorithm>

#include "engine/Time.h"
#include "player/PlayerServices.h"
#include "player/TavikFPSController.h"

namespace game {

using namespace engine;

void TavikFPSController::ProcessFreeze() {
    if (ForcePauseGame) return;
    if (m_IsDriving) SLOW_TIME_SCALE = 0.09f;

    float speed = 0;
    GetInput(speed);
    const bool acting = m_Input.magnitude() > 0.1f || m_StopSlowMotionTimer > 0 || m_ForceStopSlowMotion;
    if (acting && !deadAlready && !DeepFreeze) {
        TargetTimeScale = NORMAL_TIME_SCALE;
        TargetFixedDeltaTime = NORMAL_FIXTIME_DELTA;
        m_StopSlowMotionTimer -= Time::deltaTime();
    } else {
        TargetTimeScale = SLOW_TIME_SCALE;
        TargetFixedDeltaTime = SLOW_FIXTIME_DELTA;
    }

    // The scale drops at once and climbs at (1 - slow) x 10 per real second.
    const float r = player::RealDelta();
    const float scale = Time::timeScale();
    if (scale != TargetTimeScale) {
        if (scale > TargetTimeScale) {
            Time::SetTimeScale(TargetTimeScale);
        } else {
            Time::SetTimeScale(std::min(scale + (1 - SLOW_TIME_SCALE) * 10 * r, TargetTimeScale));
        }
    }

    // The physics step follows at 0.09 s per real second either way (computed in double, compared
    // in single precision).
    const double step = static_cast<double>(Time::fixedDeltaTime());
    if (step != TargetFixedDeltaTime) {
        const double s = static_cast<double>(r) * static_cast<double>(0.09f);
        const float target = static_cast<float>(TargetFixedDeltaTime);
        if (step > TargetFixedDeltaTime) {
            Time::SetFixedDeltaTime(std::max(static_cast<float>(step - s), target));
        } else {
            Time::SetFixedDeltaTime(std::min(static_cast<float>(step + s), target));
        }
    }

    // One entry per change, stamped with the real level time.
    auto& list = ReplayData.ListTimeScale;
    const float now = player::RealLevelTime();
    if (!list.empty()) {
        const TimeScaleChangeData& last = list.back();
        if (last.timeScale == Time::timeScale() && last.fixedDeltaTime == Time::fixedDeltaTime()) return;
        if (last.realTimeWhenChangeHappened >= now) return;
    }
    list.push_back(TimeScaleChangeData{Time::timeScale(), Time::fixedDeltaTime(), now});
}

}  // namespace game
