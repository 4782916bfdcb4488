#pragma once
// The rows of the configuration tables that the mission manager reads by the start reply's
// indices, bounds-checked: a row outside its table is none, never a read out of range. And the
// user's campaign progress as the mission reads it.
#include <memory>
#include <string>
#include <string_view>

#include "foundation/CampaignConfig.h"
#include "foundation/GamerInfo.h"

namespace game {

struct HTTPStartMissionResponse;

namespace tables {

template <class T>
using RowOf = std::shared_ptr<const T>;

// The campaign mission at (chapter, mission); none outside the "Chapter" table.
RowOf<ChapterMissionConfig> StoryRow(int chapter, int mission);
// The farm mission at that row; none outside the "FarmMission" table.
RowOf<FarmMissionConfig> FarmRow(int row);
// The weekly event at that row; none outside the "WeeklyEvent" table.
RowOf<WeeklyEventConfig> WeeklyRow(int row);
// The reply's indices name rows of the tables its mode reads (story: chapter and mission; farm:
// the farm row; weekly event: the weekly row); other modes read none and always pass.
bool ReplyIndicesInTables(const HTTPStartMissionResponse& reply);

// The user's progress record of the chapter with that index; none without one (or without a
// server client or a chapter list).
const ChapterInfo* UserChapter(int chapterIdx);
// The mission is cleared in the user's record of its chapter; a chapter without a record is not.
bool UserMissionCleared(int chapterIdx, int missionIdx);
// The first chapter of the user's list is cleared; a missing or empty list is not.
bool UserFirstChapterCleared();

// The music of a scene: the campaign mission of that scene, else the first farm mission of it.
struct MusicRow {
    std::string low, high;
    float volume = 0.2f;
    bool found = false;
};
MusicRow MusicOfScene(std::string_view sceneName);

}  // namespace tables
}  // namespace game
