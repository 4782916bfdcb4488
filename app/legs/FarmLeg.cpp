// The farm's menu leg. Its menu is not built: the start request goes through the server client as
// that menu would send it (the farm row's index). Back in the menu, the row shows done this cycle
// (or a new cycle began).
#include "SideModeRows.h"
#include "foundation/ConfigManager.h"
#include "net/HTTP.h"

namespace tavik {

using namespace game;

namespace {

class FarmLeg : public ServerStartLeg {
public:
    using ServerStartLeg::ServerStartLeg;

    std::optional<std::string> Missing() const override {
        return MissingRow(ConfigManager::instance().FarmMissionCfgList(), row_.mission, "farm", row_);
    }

    bool Applied(const MissionEnd& end, std::string& applied) const override {
        const GamerInfo* gamer = HTTP::CurrentProfile();
        const bool cleared = gamer && (gamer->CheckFarmStatus(end.start->MissionIdx) || gamer->FarmIndex > 0);
        applied += cleared ? ", farm mission cleared" : ", farm mission NOT cleared";
        return cleared;
    }
};

}  // namespace

TAVIK_MENU_LEG(MISSION_TYPE::FARM, FarmLeg);

}  // namespace tavik
