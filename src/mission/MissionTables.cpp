/*
 * Looks up configuration rows by index or scene name and answers questions about the user's
 * campaign progress. The farm, weekly and chapter lookups share one bounds check, and the pointer
 * they return also owns the table behind it. The progress questions read the server client's user
 * info afresh at each call and answer null or false when there is none.
 */
#include "mission/MissionTables.h"

#include "foundation/ConfigManager.h"
#include "net/HTTP.h"

namespace game::tables {

namespace {
template <class T, class List>
RowOf<T> At(const std::shared_ptr<const List>& table, int i) {
    if (!table || i < 0 || static_cast<std::size_t>(i) >= table->size()) return nullptr;
    // Points at one row but shares ownership of the whole table, so the row stays valid while the
    // caller holds it, even if the configuration lets its table go.
    return RowOf<T>(table, &(*table)[static_cast<std::size_t>(i)]);
}
}  // namespace

RowOf<ChapterMissionConfig> StoryRow(int chapter, int mission) {
    const auto& chapters = ConfigManager::instance().ChapterCfgList();
    auto row = At<ChapterConfig>(chapters, chapter);
    // A chapter with 5 missions accepts 0 to 4; -1 and 5 give none.
    if (!row || mission < 0 || static_cast<std::size_t>(mission) >= row->ListMission.size()) return nullptr;
    return RowOf<ChapterMissionConfig>(row, &row->ListMission[static_cast<std::size_t>(mission)]);
}

RowOf<FarmMissionConfig> FarmRow(int row) {
    return At<FarmMissionConfig>(ConfigManager::instance().FarmMissionCfgList(), row);
}

RowOf<WeeklyEventConfig> WeeklyRow(int row) {
    return At<WeeklyEventConfig>(ConfigManager::instance().WeeklyEventCfgList(), row);
}

bool ReplyIndicesInTables(const HTTPStartMissionResponse& reply) {
    switch (reply.Type) {
        case MISSION_TYPE::STORY:
            return StoryRow(reply.ChapterIdx, reply.MissionIdx) != nullptr;
        case MISSION_TYPE::FARM:
            return FarmRow(reply.MissionIdx) != nullptr;
        case MISSION_TYPE::WEEKLY_EVENT:
            // The weekly row travels in ChapterIdx, while a farm row travels in MissionIdx.
            return WeeklyRow(reply.ChapterIdx) != nullptr;
        default:
            return true;
    }
}

// The result points into the client's own list, so it must not be kept across a change of that
// list.
const ChapterInfo* UserChapter(int chapterIdx) {
    HTTP* http = HTTP::Existing();
    if (!http || !http->UserInfo().ChapterInfoList) return nullptr;
    for (const ChapterInfo& c : *http->UserInfo().ChapterInfoList)
        if (c.ChapterIdx == chapterIdx) return &c;
    return nullptr;
}

bool UserMissionCleared(int chapterIdx, int missionIdx) {
    const ChapterInfo* chapter = UserChapter(chapterIdx);
    return chapter && chapter->IsMissionClear(missionIdx);
}

bool UserFirstChapterCleared() {
    HTTP* http = HTTP::Existing();
    if (!http || !http->UserInfo().ChapterInfoList || http->UserInfo().ChapterInfoList->empty()) return false;
    return http->UserInfo().ChapterInfoList->front().IsChapterClear();
}

MusicRow MusicOfScene(std::string_view sceneName) {
    MusicRow m;
    if (auto row = ConfigManager::instance().GetMissionConfigFromSceneName(sceneName)) {
        m = {row->MusicLow, row->MusicHigh, row->MusicVolume, true};
        return m;
    }
    if (const auto& farms = ConfigManager::instance().FarmMissionCfgList())
        for (const FarmMissionConfig& f : *farms)
            if (f.SceneName == sceneName) return {f.MusicLow, f.MusicHigh, f.MusicVolume, true};
    // No match leaves the defaults: empty names, volume 0.2 and found false.
    return m;
}

}  // namespace game::tables
