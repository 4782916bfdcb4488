/*
 * Shows the weekly event that matches the current week and starts its mission on request. SetInfo
 * turns the profile's week index into a table row with RowOfWeek and builds the text keys from
 * that row's event type; an empty table closes the popup during opening. OnGoClick compares the
 * player's energy with the same configured cost that the button shows.
 */
#include "modes/PopupWeeklyEventInfo.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "foundation/ConfigManager.h"
#include "modes/SideModeHelpers.h"
#include "modes/SideModeOperations.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;
using namespace sidemodes;

Ref<PopupWeeklyEventInfo>& PopupWeeklyEventInfo::instance() {
    return World::Current().Singleton<PopupWeeklyEventInfo>();
}

PopupWeeklyEventInfo* PopupWeeklyEventInfo::Create() {
    if (instance()) DestroyPopup();
    Track("WeeklyEventOpen");
    PopupWeeklyEventInfo* p = OpenInstance<PopupWeeklyEventInfo>(
        instance(), "PopupWeeklyEventInfo", [](PopupWeeklyEventInfo& w) { w.SetInfo(); });
    // SetInfo closes the popup when there are no rows; the slot then no longer holds `p`, and the
    // caller gets null instead of a closed popup.
    return p && instance().get() == p ? p : nullptr;
}

void PopupWeeklyEventInfo::DestroyPopup() {
    CloseInstance(instance(), true);
}

int PopupWeeklyEventInfo::RowOfWeek(int weekIndex, int rowCount) {
    // With 4 rows, week -1 gives 0, 2 gives 2 and 9 gives 3. The inner max keeps the upper bound
    // from dropping below the lower one, which std::clamp does not allow. For 0 rows the result is
    // still 0, so callers must rule out an empty table first.
    return std::clamp(weekIndex, 0, std::max(0, rowCount - 1));
}

void PopupWeeklyEventInfo::SetInfo() {
    const auto& table = ConfigManager::instance().WeeklyEventCfgList();
    if (!table || table->empty()) {
        Log::Warn("PopupWeeklyEventInfo: no weekly event rows: the popup closes");
        DestroyPopup();
        return;
    }
    const GamerInfo* g = Profile();
    // Without a profile the index is -1, which RowOfWeek turns into the first row.
    const int week = g ? g->GetCurrentWeeklyEventIdx(ServerNow()) : -1;
    const int row = RowOfWeek(week, static_cast<int>(table->size()));
    // The enum's name ends both text keys, so renaming an event type or adding one needs matching
    // title and description texts.
    const std::string kind(EnumName((*table)[static_cast<std::size_t>(row)].EventType));
    sidemodes::SetText(lb_Title, Text("PopupWeeklyEventInfo_Title_" + kind));
    SetTypedText(lb_Description, Text("PopupWeeklyEventInfo_Description_" + kind));
    sidemodes::SetText(lb_btn_go, Text("PopupWeeklyEventInfo_BtnGo"));
    const OtherConfig* other = Other();
    sidemodes::SetText(lb_btn_staminaNeed, std::to_string(other ? other->WeeklyEventTheLuc : 0));
}

void PopupWeeklyEventInfo::OnGoClick() {
    const OtherConfig* other = Other();
    // The popup closes after either choice, whether the energy popup or the mission request came
    // first.
    if (EnergyShort(other ? other->WeeklyEventTheLuc : 0))
        OpenEnergyPopup();
    else
        StartMission(MISSION_TYPE::WEEKLY_EVENT);
    DestroyPopup();
}

}  // namespace game

using game::PopupBase;
using game::PopupWeeklyEventInfo;
TAVIK_REGISTER(PopupWeeklyEventInfo, PopupBase) {
    c.Field("lb_Title", &PopupWeeklyEventInfo::lb_Title);
    c.Field("lb_Description", &PopupWeeklyEventInfo::lb_Description);
    c.Field("lb_btn_go", &PopupWeeklyEventInfo::lb_btn_go);
    c.Field("lb_btn_staminaNeed", &PopupWeeklyEventInfo::lb_btn_staminaNeed);
    c.Method("OnGoClick", &PopupWeeklyEventInfo::OnGoClick);
    c.Method("OnCloseClick", &PopupWeeklyEventInfo::OnCloseClick);
    c.Method("OnBackBtnClick", &PopupWeeklyEventInfo::OnBackBtnClick);
}
