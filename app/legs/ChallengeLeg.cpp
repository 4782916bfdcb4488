// The challenge's menu leg. Its menu is not built: the start request goes through the server
// client as that menu would send it (the day's challenge mission, with its row's chapter).
#include "SideModeRows.h"
#include "foundation/ConfigManager.h"

namespace tavik {

using namespace game;

namespace {

class ChallengeLeg : public ServerStartLeg {
public:
    using ServerStartLeg::ServerStartLeg;

    std::optional<std::string> Missing() const override {
        const auto& table = ConfigManager::instance().ChallengeMissionCfgList();
        if (auto why = MissingRow(table, row_.mission, "challenge", row_)) return why;
        if ((*table)[static_cast<std::size_t>(row_.mission)].Chapter == row_.chapter) return std::nullopt;
        return fmt::format("the challenge table has no mission {} (its chapter is {})", RowName(row_),
                           (*table)[static_cast<std::size_t>(row_.mission)].Chapter);
    }
};

}  // namespace

TAVIK_MENU_LEG(MISSION_TYPE::CHALLENGE, ChallengeLeg);

}  // namespace tavik
