#pragma once
// The largest run a player may store: a base attack of the longest mission, its texts together
// just within RunLimits::kMaxTextBytes (positions every 50 ms, the rest of the room in shots), and
// within every other bound, so the server stores it and serves it. For the load on large replies.
#include <cstddef>

#include "foundation/MissionReplayData.h"
#include "foundation/RecordChecks.h"

namespace gameserver {

inline game::MissionReplayBinaryString LargestRun() {
    using game::RunLimits;
    game::MissionReplayData run;
    run.EndTime = RunLimits::kMaxSeconds;
    for (float t = 0; t < run.EndTime; t += 0.05f) run.ListPos.push_back({t * 0.01f, 1, -17 + t * 0.02f, t});
    run.ListRot = {{0, 0}};
    const std::size_t posText = (run.ListPos.size() * 16 + 2) / 3 * 4;
    const std::size_t room = RunLimits::kMaxTextBytes - posText - 1024;  // the other texts, the name
    const std::size_t shots = room / 4 * 3 / 40;
    const float step = run.EndTime / static_cast<float>(shots + 1);
    for (std::size_t i = 0; i < shots; ++i) {
        const float t = step * static_cast<float>(i);
        run.ListFire.push_back({t, 1, 1.5f, -10, 0, 90, 0, 35, 60, 1});
    }
    return run.GenerateBinaryString();
}

}  // namespace gameserver
