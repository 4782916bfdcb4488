/*
 * Decides whether a recorded run or a base map stays within the game's limits and, if not, gives
 * the first reason found. For a run, ReadCheckedRun is the full path: CheckRunText judges the raw
 * texts by size, the texts are converted, and CheckRun goes through the lists entry by entry.
 * Several limits are computed from the run's EndTime, so CheckEndTime must pass before they are
 * used. A check that returns no value has accepted the record.
 */
#include "foundation/RecordChecks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/GameEnums.h"

namespace game {

namespace {

using Why = std::optional<std::string>;

// A missing table and a MaxWave of zero or less both fall back to ten waves, so the result is at
// least 1. BattleWaves needs that for its clamp.
int MaxWaves(const BattleSimulationConfig* bsn) {
    return bsn && bsn->MaxWave > 0 ? bsn->MaxWave : RunLimits::kSlotsPerWave;
}

// Unit records a run of that kind can hold.
std::size_t MaxUnits(RunKind kind, const BattleSimulationConfig* bsn) {
    // A match run has no units, so a single unit record is enough to refuse it.
    if (kind == RunKind::Match) return 0;
    // With a MaxWave of 5 this gives 5 * 10 = 50 records. The cast comes first so that the product
    // is computed as size_t.
    return static_cast<std::size_t>(MaxWaves(bsn)) * RunLimits::kSlotsPerWave;
}

Why CheckEndTime(float end) {
    // The finite test is needed because NaN compares false with both bounds and would pass. The
    // bounds themselves, 1 and 1800 s, are accepted. Later conversions of the time to size_t
    // depend on this range.
    if (!std::isfinite(end) || end < RunLimits::kMinSeconds || end > RunLimits::kMaxSeconds)
        return fmt::format("its EndTime {} is not within {} to {} s", end, RunLimits::kMinSeconds,
                           RunLimits::kMaxSeconds);
    return std::nullopt;
}

// Entries a list of a run that long can hold.
std::size_t MaxEntries(float end) {
    // A run of 60 s gives (60 + 1) * 60 + 1 = 3661 entries. The end must have passed CheckEndTime,
    // since converting a negative, huge or NaN float to size_t is undefined.
    return static_cast<std::size_t>((end + RunLimits::kTimeSlack) * RunLimits::kMaxEntriesPerSecond) + 1;
}

// Samples one unit, and all units together, can have in a run that long.
std::size_t MaxUnitSamples(float end) {
    // A run of 60 s gives 61 / 0.5 + 2 = 124 samples for one unit. CheckRun multiplies this by the
    // slots of a wave to get the limit for all units together.
    return static_cast<std::size_t>((end + RunLimits::kTimeSlack) / RunLimits::kEnemySampleInterval) + 2;
}

// The bound itself is accepted on both sides, while NaN and the infinities are refused.
bool Within(float v, float bound) {
    return std::isfinite(v) && std::fabs(v) <= bound;
}

// Times of one list: finite, within the run, never going back.
class Clock {
public:
    // The list name is kept as a pointer and used in the messages, so it must outlive the clock;
    // the callers pass string literals. Each list needs a clock of its own, because the last time
    // is remembered between calls.
    Clock(const char* list, float end) : list_(list), end_(end) {}
    Why Next(float t, std::size_t i) {
        // For a run of 60 s, times from -1 to 61 are accepted.
        if (!std::isfinite(t) || t < -RunLimits::kTimeSlack || t > end_ + RunLimits::kTimeSlack)
            return fmt::format("{}[{}] has the time {}, outside the run (0 to {} s)", list_, i, t, end_);
        // Equal times are allowed, so several entries may share one moment.
        if (t < last_) return fmt::format("{}[{}] goes back in time ({} after {})", list_, i, t, last_);
        last_ = t;
        return std::nullopt;
    }

private:
    const char* list_;
    float end_;
    // Starts at the lowest time the range test lets through, so the first entry cannot count as
    // going back.
    float last_ = -RunLimits::kTimeSlack;
};

Why CheckCount(const char* list, std::size_t count, std::size_t max) {
    if (count > max) return fmt::format("{} holds {} entries, more than the run can record ({})", list, count, max);
    return std::nullopt;
}

// Records a Base64 text of `words` words a record holds at most.
std::size_t RecordsOfText(const std::string& text, std::size_t words) {
    // Four Base64 characters carry three bytes and a word has four bytes. A text of 160 characters
    // with 4 words a record gives 160 / 4 * 3 = 120 bytes, and 120 / 16 = 7 records; the
    // incomplete rest is dropped. Padding can only make the true number smaller.
    return text.size() / 4 * 3 / (4 * words);
}

Why CheckUnit(const BsnEnemyData& u, std::size_t i, float end, const BattleSimulationConfig* bsn) {
    // Gates are numbered from 1, so 1 to 10 are accepted.
    if (u.spawnGate < 1 || u.spawnGate > RunLimits::kSlotsPerWave)
        return fmt::format("unit {} came from the gate {}, which no base has", i, u.spawnGate);
    if (bsn) {
        const auto& types = bsn->EnemyCfgList;
        const auto type = std::find_if(types.begin(), types.end(),
                                       [&](const BattleSimulationEnemyConfig& c) { return c.Type == u.type; });
        // Levels count from 1 up to the number of level entries: with three entries, levels 1 to 3
        // exist. The test against end() must stay first, because the last condition dereferences
        // the iterator.
        if (type == types.end() || u.level < 1 || u.level > static_cast<int>(type->LevelBasedCfgList.size()))
            return fmt::format("unit {} is of type {} at level {}, which the table does not have", i, u.type,
                               u.level);
    } else if (u.type < 1 || u.level < 1) {
        // Without a table only the lower bounds of type and level can be checked.
        return fmt::format("unit {} is of type {} at level {}", i, u.type, u.level);
    }
    const float latest = end + RunLimits::kTimeSlack;
    if (!std::isfinite(u.spawnTime) || u.spawnTime < -RunLimits::kTimeSlack || u.spawnTime > latest)
        return fmt::format("unit {} spawned at {}, outside the run", i, u.spawnTime);
    // A deadTime of exactly 0 is accepted whatever the spawn time is. Another value must lie
    // between the spawn and the end of the run plus the slack, so a unit spawned at 12 cannot have
    // died at 11.
    if (!std::isfinite(u.deadTime) || (u.deadTime != 0 && (u.deadTime < u.spawnTime || u.deadTime > latest)))
        return fmt::format("unit {} died at {}, outside its life in the run", i, u.deadTime);
    const std::pair<const std::vector<float>*, float> lists[] = {{&u.positionsX, RunLimits::kMaxCoordinate},
                                                                 {&u.positionsY, RunLimits::kMaxCoordinate},
                                                                 {&u.positionsZ, RunLimits::kMaxCoordinate},
                                                                 {&u.rotationsY, RunLimits::kMaxAngle}};
    // The four lists are judged separately and need not have the same length.
    for (const auto& [list, bound] : lists) {
        if (list->size() > MaxUnitSamples(end))
            return fmt::format("unit {} has {} samples, more than a unit can have in the run ({})", i, list->size(),
                               MaxUnitSamples(end));
        for (std::size_t k = 0; k < list->size(); ++k)
            if (!Within((*list)[k], bound)) return fmt::format("unit {} has a sample {} out of bounds", i, k);
    }
    return std::nullopt;
}

}  // namespace

Why CheckRunText(const MissionReplayBinaryString& text, RunKind kind, const BattleSimulationConfig* bsn) {
    const std::size_t bytes = text.ListPosString.size() + text.ListRotString.size() +
                              text.ListOtherString.size() + text.ListTimeScaleString.size() +
                              text.ListFireString.size() + text.ListEnemiesString.size() +
                              text.PlayerName.size() + text.AvatarUrl.size();
    // The limit is 4 * 1024 * 1024 = 4194304 bytes over all eight texts, so one long text can use
    // up the room of the others.
    if (bytes > RunLimits::kMaxTextBytes)
        return fmt::format("it holds {} bytes, more than a run can ({})", bytes, RunLimits::kMaxTextBytes);
    // Has to come before MaxEntries, which converts this time to an integer.
    if (auto why = CheckEndTime(text.EndTime)) return why;
    const std::size_t max = MaxEntries(text.EndTime);
    // Each text is paired with the number of 4-byte words in one of its records. With an EndTime
    // of 10 the limit is 11 * 60 + 1 = 661 entries: a ListPos text of 14104 characters gives 10578
    // / 16 = 661 records and passes, while 14124 characters give 662 and are refused.
    const std::pair<const std::string*, std::size_t> lists[] = {
        {&text.ListPosString, 4}, {&text.ListRotString, 2}, {&text.ListOtherString, 2},
        {&text.ListTimeScaleString, 3}, {&text.ListFireString, 10}};
    // Must keep the order of the lists above, since both arrays are read with the same index.
    const char* names[] = {"ListPos", "ListRot", "ListOther", "ListTimeScale", "ListFire"};
    for (std::size_t i = 0; i < std::size(lists); ++i)
        if (auto why = CheckCount(names[i], RecordsOfText(*lists[i].first, lists[i].second), max)) return why;
    // Every unit record is one JSON object; braces elsewhere only make the count larger.
    const auto objects =
        static_cast<std::size_t>(std::count(text.ListEnemiesString.begin(), text.ListEnemiesString.end(), '{'));
    // For a match the limit is 0, so one opening brace refuses the text.
    if (objects > MaxUnits(kind, bsn))
        return fmt::format("its unit list holds up to {} records, more than a base has units ({})", objects,
                           MaxUnits(kind, bsn));
    return std::nullopt;
}

Why CheckRun(const MissionReplayData& run, RunKind kind, const BattleSimulationConfig* bsn) {
    // Checked here as well, because CheckRun can be called on a run that did not go through
    // CheckRunText.
    if (auto why = CheckEndTime(run.EndTime)) return why;
    const float end = run.EndTime;
    const std::size_t max = MaxEntries(end);

    if (auto why = CheckCount("ListPos", run.ListPos.size(), max)) return why;
    Clock pos("ListPos", end);
    for (std::size_t i = 0; i < run.ListPos.size(); ++i) {
        const PositionData& p = run.ListPos[i];
        if (auto why = pos.Next(p.time, i)) return why;
        if (!Within(p.x, RunLimits::kMaxCoordinate) || !Within(p.y, RunLimits::kMaxCoordinate) ||
            !Within(p.z, RunLimits::kMaxCoordinate))
            return fmt::format("ListPos[{}] lies out of bounds ({}, {}, {})", i, p.x, p.y, p.z);
    }

    if (auto why = CheckCount("ListRot", run.ListRot.size(), max)) return why;
    Clock rot("ListRot", end);
    for (std::size_t i = 0; i < run.ListRot.size(); ++i) {
        if (auto why = rot.Next(run.ListRot[i].time, i)) return why;
        if (!Within(run.ListRot[i].y, RunLimits::kMaxAngle))
            return fmt::format("ListRot[{}] has the heading {}", i, run.ListRot[i].y);
    }

    if (auto why = CheckCount("ListOther", run.ListOther.size(), max)) return why;
    Clock events("ListOther", end);
    for (std::size_t i = 0; i < run.ListOther.size(); ++i) {
        const OtherData& e = run.ListOther[i];
        if (auto why = events.Next(e.time, i)) return why;
        const int type = static_cast<int>(e.GetType());
        // CHANGE_WEAPON serves as the highest known kind. A kind added after it is refused until
        // this bound is moved.
        if (type < 0 || type > static_cast<int>(OtherDataType::CHANGE_WEAPON))
            return fmt::format("ListOther[{}] is an event of the unknown kind {}", i, type);
        if (e.GetType() == OtherDataType::CHANGE_WEAPON) {
            int mode = 0, name = 0;
            e.GetChangeWeaponData(mode, name);
            // Mode and name are tested one by one; whether that weapon belongs to that mode is not
            // checked.
            if (!EnumDefined(static_cast<WeaponMode>(mode)) || !EnumDefined(static_cast<WeaponName>(name)))
                return fmt::format("ListOther[{}] changes to the unknown weapon {} of mode {}", i, name, mode);
        }
    }

    if (auto why = CheckCount("ListTimeScale", run.ListTimeScale.size(), max)) return why;
    Clock scales("ListTimeScale", end);
    for (std::size_t i = 0; i < run.ListTimeScale.size(); ++i) {
        const TimeScaleChangeData& t = run.ListTimeScale[i];
        if (auto why = scales.Next(t.realTimeWhenChangeHappened, i)) return why;
        // Written as a negated range so that NaN, for which each comparison is false, is refused
        // too. The physics step below uses the same form.
        if (!(t.timeScale >= 0 && t.timeScale <= RunLimits::kMaxTimeScale))
            return fmt::format("ListTimeScale[{}] sets the time scale {}", i, t.timeScale);
        if (!(t.fixedDeltaTime >= RunLimits::kMinFixedDeltaTime && t.fixedDeltaTime <= RunLimits::kMaxFixedDeltaTime))
            return fmt::format("ListTimeScale[{}] sets the physics step {} s", i, t.fixedDeltaTime);
    }

    if (auto why = CheckCount("ListFire", run.ListFire.size(), max)) return why;
    Clock shots("ListFire", end);
    for (std::size_t i = 0; i < run.ListFire.size(); ++i) {
        const FireData& f = run.ListFire[i];
        if (auto why = shots.Next(f.fireTime, i)) return why;
        // Damage and speed have no range of their own and need only be finite.
        if (!Within(f.posX, RunLimits::kMaxCoordinate) || !Within(f.posY, RunLimits::kMaxCoordinate) ||
            !Within(f.posZ, RunLimits::kMaxCoordinate) || !Within(f.rotX, RunLimits::kMaxAngle) ||
            !Within(f.rotY, RunLimits::kMaxAngle) || !Within(f.rotZ, RunLimits::kMaxAngle) ||
            !std::isfinite(f.damage) || !std::isfinite(f.speed))
            return fmt::format("ListFire[{}] is a shot out of bounds", i);
    }

    const std::size_t units = MaxUnits(kind, bsn);
    if (run.ListEnemies.size() > units)
        return fmt::format("it holds {} unit records, more than a base has units ({})", run.ListEnemies.size(),
                           units);
    std::size_t samples = 0;
    for (std::size_t i = 0; i < run.ListEnemies.size(); ++i) {
        if (auto why = CheckUnit(run.ListEnemies[i], i, end, bsn)) return why;
        const BsnEnemyData& u = run.ListEnemies[i];
        // One sample can add an entry to each of the four lists, so the longest list stands for
        // the unit's samples. Lists of 20, 20, 20 and 18 entries count as 20, not 78.
        samples += std::max({u.positionsX.size(), u.positionsY.size(), u.positionsZ.size(), u.rotationsY.size()});
    }
    // The units of one wave at most are sampled at once.
    const std::size_t allSamples = MaxUnitSamples(end) * RunLimits::kSlotsPerWave;
    // A run of 60 s allows 124 * 10 = 1240 samples. Ten units with 124 samples each just fit, and
    // one further sample from an eleventh unit is too many, although each unit passes its own
    // limit.
    if (samples > allSamples)
        return fmt::format("its units have {} samples together, more than the run can record ({})", samples,
                           allSamples);
    return std::nullopt;
}

std::optional<MissionReplayData> ReadCheckedRun(const MissionReplayBinaryString& text, RunKind kind,
                                                const BattleSimulationConfig* bsn, std::string* why) {
    // The caller may pass a null pointer when the reason is of no interest. An accepted run leaves
    // *why unchanged.
    auto refuse = [&](std::string reason) -> std::optional<MissionReplayData> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // Comes before the conversion so that an oversized record is refused without being decoded.
    if (auto bad = CheckRunText(text, kind, bsn)) return refuse(std::move(*bad));
    MissionReplayData run = text.ConvertToReplayData();
    const bool anyText = !text.ListPosString.empty() || !text.ListRotString.empty() ||
                         !text.ListOtherString.empty() || !text.ListTimeScaleString.empty() ||
                         !text.ListFireString.empty() ||
                         (!text.ListEnemiesString.empty() && text.ListEnemiesString != "[]");
    // A run that comes out empty although some text was given counts as unreadable. Without this
    // test the empty lists would pass the checks below. A unit text of "[]" is a valid empty list
    // and does not count as text.
    if (run.IsEmpty() && anyText) return refuse("its lists do not read");
    if (auto bad = CheckRun(run, kind, bsn)) return refuse(std::move(*bad));
    return run;
}

// Checks the layout first, then the wave counts, then each slot of each stored wave. WaveNuber and
// the number of wave records are each held to the limit but not compared with each other.
std::optional<std::string> CheckBaseMap(const BSNMapInfo& map, const BattleSimulationConfig& bsn) {
    const auto& layouts = bsn.LayoutCfgList;
    const auto layout = std::find_if(layouts.begin(), layouts.end(),
                                     [&](const BattleSimulationLayoutConfig& l) { return l.ID == map.Layout; });
    if (layout == layouts.end()) return fmt::format("its layout {} does not exist", map.Layout);
    const int waves = MaxWaves(&bsn);
    if (map.WaveNuber < 0 || map.WaveNuber > waves)
        return fmt::format("it has {} waves, not 0 to {}", map.WaveNuber, waves);
    if (map.listWaveInfo.size() > static_cast<std::size_t>(waves))
        return fmt::format("it holds {} wave records, more than {}", map.listWaveInfo.size(), waves);
    const int perWave = bsn.MaxEnemyPerWave > 0 ? bsn.MaxEnemyPerWave : RunLimits::kSlotsPerWave;
    // The layout may offer fewer slots than a wave has, and the smaller number counts. With a
    // MaxSpawnPoint of 6, a unit on slot 7 is refused, but a slot 7 without a unit is fine.
    const int slots = std::min(layout->MaxSpawnPoint, RunLimits::kSlotsPerWave);
    // A slot's text is a type and a level ("12_3"): two numbers and the "_".
    constexpr std::size_t kMaxSlotText = 24;
    for (std::size_t w = 0; w < map.listWaveInfo.size(); ++w) {
        const auto& wave = map.listWaveInfo[w];
        int units = 0;
        for (int s = 1; s <= RunLimits::kSlotsPerWave; ++s) {
            const std::string text = wave.GetSlot(s);
            // The length is tested before the text is parsed, and it also keeps the text quoted in
            // the unknown-unit message short.
            if (text.size() > kMaxSlotText) return fmt::format("wave {} slot {} holds a text of {} bytes", w + 1, s, text.size());
            const auto unit = BSNMapInfo::GetSlotData(text);
            // A slot that yields no unit is skipped and does not count towards the wave's units.
            if (!unit) continue;
            if (s > slots) return fmt::format("wave {} has a unit on slot {}, which its layout lacks", w + 1, s);
            const auto& types = bsn.EnemyCfgList;
            const auto type = std::find_if(types.begin(), types.end(), [&](const BattleSimulationEnemyConfig& c) {
                return c.Type == unit->SoldierType;
            });
            // For "12_3" the table must have type 12 with at least three level entries.
            if (type == types.end() || unit->SoldierLevel < 1 ||
                unit->SoldierLevel > static_cast<int>(type->LevelBasedCfgList.size()))
                return fmt::format("wave {} slot {} holds the unknown unit {}", w + 1, s, text);
            // Counts before comparing, so with a limit of 4 the fifth unit is refused. Waves are
            // numbered from 1 in the messages, hence w + 1.
            if (++units > perWave) return fmt::format("wave {} has more than {} units", w + 1, perWave);
        }
    }
    return std::nullopt;
}

int BattleWaves(const BSNMapInfo& map, const BattleSimulationConfig* bsn) {
    // With a MaxWave of 5, a WaveNuber of 7 gives 5 and one of -1 gives 0, so even a map that was
    // not checked yields a usable count.
    return std::clamp(map.WaveNuber, 0, MaxWaves(bsn));
}

}  // namespace game
