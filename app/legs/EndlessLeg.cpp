// Endless survival's menu leg. Its menu is not built: the start request goes through the server
// client as that menu would send it. Only the player's death ends the run, which takes the win path
// with the run's kills: back in the menu, the kills were counted.
#include <fmt/format.h>

#include "Leg.h"
#include "foundation/ConfigManager.h"

namespace tavik {

using namespace game;

namespace {

class EndlessLeg : public ServerStartLeg {
public:
    using ServerStartLeg::ServerStartLeg;

    std::optional<std::string> Missing() const override {
        const auto& other = ConfigManager::instance().OtherCfg();
        if (row_.chapter == 0 && row_.mission == 0 && other && !other->EndlessSceneName.empty())
            return std::nullopt;
        return fmt::format("endless survival has the one mission ENDLESS 0:0, not {}", RowName(row_));
    }

    bool Applied(const MissionEnd& end, std::string& applied) const override {
        applied += fmt::format(", {} kills counted", end.sentKills);
        return end.sentKills > 0;
    }
};

}  // namespace

TAVIK_MENU_LEG(MISSION_TYPE::ENDLESS, EndlessLeg);

}  // namespace tavik
