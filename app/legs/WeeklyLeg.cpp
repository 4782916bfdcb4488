// The weekly event's menu leg. Its menu is not built: the start request goes through the server
// client as that menu would send it (the week's row and its mission). Back in the menu, the week's
// mission shows cleared.
#include "SideModeRows.h"
#include "foundation/CommonHelper.h"
#include "foundation/ConfigManager.h"
#include "net/HTTP.h"

namespace tavik {

using namespace game;

namespace {

class WeeklyLeg : public ServerStartLeg {
public:
    using ServerStartLeg::ServerStartLeg;

    std::optional<std::string> Missing() const override {
        const auto& weeks = ConfigManager::instance().WeeklyEventCfgList();
        if (auto why = MissingRow(weeks, row_.chapter, "weekly-event", row_)) return why;
        const auto& scenes = (*weeks)[static_cast<std::size_t>(row_.chapter)].ListSceneName;
        if (row_.mission >= 0 && row_.mission < static_cast<int>(scenes.size())) return std::nullopt;
        return fmt::format("the weekly-event table has no mission {}", RowName(row_));
    }

    bool Applied(const MissionEnd& end, std::string& applied) const override {
        const GamerInfo* gamer = HTTP::CurrentProfile();
        const bool cleared = gamer && gamer->WeeklyEventIdx == end.start->ChapterIdx &&
                             CommonHelper::CheckFlag(gamer->WeeklyEventStatus, end.start->MissionIdx);
        applied += cleared ? ", the week's mission cleared" : ", the week's mission NOT cleared";
        return cleared && end.sentBattlePoints > 0;
    }
};

}  // namespace

TAVIK_MENU_LEG(MISSION_TYPE::WEEKLY_EVENT, WeeklyLeg);

}  // namespace tavik
