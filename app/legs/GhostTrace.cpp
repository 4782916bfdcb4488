/*
 * Samples the ghost opponent once a frame into a JSON trace and hands that trace to the log when
 * the mission ends. The first Step that finds a ghost sets seen_ and notes its fixed facts; later
 * ones add positions and events. Finish writes only if seen_ is set, then clears it, so a second
 * call writes nothing.
 */
#include "GhostTrace.h"

#include <fmt/format.h>

#include "../RoadLog.h"
#include "basemode/replay/TavikAIIllusion.h"
#include "engine/Transform.h"
#include "missionapi/Directory.h"
#include "missionapi/IMission.h"

namespace tavik {

using namespace game;

// The cast yields null for an avatar of another class too, so a mission without a ghost leaves the
// trace untouched.
void GhostTrace::Step(RoadLog& log) {
    IGameManager* gm = IGameManager::Instance();
    auto* ghost = gm ? dynamic_cast<TavikAIIllusion*>(gm->ai_avatar()) : nullptr;
    if (!ghost) return;
    if (!seen_) {
        seen_ = true;
        trace_["name"] = ghost->AgentName;
        trace_["loseTime"] = ghost->mLoseTime;
        trace_["playable"] = ghost->m_ReplayData.has_value();
        trace_["endTime"] = ghost->m_ReplayData ? ghost->m_ReplayData->EndTime : 0.0f;
        log.Event("ghost", {{"name", ghost->AgentName}, {"loseTime", ghost->mLoseTime}},
                  ghost->mLoseTime > 0 ? fmt::format("the ghost of {} will die at {:.2f} s", ghost->AgentName,
                                                     ghost->mLoseTime)
                                       : fmt::format("the ghost of {} will not die", ghost->AgentName));
    }
    if (ghost->illusionLose || !ghost->m_ReplayData) return;  // it stands from now on
    // The start is taken once, and only while `next` is still 0.
    if (!trace_.contains("start") && ghost->positions.next == 0)
        trace_["start"] = {ghost->positions.from.x, ghost->positions.from.y, ghost->positions.from.z};
    const engine::Vector3 p = ghost->transform()->position();
    trace_["track"].push_back({gm->RealTimeSinceLevelLoad(), p.x, p.y, p.z});
    // Catches up with what the ghost took since the last frame: with eventsTaken_ at 2 and the
    // index at 5, events 2, 3 and 4 are added, each with its recorded time beside the current
    // mission clock.
    for (; eventsTaken_ < ghost->m_NextOther_Index; ++eventsTaken_) {
        const OtherData& e = ghost->m_ReplayData->ListOther[static_cast<std::size_t>(eventsTaken_)];
        trace_["events"].push_back({eventsTaken_, static_cast<int>(e.GetType()), e.time,
                                    gm->RealTimeSinceLevelLoad(), static_cast<int>(ghost->m_CurrentName)});
    }
}

void GhostTrace::Finish(RoadLog& log, bool won) {
    if (!seen_) return;
    IGameManager* gm = IGameManager::Instance();
    trace_["won"] = won;
    trace_["byDeath"] = gm && gm->IsPVPWinByDoiThuDie();
    log.Set("ghost", trace_);
    seen_ = false;
}

}  // namespace tavik
