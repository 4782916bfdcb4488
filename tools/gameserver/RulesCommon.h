#pragma once
// What the rules of every operation group share: refusals, clamped arithmetic, server days, the
// tables' costs by mission type, and small lookups. Internal to the rules' sources.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Rules.h"
#include "foundation/CommonHelper.h"

namespace gameserver::detail {

using namespace game;
using platform::DateTime;
using platform::TimeSpan;

inline Status Refuse(HTTPResponseBase& rp, std::string why) {
    rp.ErrorMsg = std::move(why);
    return Status::E_UNKNOWN;
}

inline int Clamp(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
inline int Add(int a, std::int64_t b) {
    return Clamp(static_cast<std::int64_t>(a) + b);
}

inline std::int64_t DayOf(DateTime t) {
    return t.ticks / TimeSpan::kTicksPerDay;
}

template <class T>
const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}

inline std::string Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// Sign-in ids of the protocol (a device's UUID, game-service and social-login ids) are far
// shorter; a longer one is refused rather than stored and matched.
inline constexpr std::size_t kMaxIdLength = 64;

inline std::optional<std::string> OverlongId(const std::string& device, const std::string& google,
                                             const std::string& apple, const std::string& facebook) {
    for (const auto& [name, id] : {std::pair<const char*, const std::string*>{"DeviceID", &device},
                                   {"GoogleID", &google},
                                   {"AppleID", &apple},
                                   {"FacebookID", &facebook}})
        if (id->size() > kMaxIdLength)
            return std::string(name) + " is longer than " + std::to_string(kMaxIdLength) + " characters";
    return std::nullopt;
}

// Whether `have` + `add` stays within what a currency can hold.
inline bool Fits(int have, std::int64_t add) {
    return static_cast<std::int64_t>(have) + add <= std::numeric_limits<int>::max();
}

inline bool IsLowerHex32(std::string_view s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

inline bool MissionCleared(const ChapterInfo& c, int mission) {
    return CommonHelper::CheckFlag(c.MissionStatus, mission);
}

// The highest chapter position that is open or cleared; -1 when none.
inline int LatestChapter(const ServerProfile& p) {
    int best = -1;
    for (const auto& c : p.Chapters)
        if (c.Status != ChapterStatusEnum::LOCK) best = std::max(best, c.ChapterIdx);
    return best;
}

// The highest chapter position that is cleared; -1 when none. The farm cycle's rows and the
// challenge's draw are those of the chapters up to it (as the farm cycle popup's strip shows them).
inline int LatestClearedChapter(const ServerProfile& p) {
    int best = -1;
    for (const auto& c : p.Chapters)
        if (c.Status == ChapterStatusEnum::CLEAR) best = std::max(best, c.ChapterIdx);
    return best;
}

inline ChapterInfo* Chapter(ServerProfile& p, int idx) {
    for (auto& c : p.Chapters)
        if (c.ChapterIdx == idx) return &c;
    return nullptr;
}

inline int EnergyCost(const OtherConfig& o, MISSION_TYPE t) {
    switch (t) {
        case MISSION_TYPE::STORY:
            return o.StoryMissionTheLuc;
        case MISSION_TYPE::FARM:
            return o.FarmMissionTheLuc;
        case MISSION_TYPE::WEEKLY_EVENT:
            return o.WeeklyEventTheLuc;
        case MISSION_TYPE::PVP:
            return o.PVPTheLuc;
        case MISSION_TYPE::CHALLENGE:
            return o.ChallengeTheLuc;
        case MISSION_TYPE::ENDLESS:
            return o.EndlessTheLuc;
        case MISSION_TYPE::BSN:
            return o.BSNTheLuc;
        default:
            return 0;
    }
}

inline int RestartCost(const OtherConfig& o, MISSION_TYPE t) {
    switch (t) {
        case MISSION_TYPE::STORY:
            return o.RestartStoryMissionTheLuc;
        case MISSION_TYPE::FARM:
            return o.RestartFarmMissionTheLuc;
        case MISSION_TYPE::WEEKLY_EVENT:
            return o.RestartWeeklyEventTheLuc;
        default:
            return 0;
    }
}

inline int ReviveCost(const OtherConfig& o, MISSION_TYPE t) {
    switch (t) {
        case MISSION_TYPE::STORY:
            return o.StoryMissionHoiSinhGem;
        case MISSION_TYPE::FARM:
            return o.FarmMissionHoiSinhGem;
        case MISSION_TYPE::WEEKLY_EVENT:
            return o.WeeklyEventHoiSinhGem;
        case MISSION_TYPE::PVP:
            return o.PVPHoiSinhGem;
        case MISSION_TYPE::BSN:
            return o.BSNHoiSinhGem;
        default:
            return 0;
    }
}

// The gems of the reward multiplier; none for a mode without one.
inline std::optional<int> MultiplierCost(const OtherConfig& o, MISSION_TYPE t) {
    switch (t) {
        case MISSION_TYPE::STORY:
            return o.StoryMissionNhanKetQuaGem;
        case MISSION_TYPE::FARM:
            return o.FarmMissionNhanKetQuaGem;
        case MISSION_TYPE::PVP:
            return o.PVPNhanKetQuaGem;
        case MISSION_TYPE::BSN:
            return o.BSNNhanKetQuaGem;
        default:
            return std::nullopt;
    }
}

inline PVPRankEnum RankOf(const OtherConfig& o, int points) {
    int rank = 0;
    for (std::size_t i = 0; i < o.PvPRankUpPoint.size() && i <= static_cast<std::size_t>(PVPRankEnum::MASTER);
         ++i)
        if (points >= o.PvPRankUpPoint[i]) rank = static_cast<int>(i);
    return static_cast<PVPRankEnum>(rank);
}

inline int CeilDiv(std::int64_t amount, int rate) {
    if (amount <= 0 || rate <= 0) return 0;
    return Clamp((amount + rate - 1) / rate);
}

// Units of a map over its unlocked waves.
inline int CountUnits(const BSNMapInfo& map) {
    int n = 0;
    for (const auto& w : map.listWaveInfo)
        for (int slot = 1; slot <= 10; ++slot)
            if (BSNMapInfo::GetSlotData(w.GetSlot(slot))) ++n;
    return n;
}

// The weighted draw of the farm and challenge tables: index into `rows`, -1 when empty.
template <class Row, class Rng>
inline int WeightedPick(const std::vector<const Row*>& rows, Rng& rng) {
    if (rows.empty()) return -1;
    std::int64_t total = 0;
    for (const Row* r : rows) total += std::max(0, r->HeSoRandom);
    if (total <= 0) return 0;
    std::int64_t roll = std::uniform_int_distribution<std::int64_t>(0, total - 1)(rng);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        roll -= std::max(0, rows[i]->HeSoRandom);
        if (roll < 0) return static_cast<int>(i);
    }
    return static_cast<int>(rows.size()) - 1;
}

// The display tier of a node, else its depth in its tree; 0 when neither is known.
template <class E>
inline int NodeTier(const UnlockSystemConfig& cfg, const UnlockSystemTree<E>& tree,
                    const UnlockSystemTreeNode<E>& node) {
    const int display = cfg.GetTierByNodeName(node.Name);
    if (display > 0) return display;
    for (int depth = 1; depth <= 6; ++depth)
        for (const auto* n : tree.GetTier(depth))
            if (n == &node) return depth;
    return 0;
}

}  // namespace gameserver::detail
