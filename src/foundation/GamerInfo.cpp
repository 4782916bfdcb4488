/*
 * Works on the profile's public fields directly, with config tables read afresh on each call, so a
 * result follows whatever the server last sent. Unlocks, farm rows, weekly missions and chapter
 * missions are bit masks tested and set through CommonHelper. A reward goes through NhanThuong to
 * GetGem and GetBattlePoint, where sums stop at the int limits. The weekly methods build on
 * GetCurrentWeeklyEventIdx, which turns a server time into a week number that is then compared
 * with the stored week.
 */
#include "foundation/GamerInfo.h"

#include <cmath>
#include <limits>

#include "foundation/CommonHelper.h"
#include "foundation/ConfigManager.h"
#include "foundation/UlqDebug.h"

namespace game {

using platform::DateTime;
using platform::TimeSpan;

namespace {

// Adds in 64 bits because int overflow is undefined: 2147483647 + 1 gives 2147483647.
int SaturatingAdd(int a, int b) {
    const std::int64_t s = static_cast<std::int64_t>(a) + b;
    if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(s);
}

template <class E>
bool AllOf(std::int64_t mask) {
    // Tests bits 0 to EnumCount<E>() - 1, so higher bits in the mask make no difference.
    for (int e = 0; e < EnumCount<E>(); ++e)
        if (!CommonHelper::CheckFlagLong(mask, e)) return false;
    return true;
}

// Bits 0 to n - 1 of a 32-bit mask all set.
bool FirstBitsSet(int mask, std::size_t n) {
    // With n = 3, mask 7 passes and mask 5 fails at bit 1. An n of 0 passes, so an event or
    // chapter with no missions counts as cleared.
    for (std::size_t i = 0; i < n; ++i)
        if (!CommonHelper::CheckFlag(mask, static_cast<int>(i))) return false;
    return true;
}

// The chapter's row of the "Chapter" table, or null.
const ChapterConfig* ChapterRow(int chapterIdx) {
    const auto& chapters = ConfigManager::instance().ChapterCfgList();
    if (!chapters || chapterIdx < 0 || static_cast<std::size_t>(chapterIdx) >= chapters->size()) return nullptr;
    // Points into the table itself, so callers use the row at once and don't store it.
    return &(*chapters)[static_cast<std::size_t>(chapterIdx)];
}

}  // namespace

// ---- unlock masks

bool GamerInfo::CheckGunBasicUnlock(GunBasicUnlockEnum e) const {
    return CommonHelper::CheckFlagLong(GunBasicUnlock, static_cast<int>(e));
}
bool GamerInfo::CheckGunAdvanceUnlock(GunAdvanceUnlockEnum e) const {
    return CommonHelper::CheckFlagLong(GunAdvanceUnlock, static_cast<int>(e));
}
bool GamerInfo::CheckCharacterUnlock(CharacterUnlockEnum e) const {
    return CommonHelper::CheckFlagLong(CharacterUnlock, static_cast<int>(e));
}
// The Raise methods only set the bit: BattlePoint is neither checked nor charged here.
void GamerInfo::RaiseGunBasicUnlock(GunBasicUnlockEnum e) {
    GunBasicUnlock = CommonHelper::RaiseFlagLong(GunBasicUnlock, static_cast<int>(e));
}
void GamerInfo::RaiseGunAdvanceUnlock(GunAdvanceUnlockEnum e) {
    GunAdvanceUnlock = CommonHelper::RaiseFlagLong(GunAdvanceUnlock, static_cast<int>(e));
}
void GamerInfo::RaiseCharacterUnlock(CharacterUnlockEnum e) {
    CharacterUnlock = CommonHelper::RaiseFlagLong(CharacterUnlock, static_cast<int>(e));
}
bool GamerInfo::CheckUnlockAllGunBasic() const { return AllOf<GunBasicUnlockEnum>(GunBasicUnlock); }
bool GamerInfo::CheckUnlockAllGunAdvance() const { return AllOf<GunAdvanceUnlockEnum>(GunAdvanceUnlock); }
bool GamerInfo::CheckUnlockAllCharacter() const { return AllOf<CharacterUnlockEnum>(CharacterUnlock); }

bool GamerInfo::DoesntUnlockAnySkill() const {
    return GunBasicUnlock == 0 && GunAdvanceUnlock == 1 && CharacterUnlock == 0;
}

// ---- farm cycle

bool GamerInfo::CheckFarmStatus(int farm_mission_index) const {
    return CommonHelper::CheckFlagLong(FarmStatus, farm_mission_index);
}

bool GamerInfo::CheckClearAllFarmMission(int level) const {
    const auto& rows = ConfigManager::instance().FarmMissionCfgList();
    if (!rows) return false;
    // Stays false when no row is in play, so an empty selection can't start a new farm cycle in
    // RaiseFarmStatus.
    bool any = false;
    for (const auto& row : *rows) {
        if (row.Chapter > level) continue;
        any = true;
        if (!CommonHelper::CheckFlagLong(FarmStatus, row.GetIdx())) return false;
    }
    return any;
}

// The bit must be set before the check, which reads FarmStatus. With rows 0 and 1 in play and
// FarmStatus 1, raising row 1 gives 3; the cycle is complete, so FarmIndex goes up by one and
// FarmStatus returns to 0.
void GamerInfo::RaiseFarmStatus(int index, int chapterIdx) {
    FarmStatus = CommonHelper::RaiseFlagLong(FarmStatus, index);
    if (CheckClearAllFarmMission(chapterIdx)) RaiseFarmLevel();
}

void GamerInfo::RaiseFarmLevel() {
    FarmIndex = SaturatingAdd(FarmIndex, 1);
    FarmStatus = 0;
}

// ---- currencies and level

void GamerInfo::GetGem(int addGem) { Gem = SaturatingAdd(Gem, addGem); }

// Amounts of 0 or less are skipped. Without battle points the level can't change, so the current
// Level is also the level from before the call.
int GamerInfo::NhanThuong(const HTTPPhanThuong& pt) {
    if (pt.Gem > 0) GetGem(pt.Gem);
    if (pt.BP > 0) return GetBattlePoint(pt.BP);
    return Level;
}

int GamerInfo::GetBattlePoint(int addBP) {
    const int before = Level;
    BattlePoint = SaturatingAdd(BattlePoint, addBP);
    const auto& other = ConfigManager::instance().OtherCfg();
    // MaxExp[i] is the price of leaving level i, and the last index is the top level. Without a
    // table top is -1, so a level of 0 or more returns below with BattlePoint credited but Exp
    // untouched.
    const int top = other ? static_cast<int>(other->MaxExp.size()) - 1 : -1;
    if (Level >= top) return before;
    Exp = SaturatingAdd(Exp, addBP);
    // Level is below top here, so MaxExp[Level] exists (a negative level is read as level 0's row).
    while (Level < top) {
        // With MaxExp {100, 200, 300}, level 0, Exp 50 and 300 added, Exp goes 350, 250, 50 while
        // the level reaches 2, the top. The remainder stays in Exp and 0 is returned.
        const int need = other->MaxExp[static_cast<std::size_t>(Level < 0 ? 0 : Level)];
        if (Exp < need) break;
        Exp -= need;
        ++Level;
    }
    return before;
}

HTTPPhanThuong GamerInfo::GetLevelUpTo(int nextLevel) const {
    HTTPPhanThuong pt;
    pt.BP = ConfigManager::GetExpNeedToLevelUp(Level, Exp, nextLevel);
    const auto& other = ConfigManager::instance().OtherCfg();
    // Widened before subtracting, so neither the difference nor the product overflows int. From
    // level 3 to 5 at 10 gems a level gives 20; a target at or below the current level gives 0.
    const std::int64_t levels = nextLevel > Level ? static_cast<std::int64_t>(nextLevel) - Level : 0;
    const std::int64_t gems = levels * (other ? other->GemThuongLenLevel : 0);
    pt.Gem = gems > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
             : gems < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                       : static_cast<int>(gems);
    return pt;
}

// ---- weekly events

int GamerInfo::GetCurrentWeeklyEventIdx(DateTime CurrentServerTime) const {
    const DateTime start = FirstWeeklyEventStart();
    // This test must come before the cast, which cuts toward zero: half a week early would be -0.5
    // and so pass for week 0. After the start, 13 days give week 1 and exactly 14 days give week
    // 2.
    if (CurrentServerTime < start) return -1;
    const double weeks = (CurrentServerTime - start).TotalDays() / 7.0;
    return weeks >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                          : static_cast<int>(weeks);
}

std::shared_ptr<const WeeklyEventConfig> GamerInfo::GetCurrentWeeklyEventCfg(DateTime CurrentServerTime) const {
    const int idx = GetCurrentWeeklyEventIdx(CurrentServerTime);
    const auto& table = ConfigManager::instance().WeeklyEventCfgList();
    if (!table || idx < 0 || static_cast<std::size_t>(idx) >= table->size()) return nullptr;
    // The returned pointer shares ownership of the whole table, so the row stays valid even if
    // ConfigManager later holds another table.
    return std::shared_ptr<const WeeklyEventConfig>(table, &(*table)[static_cast<std::size_t>(idx)]);
}

TimeSpan GamerInfo::GetTimeToNextWeeklyEvent(DateTime CurrentServerTime) const {
    const int idx = GetCurrentWeeklyEventIdx(CurrentServerTime);
    // Before the first week idx is -1, which makes next the start itself; in week 0 it is the
    // start plus 7 days. Adding 1 as a double avoids overflow at the largest index.
    const DateTime next = FirstWeeklyEventStart().AddDays(7.0 * (static_cast<double>(idx) + 1.0));
    return next - CurrentServerTime;
}

bool GamerInfo::IsCurrentWeeklyEventClear() const {
    const auto& table = ConfigManager::instance().WeeklyEventCfgList();
    // A stored week without a row has no missions left to clear, so it counts as cleared.
    if (!table || WeeklyEventIdx < 0 || static_cast<std::size_t>(WeeklyEventIdx) >= table->size()) return true;
    return FirstBitsSet(WeeklyEventStatus, (*table)[static_cast<std::size_t>(WeeklyEventIdx)].ListSceneName.size());
}

bool GamerInfo::IsNeedWaitForNextWeeklyEvent(DateTime CurrentServerTime) const {
    const int idx = GetCurrentWeeklyEventIdx(CurrentServerTime);
    if (idx < 0) return true;
    // WeeklyEventStatus belongs to WeeklyEventIdx, so when that week is older than the current one
    // its bits say nothing about the new event, which is open to play.
    if (WeeklyEventIdx < idx) return false;
    return IsCurrentWeeklyEventClear();
}

// ---- ChapterInfo

bool ChapterInfo::IsMissionClear(int idx) const { return CommonHelper::CheckFlag(MissionStatus, idx); }

bool ChapterInfo::IsChapterClear() const {
    switch (Status) {
        case ChapterStatusEnum::CLEAR:
            return true;
        case ChapterStatusEnum::LOCK:
            return false;
        // OPEN, like a value outside the enum, is decided by the mission bits below.
        default:
            break;
    }
    const ChapterConfig* row = ChapterRow(ChapterIdx);
    if (!row) {
        UlqDebug::LogWarning("ChapterInfo.IsChapterClear: no chapter " + std::to_string(ChapterIdx) + " in the table");
        return false;
    }
    return FirstBitsSet(MissionStatus, row->ListMission.size());
}

int ChapterInfo::GetLatestMission() const {
    const ChapterConfig* row = ChapterRow(ChapterIdx);
    if (!row) return 0;
    // With 4 missions and MissionStatus 3, bit 2 is clear and bit 1 is set, so the answer is 2.
    // When all are cleared it is the last mission, 3.
    for (int m = static_cast<int>(row->ListMission.size()) - 1; m >= 1; --m)
        if (IsMissionClear(m - 1)) return m;
    return 0;
}

// ---- GameSessionData

bool GameSessionData::IsSame(const GameSessionData& other) const {
    return RandomToken == other.RandomToken && ChapterIdx == other.ChapterIdx && MissionIdx == other.MissionIdx &&
           Type == other.Type;
}

}  // namespace game
