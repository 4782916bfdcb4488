/*
 * Merges the user data of a server reply into the held copy and answers lookups on it. UpdateInfo
 * replaces the parts the reply carries, comparing old with new first to report level, farm and
 * chapter progress. The lookups return pointers into the held lists, so a pointer must not be kept
 * across an UpdateInfo: ask again afterwards.
 */
#include "net/records/HTTPUserInfo.h"

#include <algorithm>
#include <cstddef>

#include "foundation/ConfigManager.h"

namespace game {

namespace {

// The first year a server clock can carry; earlier dates are unset ones.
constexpr int kFirstServerYear = 2016;

// The record with the highest ChapterIdx among those that pass `keep`; the later one on a tie.
template <class Keep>
const ChapterInfo* LatestChapterWhere(const std::optional<std::vector<ChapterInfo>>& list, Keep keep) {
    if (!list) return nullptr;
    const ChapterInfo* best = nullptr;
    for (const ChapterInfo& c : *list)
        if (keep(c) && (!best || c.ChapterIdx >= best->ChapterIdx)) best = &c;
    return best;
}

// The last element with key(e) == value; null when none or no list.
template <class T, class Key>
const T* LastWhere(const std::optional<std::vector<T>>& list, int value, Key key) {
    if (!list) return nullptr;
    // Walks from the back, so among duplicates the later element wins, as in LatestChapterWhere.
    for (auto it = list->rbegin(); it != list->rend(); ++it)
        if (key(*it) == value) return &*it;
    return nullptr;
}

}  // namespace

UserInfoUpdateResult HTTPUserInfo::UpdateInfo(const HTTPUserInfo* other) {
    return UpdateInfo(other, platform::DateTime::Now());
}

UserInfoUpdateResult HTTPUserInfo::UpdateInfo(const HTTPUserInfo* other, platform::DateTime deviceNow) {
    UserInfoUpdateResult result;
    if (!other) return result;
    result.applied = true;

    // Server minus device: a reply stamped 12:05 on a device showing 12:00 gives plus five
    // minutes. A reply with an unset date keeps the earlier difference.
    if (other->ResponseServerTime.Year() >= kFirstServerYear)
        m_ClientServerDeltaTime = other->ResponseServerTime - deviceNow;

    if (other->Gamer) {
        if (Gamer) {
            // Held level 4 and incoming 6 give levelUp 2. This must run before Gamer is
            // overwritten below, and the first data received reports no rise.
            if (Gamer->Level < other->Gamer->Level) result.levelUp = other->Gamer->Level - Gamer->Level;
            if (Gamer->FarmIndex < other->Gamer->FarmIndex)
                result.farmCycleUp = other->Gamer->FarmIndex - Gamer->FarmIndex;
        }
        Gamer = other->Gamer;
    }

    if (other->ChapterInfoList) {
        if (ChapterInfoList) {
            // Chapters are paired by position, not by ChapterIdx, and those past the shorter list
            // are not compared. A chapter going from LOCK straight to CLEAR does not set the flag.
            const std::size_t n = std::min(ChapterInfoList->size(), other->ChapterInfoList->size());
            for (std::size_t i = 0; i < n; ++i) {
                if ((*ChapterInfoList)[i].Status == ChapterStatusEnum::LOCK &&
                    (*other->ChapterInfoList)[i].Status == ChapterStatusEnum::OPEN)
                    result.chapterUnlocked = true;
            }
        }
        ChapterInfoList = other->ChapterInfoList;
    }

    // An absent list keeps the held one, while a present but empty list replaces it.
    if (other->BSNMapInfoList) BSNMapInfoList = other->BSNMapInfoList;
    if (other->BSNSoldierInfoList) BSNSoldierInfoList = other->BSNSoldierInfoList;
    if (other->BSNGunInfoList) BSNGunInfoList = other->BSNGunInfoList;
    return result;
}

const ChapterInfo* HTTPUserInfo::GetLastestClearedChapter() const {
    return LatestChapterWhere(ChapterInfoList,
                              [](const ChapterInfo& c) { return c.Status == ChapterStatusEnum::CLEAR; });
}

const ChapterInfo* HTTPUserInfo::GetLatestChapter() const {
    return LatestChapterWhere(ChapterInfoList, [](const ChapterInfo& c) {
        return c.Status == ChapterStatusEnum::OPEN || c.Status == ChapterStatusEnum::CLEAR;
    });
}

int HTTPUserInfo::GetLatestMissionIndex() const {
    const ChapterInfo* chapter = GetLatestChapter();
    return chapter ? chapter->GetLatestMission() : 0;
}

int HTTPUserInfo::GetTheLucNeedToMax() const {
    const auto& other = ConfigManager::instance().OtherCfg();
    // Without the config the maximum counts as 0.
    return GetTheLucNeedToMax(other ? other->MaxTheLuc : 0);
}

int HTTPUserInfo::GetTheLucNeedToMax(int maxTheLuc) const {
    // Widened so that the subtraction cannot overflow an int. The result is at least 1: maximum 30
    // with 12 held gives 18, with 30 or 35 held gives 1.
    const long long need = static_cast<long long>(maxTheLuc) - (Gamer ? Gamer->TheLuc : 0);
    return need > 0 ? static_cast<int>(need) : 1;
}

const BSNMapInfo* HTTPUserInfo::GetUserMapInfoByLayout(int LayoutIdx) const {
    return LastWhere(BSNMapInfoList, LayoutIdx, [](const BSNMapInfo& m) { return m.Layout; });
}

const BSNMapInfo* HTTPUserInfo::GetUserMapInfoByMID(int MID) const {
    return LastWhere(BSNMapInfoList, MID, [](const BSNMapInfo& m) { return m.ID; });
}

const BSNSoldierInfo* HTTPUserInfo::GetUserSoldierByType(int type) const {
    return LastWhere(BSNSoldierInfoList, type, [](const BSNSoldierInfo& s) { return s.Type; });
}

}  // namespace game
