#pragma once
// What the road sees of a match's ghost opponent: every frame of a player-versus-player mission,
// the ghost's position on its clock (the mission's real time), each recorded event it takes (jumps
// and weapon changes, in order), its scheduled death and how the match ended, into the event log
// ("ghost"), for a check against the run the server stored.
#include <nlohmann/json.hpp>

#include "engine/Object.h"

namespace tavik {

class RoadLog;

class GhostTrace {
public:
    // Once a frame while the mission runs.
    void Step(RoadLog& log);
    // The mission is over: the trace into the log (nothing when no ghost was seen).
    void Finish(RoadLog& log, bool won);

private:
    bool seen_ = false;
    int eventsTaken_ = 0;
    nlohmann::json trace_ = {{"track", nlohmann::json::array()}, {"events", nlohmann::json::array()}};
};

}  // namespace tavik
