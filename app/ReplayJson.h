#pragma once
// A mission replay's entries as the road's event log writes them: its shots, its positions and its
// end time. The road writes them and road_check compares the store's replay with them, so both
// take this one form.
#include <nlohmann/json.hpp>

#include "foundation/MissionReplayData.h"

namespace tavik {

inline nlohmann::json ReplayJson(const game::MissionReplayData& r) {
    nlohmann::json fire = nlohmann::json::array(), pos = nlohmann::json::array();
    for (const game::FireData& f : r.ListFire)
        fire.push_back(
            {f.fireTime, f.posX, f.posY, f.posZ, f.rotX, f.rotY, f.rotZ, f.damage, f.speed, f.number});
    for (const game::PositionData& p : r.ListPos) pos.push_back({p.x, p.y, p.z, p.time});
    return {{"fire", fire}, {"positions", pos}, {"endTime", r.EndTime}};
}

}  // namespace tavik
