// The test game server's rules, in one place. The client asks and shows; the server decides.
//
// Accounts and logins
// - A login finds the account by its social-login id when one is given, else by the id of its
//   login type (device, game service, other platform). A game-service id seen for the first time
//   joins the device's account when that account has none of that kind; otherwise a new account
//   is made: full energy, the start gems and gold, chapter 0 open, the first unit type at level 1,
//   the default attacker gun at level 1 (equipped) and a base map of the first layout.
// - Every login issues a new access token (the old one stops working); every other request must
//   carry the GID and the token of the last login (status 4 otherwise). Linking a game-service or
//   social id that another account holds reports the conflict; resolving it either moves this
//   device to that account (server's profile) or moves the id to this account (device's profile).
//   The conflict shows the other profile without its sign-in ids. A device, game-service or social
//   id longer than 64 characters is refused.
//
// Time
// - One server day is a calendar date of the server clock. On the first request of a new day the
//   daily note is cleared (the revenge notice stays), as are the day's chest and loss counters.
// - Energy grows by one every "SoPhutHoiTheLuc" minutes up to "MaxTheLuc" ("RemainTime1TheLuc"
//   tells the time to the next point); while "UnlimitedTheLucTime" lies ahead, missions cost none.
//
// Missions
// - A start costs the mode's energy ("Other" table) and hands out a fresh game key; an end is
//   accepted once per key (status 5 with the current user data on a repeat, and for a key that a
//   restart replaced). A restart costs the mode's restart energy and replaces the key; a revive
//   costs the mode's revive gems (a boss fight allows "SoLanHoiSinh" free revives).
// - Story: the chapter must be open and the mission's predecessor cleared. Farm: the asked row when
//   it is in play and not done this cycle, else a weighted draw among those rows; a cycle ends when
//   every row in play is done. Weekly event: the current week's first mission not yet cleared.
//   Player versus player: needs the mission of the table's gate cleared; the opponent is a recorded
//   run of another player (the player's own when nobody else has one). Challenge: the day's drawn
//   mission only. Endless: once per server day. Base attack: only the base found by the last search
//   ("GoldPerRematch" gold each, a base with units within "MaxRankPointGap" rank points when there
//   is one) or revenge request, for "GoldPerAttack" gold and the energy.
// - A win pays the claimed battle points capped at "MaxBattlePointReward" (the multiplier costs the
//   mode's gems and multiplies by "NhanKetQuaHeso"); "AddLoseBP" (capped the same way) is paid with
//   any end. Battle points are also experience: levels follow "MaxExp" and each level gained pays
//   "GemThuongLenLevel" gems. Player versus player pays "PVPWinBP" and moves the rank points by
//   "PvPWinPoint" / "PVPLosePoint"; a weekly event pays its row's "BPPerWin" and "GemPerWin"; an
//   endless run pays the gems of its kill band ("EndlessKillLevel", "EndlessRewardKC"), counted
//   from the kills. Clearing every mission of a chapter clears it; the next chapter opens once the
//   player's level reaches its "levelRequireUnlock".
// - A won base attack pays trunc(W × trunc(P/100 × D / M)) gold, where M is the weight of the
//   defender's map and D the defender's gold, both as the server stored them when the attack was
//   found, P is "MaxAchievedGoldPercentage" and W the claimed weight capped at M ×
//   "HeadshotGoldBonusRate"; never more than D × P/100 × that rate, and the defender always keeps
//   "DefenderMinimumGoldRemaining". The defender loses that gold, gets the attacker on the revenge
//   list for "DaysToRemoveRevenge" days (with the attack's replay) and the revenge notice, which
//   reading the list clears; rank points move by the table's attack and defence results. A revenge
//   base or replay is served only for a player on the requester's own list.
// - Boss fight: once per server day, once the gate mission is cleared; the reward is the best rank
//   the damage earns among the fights of the last "HourGetTop" hours.
//
// Economy
// - Energy costs "MotTheLucGem" gems a point, up to the cap; gold costs 1 gem per "GemToGold" or a
//   "BundleList" pack; battle points for a node cost 1 gem per "GemToExp" and the node is bought at
//   once. A node needs its parent, costs its price in battle points, and can be bought only by its
//   owner; a reset costs "ResetAllUnlockTreeGem" gems and gives back the nodes' battle points.
//   A purchase of gold or battle points that would pass what the currency holds is refused.
// - A watched video pays "WatchVideoGem" gems or "WatchVideoEnergy" energy, at most
//   "LuotGetGemFromAd" times a server day; each claim id is accepted once and its digest must match.
// - The daily reward (one a day) pays the rank tier's battle points, energy or gold. The challenge
//   reward for a streak n is floor(rate × base × n × (n + 3) / 2) battle points.
// - Base mode: unit types, their levels, spawn points, waves and layouts cost the gold the
//   "BattleSimulationNetwork" table gives; a saved map may only place owned units up to their levels
//   on unlocked spawn points, within the per-wave limits. A chest costs "BpCostPerChest" battle
//   points, "MaxChestsPerDay" a day, and pays a draw of the bonus-gold table.
//
// A refused request answers status 2 with the reason and changes nothing.
#include "Rules.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <utility>

#include "LogText.h"
#include "ProfileText.h"
#include "engine/Log.h"
#include "foundation/CommonHelper.h"
#include "platform/Digest.h"

namespace gameserver {

using namespace game;
using platform::DateTime;
using platform::TimeSpan;

namespace {

Status Refuse(HTTPResponseBase& rp, std::string why) {
    rp.ErrorMsg = std::move(why);
    return Status::E_UNKNOWN;
}

int Clamp(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
int Add(int a, std::int64_t b) {
    return Clamp(static_cast<std::int64_t>(a) + b);
}

std::int64_t DayOf(DateTime t) {
    return t.ticks / TimeSpan::kTicksPerDay;
}

template <class T>
const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}

std::string Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// Sign-in ids of the protocol (a device's UUID, game-service and social-login ids) are far
// shorter; a longer one is refused rather than stored and matched.
constexpr std::size_t kMaxIdLength = 64;

std::optional<std::string> OverlongId(const std::string& device, const std::string& google,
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
bool Fits(int have, std::int64_t add) {
    return static_cast<std::int64_t>(have) + add <= std::numeric_limits<int>::max();
}

bool IsLowerHex32(std::string_view s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool MissionCleared(const ChapterInfo& c, int mission) {
    return CommonHelper::CheckFlag(c.MissionStatus, mission);
}

// The highest chapter position that is open or cleared; -1 when none.
int LatestChapter(const ServerProfile& p) {
    int best = -1;
    for (const auto& c : p.Chapters)
        if (c.Status != ChapterStatusEnum::LOCK) best = std::max(best, c.ChapterIdx);
    return best;
}

ChapterInfo* Chapter(ServerProfile& p, int idx) {
    for (auto& c : p.Chapters)
        if (c.ChapterIdx == idx) return &c;
    return nullptr;
}

int EnergyCost(const OtherConfig& o, MISSION_TYPE t) {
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

int RestartCost(const OtherConfig& o, MISSION_TYPE t) {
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

int ReviveCost(const OtherConfig& o, MISSION_TYPE t) {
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
std::optional<int> MultiplierCost(const OtherConfig& o, MISSION_TYPE t) {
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

PVPRankEnum RankOf(const OtherConfig& o, int points) {
    int rank = 0;
    for (std::size_t i = 0; i < o.PvPRankUpPoint.size() && i <= static_cast<std::size_t>(PVPRankEnum::MASTER);
         ++i)
        if (points >= o.PvPRankUpPoint[i]) rank = static_cast<int>(i);
    return static_cast<PVPRankEnum>(rank);
}

int CeilDiv(std::int64_t amount, int rate) {
    if (amount <= 0 || rate <= 0) return 0;
    return Clamp((amount + rate - 1) / rate);
}

// Units of a map over its unlocked waves.
int CountUnits(const BSNMapInfo& map) {
    int n = 0;
    for (const auto& w : map.listWaveInfo)
        for (int slot = 1; slot <= 10; ++slot)
            if (BSNMapInfo::GetSlotData(w.GetSlot(slot))) ++n;
    return n;
}

// The weighted draw of the farm and challenge tables: index into `rows`, -1 when empty.
template <class Row, class Rng>
int WeightedPick(const std::vector<const Row*>& rows, Rng& rng) {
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
int NodeTier(const UnlockSystemConfig& cfg, const UnlockSystemTree<E>& tree,
             const UnlockSystemTreeNode<E>& node) {
    const int display = cfg.GetTierByNodeName(node.Name);
    if (display > 0) return display;
    for (int depth = 1; depth <= 6; ++depth)
        for (const auto* n : tree.GetTier(depth))
            if (n == &node) return depth;
    return 0;
}

}  // namespace

Rules::Rules(Store& store, std::shared_ptr<const ServerTables> tables, ServerOptions options)
    : store_(store), tables_(std::move(tables)), options_(std::move(options)) {
    rng_.seed(options_.seed ? options_.seed : std::random_device{}());
    loginConfig_ = other().LoginCfg;
}

DateTime Rules::Now() const {
    return options_.clock ? options_.clock() : DateTime::Now();
}

std::string Rules::RandomHex(std::size_t bytes) {
    // Tokens and keys come from the system's secure generator, drawn a few kilobytes at a time.
    platform::Bytes b;
    b.reserve(bytes);
    while (b.size() < bytes) {
        if (randomUsed_ == randomPool_.size()) {
            if (RAND_bytes(randomPool_.data(), static_cast<int>(randomPool_.size())) != 1)
                for (auto& x : randomPool_) x = static_cast<std::uint8_t>(rng_());
            randomUsed_ = 0;
        }
        b.push_back(randomPool_[randomUsed_]);
        randomPool_[randomUsed_++] = 0;  // each byte serves once
    }
    return platform::HexLower(b);
}

int Rules::RandomInt(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
}

// ---- sessions

std::optional<ServerProfile> Rules::ReadProfile(const StoredUser& user, std::string* error) {
    return profiles_.Read(user.gid, user.profile, error);
}

std::optional<BSNMapInfo> Rules::ReadMap(const StoredMap& map) {
    return maps_.Read(map.id, map.data);
}

bool Rules::LoadSession(int gid, Session& s, std::string& error) {
    auto user = store_.LoadUser(gid);
    if (!user) {
        error = "no such account";
        return false;
    }
    return LoadSession(std::move(*user), s, error);
}

bool Rules::LoadSession(StoredUser user, Session& s, std::string& error) {
    auto profile = ReadProfile(user, &error);
    if (!profile) {
        error = "the stored profile does not read: " + error;
        return false;
    }
    s.saved = user;
    s.user = std::move(user);
    s.profile = std::move(*profile);
    s.now = Now();
    Refresh(s);
    return true;
}

Status Rules::Authenticate(int gid, const std::string& token, Session& s, std::string& error) {
    auto user = store_.LoadUser(gid);
    if (!user || user->accessToken.empty() || token != user->accessToken) {
        error = "Invalid access token";
        return Status::E_INVALID_ACCESS_TOKEN;
    }
    if (!LoadSession(std::move(*user), s, error)) return Status::E_SERVER_EXCEPTION;
    return Status::OK;
}

bool Rules::Save(Session& s) {
    const auto& g = s.profile.Gamer;
    s.user.deviceId = g.DeviceID;
    s.user.googleId = g.GoogleID;
    s.user.appleId = g.AppleID;
    s.user.facebookId = g.FacebookID;
    s.user.rankPoints = g.BSNRankPoint;
    s.user.profile = ProfileText(s.profile);  // s.profile is now what the text reads back as
    if (!store_.SaveUser(s.user, s.saved)) return false;
    if (s.user.profile != s.saved.profile) written_.push_back({s.user.gid, s.user.profile, s.profile});
    s.saved = s.user;
    return true;
}

std::vector<Rules::WrittenProfile> Rules::TakeWrittenProfiles() {
    return std::exchange(written_, {});
}

void Rules::RememberProfiles(std::vector<WrittenProfile> written) {
    for (auto& w : written) profiles_.Remember(w.gid, std::move(w.text), std::move(w.profile));
}

void Rules::Refresh(Session& s) {
    auto& g = s.gamer();
    const std::int64_t today = DayOf(s.now);
    if (s.profile.NoteDay != today) {
        const bool revenge = g.IsHaveNotiRevenge();
        g.GhiChuTrongNgay.clear();
        if (revenge) g.UpdateGhiChuRevenge();
        g.DailyOpenedChest = 0;
        g.DailyLostCount = 0;
        s.profile.NoteDay = today;
    }
    RegenerateEnergy(s.profile, s.now);
}

HTTPUserInfo Rules::UserInfo(const Session& s) {
    HTTPUserInfo u;
    u.GID = s.user.gid;
    u.ResponseServerTime = s.now;
    u.Gamer = s.profile.Gamer;
    u.ChapterInfoList = s.profile.Chapters;
    u.BSNMapInfoList = Maps(s.user.gid);
    u.BSNSoldierInfoList = s.profile.Soldiers;
    u.BSNGunInfoList = s.profile.Guns;
    return u;
}

// ---- currencies

void Rules::RegenerateEnergy(ServerProfile& p, DateTime now) const {
    // The regeneration clock is kept in ticks (the profile's dates travel to the second only).
    auto& g = p.Gamer;
    const int max = other().MaxTheLuc;
    const std::int64_t period =
        static_cast<std::int64_t>(std::max(0, other().SoPhutHoiTheLuc)) * TimeSpan::kTicksPerMinute;
    if (g.TheLuc >= max || period <= 0 || p.EnergyClock > now.ticks) p.EnergyClock = now.ticks;
    if (g.TheLuc < max && period > 0) {
        const std::int64_t points = (now.ticks - p.EnergyClock) / period;
        if (points > 0) {
            g.TheLuc =
                static_cast<int>(std::min<std::int64_t>(max, static_cast<std::int64_t>(g.TheLuc) + points));
            p.EnergyClock += points * period;
        }
        if (g.TheLuc >= max) p.EnergyClock = now.ticks;
    }
    g.LastTimeGetTheLuc = DateTime{p.EnergyClock};
    g.RemainTime1TheLuc =
        (g.TheLuc >= max || period <= 0 ? TimeSpan{} : TimeSpan{period - (now.ticks - p.EnergyClock)})
            .ToString();
}

bool Rules::SpendEnergy(Session& s, int cost) {
    auto& g = s.gamer();
    if (cost <= 0 || s.now < g.UnlimitedTheLucTime) return true;
    if (g.TheLuc < cost) return false;
    if (g.TheLuc >= other().MaxTheLuc) s.profile.EnergyClock = s.now.ticks;  // regeneration starts now
    g.TheLuc -= cost;
    RegenerateEnergy(s.profile, s.now);
    return true;
}

void Rules::AddBattlePoints(GamerInfo& g, int amount) const {
    if (amount <= 0) return;
    g.BattlePoint = Add(g.BattlePoint, amount);
    const auto& maxExp = other().MaxExp;
    const int top = static_cast<int>(maxExp.size()) - 1;
    if (g.Level >= top) return;
    g.Exp = Add(g.Exp, amount);
    while (g.Level < top) {
        const int need = maxExp[static_cast<std::size_t>(std::max(0, g.Level))];
        if (g.Exp < need) break;
        g.Exp -= need;
        ++g.Level;
        g.Gem = Add(g.Gem, other().GemThuongLenLevel);
    }
}

int Rules::ClampReward(int amount) const {
    if (amount <= 0) return 0;
    const int cap = other().MaxBattlePointReward;
    return cap > 0 ? std::min(amount, cap) : amount;
}

void Rules::UpdateChapters(ServerProfile& p) {
    const auto& table = tables_->config().ChapterCfgList();
    if (!table) return;
    for (auto& c : p.Chapters) {
        const auto* row = At(*table, c.ChapterIdx);
        if (!row) continue;
        const int missions = static_cast<int>(row->ListMission.size());
        bool all = missions > 0;
        for (int m = 0; m < missions && all; ++m) all = MissionCleared(c, m);
        if (c.Status == ChapterStatusEnum::OPEN && all) c.Status = ChapterStatusEnum::CLEAR;
    }
    for (auto& c : p.Chapters) {
        if (c.Status != ChapterStatusEnum::LOCK || c.ChapterIdx <= 0) continue;
        const auto* prev = Chapter(p, c.ChapterIdx - 1);
        const auto* row = At(*table, c.ChapterIdx);
        if (prev && prev->Status == ChapterStatusEnum::CLEAR && row &&
            p.Gamer.Level >= row->levelRequireUnlock)
            c.Status = ChapterStatusEnum::OPEN;
    }
}

// ---- accounts

std::optional<int> Rules::FindAccount(const HTTPLoginRequest& rq) {
    if (auto gid = store_.FindUser(IdKind::Facebook, rq.FacebookID)) return gid;
    switch (rq.LoginType) {
        case LoginType::DEVICE_ID:
            return store_.FindUser(IdKind::Device, rq.DeviceID);
        case LoginType::GOOGLE:
            return store_.FindUser(IdKind::Google, rq.GoogleID);
        case LoginType::APPLE:
            return store_.FindUser(IdKind::Apple, rq.AppleID);
        default:
            return std::nullopt;
    }
}

int Rules::CreateMap(int gid, int layout) {
    const auto* cfg = bsn().GetLayoutConfig(layout);
    BSNMapInfo map;
    map.GID = gid;
    map.Layout = layout;
    const int start = cfg ? std::clamp(cfg->StartSpawnPoint, 0, 10) : 0;
    for (int slot = 0; slot < start; ++slot)
        map.SlotUnlockedStatus = CommonHelper::RaiseFlag(map.SlotUnlockedStatus, slot);
    map.WaveNuber = std::max(1, bsn().MinWave);
    const int id = store_.InsertMap(gid, layout, 0, platform::ToJsonText(map));
    if (id == 0) return 0;
    map.ID = id;
    for (int w = 0; w < map.WaveNuber; ++w) {
        BSNMapInfo::BSNWaveInfo wave;
        wave.ID = w + 1;
        wave.MID = id;
        map.listWaveInfo.push_back(wave);
    }
    return store_.SaveMap(id, 0, platform::ToJsonText(map)) ? id : 0;
}

bool Rules::CreateAccount(Session& s, const HTTPLoginRequest& rq) {
    const int gid = store_.CreateUser();
    if (gid == 0) return false;
    s.user = StoredUser{};
    s.user.gid = gid;
    s.saved = s.user;
    s.saved.profile.clear();  // what CreateUser stored is not a profile
    s.profile = ServerProfile{};
    auto& g = s.gamer();
    g.GID = gid;
    g.DeviceID = rq.DeviceID;
    if (rq.LoginType == LoginType::GOOGLE) g.GoogleID = rq.GoogleID;
    if (rq.LoginType == LoginType::APPLE) g.AppleID = rq.AppleID;
    g.FacebookID = rq.FacebookID;
    const std::string name = Trim(rq.SuggestDisplayName);
    g.DisplayName = name.empty() || name.size() > 64 ? "Player" + std::to_string(gid) : name;
    g.RegisterTime = s.now;
    g.Gem = options_.startGems;
    g.Gold = options_.startGold;
    g.TheLuc = other().MaxTheLuc;
    s.profile.EnergyClock = s.now.ticks;
    g.GunAdvanceUnlock =
        CommonHelper::RaiseFlagLong(0, static_cast<int>(GunAdvanceUnlockEnum::GUN_ADVANCE_START));
    g.BsnEquippedGun = static_cast<int>(bsn().DefaultWeaponType);
    g.Level = std::max(0, options_.startLevel);
    if (options_.startUnlimitedEnergyHours > 0)
        g.UnlimitedTheLucTime = s.now.AddHours(options_.startUnlimitedEnergyHours);
    if (const auto& chapters = tables_->config().ChapterCfgList())
        for (std::size_t i = 0; i < chapters->size(); ++i) {
            ChapterInfo c;
            c.ID = static_cast<int>(i) + 1;
            c.ChapterIdx = static_cast<int>(i);
            c.Status = i == 0 ? ChapterStatusEnum::OPEN : ChapterStatusEnum::LOCK;
            if (i == 0)
                for (int m = 0; m < options_.startClearedMissions && m < 31; ++m)
                    c.MissionStatus = CommonHelper::RaiseFlag(c.MissionStatus, m);
            s.profile.Chapters.push_back(c);
        }
    if (!bsn().EnemyCfgList.empty())
        s.profile.Soldiers.push_back({s.profile.NextRecordId++, gid, bsn().EnemyCfgList.front().Type, 1});
    s.profile.Guns.push_back({s.profile.NextRecordId++, gid, static_cast<int>(bsn().DefaultWeaponType), 1});
    if (!bsn().LayoutCfgList.empty()) g.BaseMapID = CreateMap(gid, bsn().LayoutCfgList.front().ID);
    s.profile.NoteDay = DayOf(s.now);
    RegenerateEnergy(s.profile, s.now);
    engine::Log::Info("gameserver: new account {}", gid);
    return true;
}

Status Rules::Login(Session& s, const HTTPLoginRequest& rq, HTTPLoginResponse& rp) {
    s.now = Now();
    if (auto why = OverlongId(rq.DeviceID, rq.GoogleID, rq.AppleID, rq.FacebookID)) return Refuse(rp, *why);
    switch (rq.LoginType) {
        case LoginType::DEVICE_ID:
            if (rq.DeviceID.empty()) return Refuse(rp, "A device login needs a DeviceID");
            break;
        case LoginType::GOOGLE:
            if (rq.GoogleID.empty()) return Refuse(rp, "A game-service login needs a GoogleID");
            break;
        case LoginType::APPLE:
            if (rq.AppleID.empty()) return Refuse(rp, "A game-service login needs an AppleID");
            break;
        default:
            return Refuse(rp, "Unknown login type");
    }
    std::string error;
    std::optional<int> gid = FindAccount(rq);
    bool linkServiceId = false;
    if (!gid && rq.LoginType != LoginType::DEVICE_ID) {
        // A game-service id seen for the first time joins this device's account when it has none.
        if (auto device = store_.FindUser(IdKind::Device, rq.DeviceID)) {
            auto user = store_.LoadUser(*device);
            if (user &&
                (rq.LoginType == LoginType::GOOGLE ? user->googleId.empty() : user->appleId.empty())) {
                gid = device;
                linkServiceId = true;
            }
        }
    }
    if (gid) {
        if (!LoadSession(*gid, s, error)) {
            rp.ErrorMsg = error;
            return Status::E_SERVER_EXCEPTION;
        }
    } else if (!CreateAccount(s, rq)) {
        rp.ErrorMsg = "Cannot create the account";
        return Status::E_SERVER_EXCEPTION;
    }
    auto& g = s.gamer();
    if (linkServiceId) {
        if (rq.LoginType == LoginType::GOOGLE)
            g.GoogleID = rq.GoogleID;
        else
            g.AppleID = rq.AppleID;
    }
    if (!rq.FacebookID.empty() && g.FacebookID.empty() && !store_.FindUser(IdKind::Facebook, rq.FacebookID))
        g.FacebookID = rq.FacebookID;
    // Consecutive login days.
    const std::int64_t today = DayOf(s.now), last = DayOf(g.LastLoginTime);
    if (g.LoginConsecutively <= 0 || today - last > 1)
        g.LoginConsecutively = 1;
    else if (today - last == 1)
        ++g.LoginConsecutively;
    g.LastLoginTime = s.now;

    s.user.accessToken = RandomHex(16);
    rp.AccessToken = s.user.accessToken;
    rp.GID = s.user.gid;
    rp.LoginConfig = loginConfig_;
    rp.MIN_GAME_VERSION = options_.minGameVersion;
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::ChangeDisplayName(Session& s, const HTTPChangeDisplayNameRequest& rq,
                                HTTPChangeDisplayNameResponse& rp) {
    const std::string name = Trim(rq.DisplayName);
    if (name.empty()) return Refuse(rp, "The display name is empty");
    if (name.size() > 64) return Refuse(rp, "The display name is too long");
    s.gamer().DisplayName = name;
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

namespace {

struct LinkId {
    IdKind kind;
    std::string id;
};

std::optional<LinkId> ServiceId(LoginType type, const std::string& google, const std::string& apple) {
    if (type == LoginType::GOOGLE && !google.empty()) return LinkId{IdKind::Google, google};
    if (type == LoginType::APPLE && !apple.empty()) return LinkId{IdKind::Apple, apple};
    return std::nullopt;
}

std::string& IdField(GamerInfo& g, IdKind kind) {
    switch (kind) {
        case IdKind::Google:
            return g.GoogleID;
        case IdKind::Apple:
            return g.AppleID;
        case IdKind::Facebook:
            return g.FacebookID;
        case IdKind::Device:
            break;
    }
    return g.DeviceID;
}

}  // namespace

// Shared by both link operations.
static Status LinkAccount(Rules& rules, Store& store, Session& s, const HTTPCheckAndLinkRequest& rq,
                          HTTPCheckAndLinkResponse& rp, const std::optional<LinkId>& id) {
    if (auto why = OverlongId(rq.DeviceID, rq.GoogleID, rq.AppleID, rq.FacebookID)) return Refuse(rp, *why);
    if (!id) return Refuse(rp, "Nothing to link");
    const auto owner = store.FindUser(id->kind, id->id);
    if (owner && *owner != s.user.gid) {
        auto user = store.LoadUser(*owner);
        std::string error;
        auto other = user ? rules.ReadProfile(*user, &error) : std::nullopt;
        if (!other) {
            rp.ErrorMsg = "The other account does not read";
            return Status::E_SERVER_EXCEPTION;
        }
        rp.IsConflict = true;
        // The other profile as the player may see it: never that account's sign-in ids.
        rp.serverGamerInfo = other->Gamer;
        rp.serverGamerInfo->DeviceID.clear();
        rp.serverGamerInfo->GoogleID.clear();
        rp.serverGamerInfo->AppleID.clear();
        rp.serverGamerInfo->FacebookID.clear();
        rp.serverGamerInfo->GameToken.clear();
        rp.cacheRequest = rq;
        rp.cacheRequest->AccessToken.clear();
        rp.UpdateUserInfo = rules.UserInfo(s);
        return Status::OK;
    }
    IdField(s.gamer(), id->kind) = id->id;
    rp.UpdateUserInfo = rules.UserInfo(s);
    return Status::OK;
}

Status Rules::CheckAndLinkGoogleAppleID(Session& s, const HTTPCheckAndLinkRequest& rq,
                                        HTTPCheckAndLinkResponse& rp) {
    return LinkAccount(*this, store_, s, rq, rp, ServiceId(rq.LoginType, rq.GoogleID, rq.AppleID));
}

Status Rules::CheckAndLinkFacebookID(Session& s, const HTTPCheckAndLinkRequest& rq,
                                     HTTPCheckAndLinkResponse& rp) {
    std::optional<LinkId> id;
    if (!rq.FacebookID.empty()) id = LinkId{IdKind::Facebook, rq.FacebookID};
    return LinkAccount(*this, store_, s, rq, rp, id);
}

namespace {

Status ResolveConflict(Rules& rules, Store& store, Session& s, const HTTPResolveLinkConflictRequest& rq,
                       HTTPResolveLinkConlictResponse& rp, const std::optional<LinkId>& id,
                       const std::function<bool(int, Session&, std::string&)>& load) {
    if (auto why = OverlongId(rq.DeviceID, rq.GoogleID, rq.AppleID, rq.FacebookID)) return Refuse(rp, *why);
    if (!id) return Refuse(rp, "Nothing to resolve");
    const auto owner = store.FindUser(id->kind, id->id);
    if (!owner || *owner == s.user.gid) {
        IdField(s.gamer(), id->kind) = id->id;
        rp.UpdateUserInfo = rules.UserInfo(s);
        return Status::OK;
    }
    Session other;
    std::string error;
    if (!load(*owner, other, error)) {
        rp.ErrorMsg = error;
        return Status::E_SERVER_EXCEPTION;
    }
    if (rq.IsChoiceServer) {
        // This device moves to the profile the server holds for that id.
        other.gamer().DeviceID = s.gamer().DeviceID;
        s.gamer().DeviceID.clear();
        if (!rules.Save(other)) return Status::E_SERVER_EXCEPTION;
        rp.UpdateUserInfo = rules.UserInfo(other);
    } else {
        // The id moves to this device's profile.
        IdField(other.gamer(), id->kind).clear();
        if (!rules.Save(other)) return Status::E_SERVER_EXCEPTION;
        IdField(s.gamer(), id->kind) = id->id;
        rp.UpdateUserInfo = rules.UserInfo(s);
    }
    return Status::OK;
}

}  // namespace

Status Rules::ResolveConflictLinkGoogleAppleID(Session& s, const HTTPResolveLinkConflictRequest& rq,
                                               HTTPResolveLinkConlictResponse& rp) {
    return ResolveConflict(*this, store_, s, rq, rp, ServiceId(rq.LoginType, rq.GoogleID, rq.AppleID),
                           [this](int gid, Session& o, std::string& e) { return LoadSession(gid, o, e); });
}

Status Rules::ResolveConflictLinkFacebookID(Session& s, const HTTPResolveLinkConflictRequest& rq,
                                            HTTPResolveLinkConlictResponse& rp) {
    std::optional<LinkId> id;
    if (!rq.FacebookID.empty()) id = LinkId{IdKind::Facebook, rq.FacebookID};
    return ResolveConflict(*this, store_, s, rq, rp, id,
                           [this](int gid, Session& o, std::string& e) { return LoadSession(gid, o, e); });
}

Status Rules::UpdateUserInfo(Session& s, const HTTPUpdateUserInfoRequest&, HTTPUpdateUserInfoResponse& rp) {
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

// ---- missions

int Rules::DrawChallengeMission(Session& s) {
    const auto& table = tables_->config().ChallengeMissionCfgList();
    if (!table || table->empty()) return -1;
    int cleared = -1;
    for (const auto& c : s.profile.Chapters)
        if (c.Status == ChapterStatusEnum::CLEAR) cleared = std::max(cleared, c.ChapterIdx);
    std::vector<const ChallengeMissionConfig*> rows;
    std::vector<int> index;
    for (std::size_t i = 0; i < table->size(); ++i)
        if ((*table)[i].Chapter <= std::max(0, cleared)) {
            rows.push_back(&(*table)[i]);
            index.push_back(static_cast<int>(i));
        }
    if (rows.empty()) {
        rows.push_back(&table->front());
        index.push_back(0);
    }
    const int pick = index[static_cast<std::size_t>(WeightedPick(rows, rng_))];
    s.gamer().UpdateGhiChuChallengeFromMission(pick);
    return pick;
}

Status Rules::RandomMission(Session& s, const HTTPRandomMissionRequest& rq, HTTPRandomMissionResponse& rp) {
    auto& g = s.gamer();
    if (rq.Cheated || g.ChallengeCheated()) {
        // A challenge mission left without an end breaks the streak.
        g.LostStreak();
        g.DoneChallenge();
        DrawChallengeMission(s);
    } else if (!g.MissionFirstInit()) {
        DrawChallengeMission(s);
    }
    const auto& table = tables_->config().ChallengeMissionCfgList();
    const int idx = g.ChallengeMission();
    const auto* row = table ? At(*table, idx) : nullptr;
    if (!row) return Refuse(rp, "No challenge mission");
    rp.SceneName = row->SceneName;
    rp.MisionIdx = idx;
    rp.ChapterIdx = row->Chapter;
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::OpenMission(Session& s, const MissionDetails& m, HTTPStartMissionResponse& rp) {
    StoredGameKey key{RandomHex(16), s.user.gid, GameKeyState::Open, platform::ToJsonText(m)};
    if (!store_.InsertGameKey(key)) return Status::E_SERVER_EXCEPTION;
    s.gamer().SoLanHoiSinhTrongMotMission = 0;
    rp.GameKey = key.key;
    rp.SceneName = m.SceneName;
    rp.ChapterIdx = m.ChapterIdx;
    rp.MissionIdx = m.MissionIdx;
    rp.Type = m.Type;
    rp.LoaiBoss = m.LoaiBoss;
    if (m.ReplayID)
        if (auto text = store_.LoadReplay(m.ReplayID))
            rp.Replay = platform::FromJsonText<MissionReplayBinaryString>(*text);
    if (m.Type == MISSION_TYPE::BSN)
        if (auto map = store_.LoadMap(m.MapID)) rp.MapDef = ReadMap(*map);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::StartStory(Session& s, const HTTPStartMissionRequest& rq, MissionDetails& m, std::string& why) {
    const auto& table = tables_->config().ChapterCfgList();
    const auto* row = table ? At(*table, rq.ChapterIdx) : nullptr;
    const auto* mission = row ? At(row->ListMission, rq.MissionIdx) : nullptr;
    const auto* info = Chapter(s.profile, rq.ChapterIdx);
    if (!mission || !info) {
        why = "No such mission";
        return Status::E_UNKNOWN;
    }
    if (info->Status == ChapterStatusEnum::LOCK) {
        why = "The chapter is locked";
        return Status::E_UNKNOWN;
    }
    if (rq.MissionIdx > 0 && !MissionCleared(*info, rq.MissionIdx) &&
        !MissionCleared(*info, rq.MissionIdx - 1)) {
        why = "The mission is locked";
        return Status::E_UNKNOWN;
    }
    m.ChapterIdx = rq.ChapterIdx;
    m.MissionIdx = rq.MissionIdx;
    m.SceneName = mission->SceneName;
    return Status::OK;
}

Status Rules::StartMission(Session& s, const HTTPStartMissionRequest& rq, HTTPStartMissionResponse& rp) {
    auto& g = s.gamer();
    const auto& cfg = tables_->config();
    MissionDetails m;
    m.Type = rq.Type;
    std::string why;
    switch (rq.Type) {
        case MISSION_TYPE::STORY:
            if (StartStory(s, rq, m, why) != Status::OK) return Refuse(rp, why);
            break;
        case MISSION_TYPE::FARM: {
            const auto& table = cfg.FarmMissionCfgList();
            if (!table) return Refuse(rp, "No farm missions");
            const int latest = LatestChapter(s.profile);
            auto inPlay = [&](int i) {
                const auto* r = At(*table, i);
                return r && r->Chapter <= latest && r->LevelRequire <= g.Level &&
                       !CommonHelper::CheckFlagLong(g.FarmStatus, i);
            };
            int pick = rq.MissionIdx;
            if (!inPlay(pick)) {
                std::vector<const FarmMissionConfig*> rows;
                std::vector<int> index;
                for (int i = 0; i < static_cast<int>(table->size()); ++i)
                    if (inPlay(i)) {
                        rows.push_back(&(*table)[static_cast<std::size_t>(i)]);
                        index.push_back(i);
                    }
                if (rows.empty()) return Refuse(rp, "No farm mission is available");
                pick = index[static_cast<std::size_t>(WeightedPick(rows, rng_))];
            }
            m.MissionIdx = pick;
            m.SceneName = (*table)[static_cast<std::size_t>(pick)].SceneName;
            break;
        }
        case MISSION_TYPE::WEEKLY_EVENT: {
            const int week = g.GetCurrentWeeklyEventIdx(s.now);
            const auto& table = cfg.WeeklyEventCfgList();
            const auto* row = table ? At(*table, week) : nullptr;
            if (!row) return Refuse(rp, "No weekly event now");
            if (LatestChapter(s.profile) < row->RequireChapter)
                return Refuse(rp, "The weekly event is locked");
            if (g.WeeklyEventIdx != week) {
                g.WeeklyEventIdx = week;
                g.WeeklyEventStatus = 0;
            }
            int next = -1;
            for (int i = 0; i < static_cast<int>(row->ListSceneName.size()) && next < 0; ++i)
                if (!CommonHelper::CheckFlag(g.WeeklyEventStatus, i)) next = i;
            if (next < 0) return Refuse(rp, "This week's event is cleared");
            m.ChapterIdx = week;
            m.MissionIdx = next;
            m.SceneName = row->ListSceneName[static_cast<std::size_t>(next)];
            break;
        }
        case MISSION_TYPE::PVP: {
            const auto* gate = Chapter(s.profile, other().PVPChapterOpenRequite);
            if (!gate || !MissionCleared(*gate, other().PVPMissionOpenRequite))
                return Refuse(rp, "Player versus player is locked");
            auto replays = store_.ListReplays(0, s.user.gid, 50);
            if (replays.empty()) replays = store_.ListReplays(0, 0, 50);
            if (replays.empty()) return Refuse(rp, "No opponent has recorded a run yet");
            const auto& pick =
                replays[static_cast<std::size_t>(RandomInt(0, static_cast<int>(replays.size()) - 1))];
            m.ReplayID = pick.first;
            m.SceneName = pick.second;
            if (auto mission = cfg.GetMissionConfigFromSceneName(m.SceneName)) {
                m.ChapterIdx = mission->GetChapterIdx();
                m.MissionIdx = mission->GetMissionIdx();
            }
            break;
        }
        case MISSION_TYPE::CHALLENGE: {
            if (!g.MissionFirstInit()) DrawChallengeMission(s);
            const int idx = g.ChallengeMission();
            const auto& table = cfg.ChallengeMissionCfgList();
            const auto* row = table ? At(*table, idx) : nullptr;
            if (!row) return Refuse(rp, "No challenge mission");
            if (rq.MissionIdx != idx) return Refuse(rp, "That is not today's challenge mission");
            if (!g.ChallengeCheated()) g.UpdateGhiChuChallengeStartMission();
            m.MissionIdx = idx;
            m.ChapterIdx = row->Chapter;
            m.SceneName = row->SceneName;
            break;
        }
        case MISSION_TYPE::ENDLESS:
            if (g.isDoneEndless(s.now)) return Refuse(rp, "The endless run was played today");
            m.SceneName = other().EndlessSceneName;
            break;
        case MISSION_TYPE::BSN: {
            if (!s.profile.Attack) return Refuse(rp, "Find a base to attack first");
            const PendingAttack attack = *s.profile.Attack;
            if (rq.MapDef && rq.MapDef->ID != attack.MapID)
                return Refuse(rp, "That is not the base that was found");
            const auto stored = store_.LoadMap(attack.MapID);
            auto map = stored && stored->gid == attack.DefenderID ? ReadMap(*stored) : std::nullopt;
            if (!map) return Refuse(rp, "The base is gone");
            const auto* layout = bsn().GetLayoutConfig(map->Layout);
            if (!layout) return Refuse(rp, "The base has an unknown layout");
            if (g.Gold < bsn().GoldPerAttack) return Refuse(rp, "Not enough gold");
            g.Gold -= std::max(0, bsn().GoldPerAttack);
            m.DefenderID = attack.DefenderID;
            m.MapID = attack.MapID;
            m.DefenderGold = attack.DefenderGold;
            m.MapWeight = map->GetTotalEnemyWeights(bsn());
            m.Revenge = attack.Revenge;
            m.SceneName = layout->UnitySceneName;
            s.profile.Attack.reset();
            break;
        }
        default:
            return Refuse(rp, "Start a boss fight with StartBossMission");
    }
    if (!SpendEnergy(s, EnergyCost(other(), rq.Type))) return Refuse(rp, "Not enough energy");
    return OpenMission(s, m, rp);
}

Status Rules::RestartMission(Session& s, const HTTPStartMissionRequest&, HTTPStartMissionResponse& rp) {
    auto key = store_.LatestOpenGameKey(s.user.gid);
    auto m = key ? platform::FromJsonText<MissionDetails>(key->data) : std::nullopt;
    if (!m) return Refuse(rp, "No mission to restart");
    if (!SpendEnergy(s, RestartCost(other(), m->Type))) return Refuse(rp, "Not enough energy");
    if (!store_.EndGameKey(key->key)) return Status::E_SERVER_EXCEPTION;  // the restart replaces it
    m->Revives = 0;
    return OpenMission(s, *m, rp);
}

Status Rules::MissionHoiSinh2(Session& s, const HTTPHoiSinhRequest&, HTTPHoiSinhResponse& rp) {
    auto key = store_.LatestOpenGameKey(s.user.gid);
    auto m = key ? platform::FromJsonText<MissionDetails>(key->data) : std::nullopt;
    if (!m) return Refuse(rp, "No mission to revive in");
    auto& g = s.gamer();
    if (m->Type == MISSION_TYPE::BOSS) {
        const auto* boss = other().GetBossConfig(m->LoaiBoss);
        if (!boss || m->Revives >= boss->SoLanHoiSinh) return Refuse(rp, "No revives left in this fight");
    }
    const int cost = ReviveCost(other(), m->Type);
    if (g.Gem < cost) return Refuse(rp, "Not enough gems");
    g.Gem -= std::max(0, cost);
    ++m->Revives;
    key->data = platform::ToJsonText(*m);
    if (!store_.SaveGameKey(*key)) return Status::E_SERVER_EXCEPTION;
    g.SoLanHoiSinhTrongMotMission = m->Revives;
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

void Rules::RecordBaseAttack(Session& s, const MissionDetails& m, const HTTPEndMissionRequest& rq, int gold) {
    Session defender;
    std::string error;
    if (!LoadSession(m.DefenderID, defender, error)) {
        engine::Log::Warn("gameserver: the defender {} of a base attack does not load: {}", m.DefenderID,
                          LogText(error));
        return;
    }
    auto& attacker = s.gamer();
    auto& d = defender.gamer();
    const auto& cfg = bsn();
    if (rq.IsWin) {
        d.Gold = Add(d.Gold, -static_cast<std::int64_t>(gold));
        d.BSNRankPoint = std::max(0, Add(d.BSNRankPoint, cfg.DefendLose));
        ++d.BsnSoLanBiCuop;
        d.LastTimeBiCuop = s.now;
        attacker.BSNRankPoint = std::max(0, Add(attacker.BSNRankPoint, cfg.AttackWin));
    } else {
        d.BSNRankPoint = std::max(0, Add(d.BSNRankPoint, cfg.DefendWin));
        attacker.BSNRankPoint = std::max(0, Add(attacker.BSNRankPoint, cfg.AttackLose));
    }
    int replayId = 0;
    if (rq.Replay)
        replayId = store_.InsertReplay(s.user.gid, 1, m.SceneName, platform::ToJsonText(*rq.Replay));
    CuuThuInfo entry;
    entry.GID = m.DefenderID;
    entry.TargetID = s.user.gid;
    entry.ThoiGianXoa = s.now.AddDays(cfg.DaysToRemoveRevenge);
    entry.Type = rq.IsWin ? 1 : 0;
    entry.CuuThuName = attacker.DisplayName;
    entry.CuuThuLevel = attacker.Level;
    entry.GoldLost = rq.IsWin ? gold : 0;
    store_.RemoveRevenge(m.DefenderID, s.user.gid);
    store_.InsertRevenge(
        {0, m.DefenderID, s.user.gid, entry.ThoiGianXoa.ticks, platform::ToJsonText(entry), replayId});
    if (!d.IsHaveNotiRevenge()) d.UpdateGhiChuRevenge();
    Save(defender);
    if (m.Revenge && rq.IsWin) store_.RemoveRevenge(s.user.gid, m.DefenderID);
}

Status Rules::EndMission(Session& s, const HTTPEndMissionRequest& rq, HTTPEndMissionResponse& rp) {
    auto key = store_.LoadGameKey(rq.GameKey);
    if (!key || key->gid != s.user.gid) return Refuse(rp, "Unknown game key");
    auto m = platform::FromJsonText<MissionDetails>(key->data);
    if (!m) return Status::E_SERVER_EXCEPTION;
    if (m->Type == MISSION_TYPE::BOSS) return Refuse(rp, "End a boss fight with EndBossMission");
    rp.Type = m->Type;
    rp.ChapterIdx = m->ChapterIdx;
    rp.MissionIdx = m->MissionIdx;
    if (key->state != GameKeyState::Open) {
        rp.ErrorMsg = "This mission has already ended";
        rp.UpdateUserInfo = UserInfo(s);
        return Status::E_PROCESSED_GAME_TOKEN;
    }
    auto& g = s.gamer();
    const auto& o = other();
    int bp = rq.IsWin ? ClampReward(rq.BP) : 0;
    int gems = 0;
    if (rq.IsWin && rq.IsUseMultiBP) {
        const auto cost = MultiplierCost(o, m->Type);
        if (!cost) return Refuse(rp, "This mode has no reward multiplier");
        if (g.Gem < *cost) return Refuse(rp, "Not enough gems");
        g.Gem -= std::max(0, *cost);
    }
    const int multiplier = rq.IsWin && rq.IsUseMultiBP ? std::max(1, o.NhanKetQuaHeso) : 1;
    switch (m->Type) {
        case MISSION_TYPE::STORY:
            if (rq.IsWin) {
                if (auto* c = Chapter(s.profile, m->ChapterIdx))
                    c->MissionStatus = CommonHelper::RaiseFlag(c->MissionStatus, m->MissionIdx);
                const auto mission = tables_->config().GetMissionConfigFromSceneName(m->SceneName);
                if (rq.Replay && mission && mission->PVPable)
                    store_.InsertReplay(s.user.gid, 0, m->SceneName, platform::ToJsonText(*rq.Replay));
            }
            break;
        case MISSION_TYPE::FARM:
            if (rq.IsWin) {
                g.FarmStatus = CommonHelper::RaiseFlagLong(g.FarmStatus, m->MissionIdx);
                const auto& table = tables_->config().FarmMissionCfgList();
                const int latest = LatestChapter(s.profile);
                bool all = table && !table->empty();
                for (int i = 0; table && i < static_cast<int>(table->size()) && all; ++i)
                    if ((*table)[static_cast<std::size_t>(i)].Chapter <= latest)
                        all = CommonHelper::CheckFlagLong(g.FarmStatus, i);
                if (all) {
                    ++g.FarmIndex;
                    g.FarmStatus = 0;
                }
            }
            break;
        case MISSION_TYPE::WEEKLY_EVENT:
            if (rq.IsWin) {
                const auto& table = tables_->config().WeeklyEventCfgList();
                const auto* row = table ? At(*table, m->ChapterIdx) : nullptr;
                if (g.WeeklyEventIdx == m->ChapterIdx)
                    g.WeeklyEventStatus = CommonHelper::RaiseFlag(g.WeeklyEventStatus, m->MissionIdx);
                bp = row ? row->BPPerWin : 0;
                gems += row ? row->GemPerWin : 0;
            }
            break;
        case MISSION_TYPE::PVP:
            if (rq.IsWin) {
                bp = o.PVPWinBP;
                g.PVPRankPoint = Add(g.PVPRankPoint, o.PvPWinPoint);
                if (rq.Replay)
                    store_.InsertReplay(s.user.gid, 0, m->SceneName, platform::ToJsonText(*rq.Replay));
            } else {
                g.PVPRankPoint = std::max(0, Add(g.PVPRankPoint, -static_cast<std::int64_t>(o.PVPLosePoint)));
            }
            g.PVPRank = RankOf(o, g.PVPRankPoint);
            break;
        case MISSION_TYPE::CHALLENGE:
            if (rq.IsWin)
                g.UpdateGhiChuChallengeFromPassed(g.WinningStreak() + 1);
            else
                g.LostStreak();
            g.DoneChallenge();
            DrawChallengeMission(s);
            break;
        case MISSION_TYPE::ENDLESS: {
            int band = -1;
            for (int i = 0; i < static_cast<int>(o.EndlessKillLevel.size()); ++i)
                if (rq.EnemyKills >= o.EndlessKillLevel[static_cast<std::size_t>(i)]) band = i;
            if (const int* reward = At(o.EndlessRewardKC, band)) gems += *reward;
            g.UpdateGhiChuEndlessDone(std::max(0, band), s.now);
            break;
        }
        case MISSION_TYPE::BSN: {
            int gold = 0;
            if (rq.IsWin && m->MapWeight > 0 && m->DefenderGold > 0) {
                const auto& cfg = bsn();
                const float rate = std::max(1.0f, cfg.HeadshotGoldBonusRate);
                const float weight = std::clamp(rq.heSoGold, 0.0f, m->MapWeight * rate);
                const float perWeight =
                    std::trunc(static_cast<float>(cfg.MaxAchievedGoldPercentage) / 100.0f *
                               static_cast<float>(m->DefenderGold) / m->MapWeight);
                gold = Clamp(static_cast<std::int64_t>(std::trunc(weight * perWeight)));
                const int cap = Clamp(static_cast<std::int64_t>(
                    static_cast<double>(m->DefenderGold) * cfg.MaxAchievedGoldPercentage / 100.0 * rate));
                gold = std::min(gold, cap);
                if (auto user = store_.LoadUser(m->DefenderID)) {
                    auto d = ReadProfile(*user);
                    const int keeps =
                        d ? std::max(0, d->Gamer.Gold - std::max(0, cfg.DefenderMinimumGoldRemaining)) : 0;
                    gold = std::clamp(gold, 0, keeps);
                } else {
                    gold = 0;
                }
                g.Gold = Add(g.Gold, gold);
            }
            RecordBaseAttack(s, *m, rq, gold);
            break;
        }
        default:
            break;
    }
    if (!rq.IsWin) ++g.DailyLostCount;
    g.Gem = Add(g.Gem, gems);
    AddBattlePoints(g, Clamp(static_cast<std::int64_t>(bp) * multiplier));
    AddBattlePoints(g, ClampReward(rq.AddLoseBP));
    UpdateChapters(s.profile);
    if (!store_.EndGameKey(key->key)) return Status::E_SERVER_EXCEPTION;
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::StartBossMission(Session& s, const HTTPStartMissionRequest& rq, HTTPStartMissionResponse& rp) {
    const auto* boss = other().GetBossConfig(rq.LoaiBoss);
    if (!boss) return Refuse(rp, "No such boss");
    const auto* gate = Chapter(s.profile, boss->ChapterIdxReq);
    if (!gate || !MissionCleared(*gate, boss->MissionIdxReq)) return Refuse(rp, "The boss fight is locked");
    auto& g = s.gamer();
    const int fought = g.GetLuotBoss();
    if (fought >= 1) return Refuse(rp, "The boss was fought today");
    if (!SpendEnergy(s, boss->TheLuc)) return Refuse(rp, "Not enough energy");
    g.UpdateGhiChuLuotBoss(fought + 1);
    MissionDetails m;
    m.Type = MISSION_TYPE::BOSS;
    m.LoaiBoss = rq.LoaiBoss;
    m.SceneName = boss->SceneName;
    return OpenMission(s, m, rp);
}

#if TAVIK_NET_HAS_BOSS_RECORDS
Status Rules::GetBossHitInfo(Session& s, const HTTPRequestBase&, HTTPBossInfoResponse& rp) {
    for (const auto& hit : store_.ListBossHits(s.user.gid))
        if (auto info = platform::FromJsonText<BossHitInfo>(hit.data))
            rp.ListHits.push_back(std::move(*info));
    return Status::OK;
}

Status Rules::EndBossMission(Session& s, const HTTPEndBossMissionRequest& rq,
                             HTTPEndBossMissionResponse& rp) {
    auto key = store_.LoadGameKey(rq.GameKey);
    if (!key || key->gid != s.user.gid) return Refuse(rp, "Unknown game key");
    auto m = platform::FromJsonText<MissionDetails>(key->data);
    if (!m) return Status::E_SERVER_EXCEPTION;
    if (m->Type != MISSION_TYPE::BOSS) return Refuse(rp, "That is not a boss fight");
    if (key->state != GameKeyState::Open) {
        rp.ErrorMsg = "This fight has already ended";
        rp.UInfo = UserInfo(s);
        return Status::E_PROCESSED_GAME_TOKEN;
    }
    const auto* boss = other().GetBossConfig(m->LoaiBoss);
    if (!boss) return Status::E_SERVER_EXCEPTION;
    const int damage = std::max(0, rq.TotalDamage);
    const std::int64_t since =
        s.now.ticks - static_cast<std::int64_t>(std::max(1, boss->HourGetTop)) * TimeSpan::kTicksPerHour;
    const int loai = static_cast<int>(m->LoaiBoss);
    const int total = store_.CountBossHits(loai, since) + 1;
    const int above = store_.CountBossHitsAbove(loai, since, damage);
    const double percentTop = 100.0 * (above + 1) / total;
    const auto* rank = boss->GetHighestRankAchieve(percentTop, damage);
    HTTPPhanThuong reward = rank ? rank->PhanThuong : HTTPPhanThuong{};
    auto& g = s.gamer();
    g.Gem = Add(g.Gem, std::max(0, reward.Gem));
    AddBattlePoints(g, reward.BP);
    UpdateChapters(s.profile);
    BossHitInfo info;
    info.GID = s.user.gid;
    info.SoDamage = damage;
    info.ThoiGian = s.now;
    info.Loai = m->LoaiBoss;
    info.LastRank = rank && rank->PercentTop != 100 ? percentTop : 100.0;
    store_.InsertBossHit({s.user.gid, loai, damage, s.now.ticks, platform::ToJsonText(info)});
    if (!store_.EndGameKey(key->key)) return Status::E_SERVER_EXCEPTION;
    rp.PhanThuong = reward;
    rp.BossInfo = info;
    rp.UInfo = UserInfo(s);
    return Status::OK;
}
#endif

// ---- economy

Status Rules::MuaTheLuc(Session& s, const HTTPMuaTheLucRequest& rq, HTTPMuaTheLucResponse& rp) {
    auto& g = s.gamer();
    const int allowed = std::max(1, other().MaxTheLuc - g.TheLuc);
    if (rq.TheLucCount < 1 || rq.TheLucCount > allowed)
        return Refuse(rp, "That much energy cannot be bought");
    const std::int64_t cost = static_cast<std::int64_t>(rq.TheLucCount) * std::max(0, other().MotTheLucGem);
    if (g.Gem < cost) return Refuse(rp, "Not enough gems");
    g.Gem = Add(g.Gem, -cost);
    g.TheLuc = Add(g.TheLuc, rq.TheLucCount);
    RegenerateEnergy(s.profile, s.now);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::GetChallengeReward(Session& s, const HTTPGetChallengeRewardRequest&,
                                 HTTPGetChallengeRewardResponse& rp) {
    auto& g = s.gamer();
    const std::int64_t n = g.WinningStreak();
    if (n <= 0) return Refuse(rp, "No challenge streak to collect");
    const double reward = std::floor(static_cast<double>(other().ChallengeRewardRate) *
                                     other().ChallengeBaseReward * static_cast<double>(n * (n + 3)) / 2.0);
    AddBattlePoints(
        g, static_cast<int>(std::clamp(reward, 0.0, static_cast<double>(std::numeric_limits<int>::max()))));
    g.LostStreak();
    UpdateChapters(s.profile);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::RequestGetRewardFromWatchAd(Session& s, const HTTPGetRewardFromWatchAdRequest& rq,
                                          HTTPGetRewardFromWatchAdResponse& rp) {
    using RewardType = HTTPGetRewardFromWatchAdRequest::RewardType;
    auto& g = s.gamer();
    if (rq.Type != RewardType::THELUC && rq.Type != RewardType::GEM) return Refuse(rp, "Unknown reward");
    if (!IsLowerHex32(rq.UniqueID) ||
        rq.EncryptedKey != CommonHelper::GetEncryptedData(s.user.gid, rq.UniqueID, tables_->digest()))
        return Refuse(rp, "The claim does not check out");
    const int used = g.GetLuotGemFromAds();
    if (used >= other().LuotGetGemFromAd) return Refuse(rp, "No more video rewards today");
    if (!store_.InsertAdClaim(rq.UniqueID, s.user.gid, s.now.ticks))
        return Refuse(rp, "This claim was already paid");
    rp.Type = rq.Type;
    if (rq.Type == RewardType::GEM) {
        rp.Reward = std::max(0, other().WatchVideoGem);
        g.Gem = Add(g.Gem, rp.Reward);
    } else {
        rp.Reward = std::max(0, other().WatchVideoEnergy);
        g.TheLuc = Add(g.TheLuc, rp.Reward);
        RegenerateEnergy(s.profile, s.now);
    }
    g.UpdateGhiChuLuotGemAds(used + 1);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::RequestGetDailyRewards(Session& s, const HTTPGetDailyRewardsRequest& rq,
                                     HTTPGetDailyRewardsResponse& rp) {
    auto& g = s.gamer();
    const auto& o = other();
    if (rq.reward_index < 1 || rq.reward_index > 3) return Refuse(rp, "Unknown daily reward");
    if (g.IsGetDailyRewards()) return Refuse(rp, "The daily reward was taken today");
    int tier = 0;
    for (int threshold : o.DailyRewardsUpPoint)
        if (threshold <= g.PVPRankPoint) ++tier;
    auto amount = [&](const std::vector<int>& list) {
        const int* v = At(list, std::min(tier, static_cast<int>(list.size()) - 1));
        return v ? std::max(0, *v) : 0;
    };
    switch (rq.reward_index) {
        case 1:
            AddBattlePoints(g, amount(o.DailyRewardsExp));
            break;
        case 2:
            g.TheLuc = Add(g.TheLuc, amount(o.DailyRewardsEnergy));
            RegenerateEnergy(s.profile, s.now);
            break;
        default:
            g.Gold = Add(g.Gold, amount(o.DailyRewardsGold));
            break;
    }
    g.UpdateGhiChuDailyRewards(rq.reward_index);
    UpdateChapters(s.profile);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

namespace {

struct UnlockResult {
    int tier = 0;
    std::string name;
};

template <class E>
std::optional<std::string> BuyNode(const UnlockSystemConfig& cfg, const UnlockSystemTree<E>& tree,
                                   UnlockTreeEnum treeEnum, std::int64_t& mask, GamerInfo& g, int nodeId,
                                   UnlockResult& out) {
    const auto* node = tree.Find(static_cast<E>(nodeId));
    const int price = cfg.GetBPUnlock(treeEnum, nodeId);
    if (!node || price < 0) return "No such node";
    if (cfg.IsUnlock(treeEnum, nodeId, g)) return "The node is already unlocked";
    if (!cfg.IsParentUnlock(treeEnum, nodeId, g)) return "Unlock the node's parent first";
    if (g.BattlePoint < price) return "Not enough battle points";
    g.BattlePoint -= price;
    mask = CommonHelper::RaiseFlagLong(mask, nodeId);
    out.tier = NodeTier(cfg, tree, *node);
    out.name = node->Name;
    return std::nullopt;
}

std::optional<std::string> Unlock(const UnlockSystemConfig& cfg, GamerInfo& g, UnlockTreeEnum tree,
                                  int nodeId, UnlockResult& out) {
    switch (tree) {
        case UnlockTreeEnum::GUN_BASIC_TREE:
            return BuyNode(cfg, cfg.GunBasic_System, tree, g.GunBasicUnlock, g, nodeId, out);
        case UnlockTreeEnum::GUN_ADVANCE_TREE:
            return BuyNode(cfg, cfg.GunAdvance_System, tree, g.GunAdvanceUnlock, g, nodeId, out);
        case UnlockTreeEnum::CHARACTER_TREE:
            return BuyNode(cfg, cfg.Character_Sytem, tree, g.CharacterUnlock, g, nodeId, out);
    }
    return "No such tree";
}

// Battle points of the owned nodes of a tree (the advanced tree's start node is free and stays).
template <class E>
std::int64_t OwnedPrice(const UnlockSystemConfig& cfg, const UnlockSystemTree<E>& tree,
                        UnlockTreeEnum treeEnum, std::int64_t mask, int keep) {
    std::int64_t sum = 0;
    for (const auto& node : tree.NodeList) {
        const int id = static_cast<int>(node.GetNodeName());
        if (id != keep && CommonHelper::CheckFlagLong(mask, id))
            sum += std::max(0, cfg.GetBPUnlock(treeEnum, id));
    }
    return sum;
}

}  // namespace

Status Rules::MuaExp(Session& s, const HTTPMuaExpRequest& rq, HTTPMuaExpResponse& rp) {
    auto& g = s.gamer();
    if (rq.Exp < 1 || rq.Exp > 10'000'000) return Refuse(rp, "That many battle points cannot be bought");
    const int gems = CeilDiv(rq.Exp, other().GemToExp);
    if (gems <= 0) return Refuse(rp, "Battle points are not for sale");
    if (g.Gem < gems) return Refuse(rp, "Not enough gems");
    if (!Fits(g.BattlePoint, rq.Exp)) return Refuse(rp, "That many battle points cannot be held");
    g.Gem -= gems;
    AddBattlePoints(g, rq.Exp);
    UnlockResult result;
    if (auto why = Unlock(tables_->unlocks(), g, rq.Tree, rq.UpdateID, result)) return Refuse(rp, *why);
    UpdateChapters(s.profile);
    rp.gemsSpent = gems;
    rp.unlockTier = result.tier;
    rp.unlockNodeName = result.name;
    rp.UInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::UnlockUpdate(Session& s, const HTTPUnlockUpdateRequest& rq, HTTPUnlockUpdateResponse& rp) {
    // The token check has tied rq.GID to the requester: a player unlocks only their own nodes.
    UnlockResult result;
    if (auto why = Unlock(tables_->unlocks(), s.gamer(), rq.Tree, rq.UpdateID, result))
        return Refuse(rp, *why);
    rp.unlockTier = result.tier;
    rp.unlockNodeName = result.name;
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::ResetAllUnlockTree(Session& s, const HTTPResetAllUnlockTreeRequest&,
                                 HTTPResetAllUnlockTreeResponse& rp) {
    auto& g = s.gamer();
    const auto& cfg = tables_->unlocks();
    const int price = std::max(0, other().ResetAllUnlockTreeGem);
    if (g.Gem < price) return Refuse(rp, "Not enough gems");
    const int start = static_cast<int>(GunAdvanceUnlockEnum::GUN_ADVANCE_START);
    const std::int64_t refund =
        OwnedPrice(cfg, cfg.GunBasic_System, UnlockTreeEnum::GUN_BASIC_TREE, g.GunBasicUnlock, -1) +
        OwnedPrice(cfg, cfg.GunAdvance_System, UnlockTreeEnum::GUN_ADVANCE_TREE, g.GunAdvanceUnlock, start) +
        OwnedPrice(cfg, cfg.Character_Sytem, UnlockTreeEnum::CHARACTER_TREE, g.CharacterUnlock, -1);
    g.Gem -= price;
    g.BattlePoint = Add(g.BattlePoint, refund);
    g.GunBasicUnlock = 0;
    g.GunAdvanceUnlock = CommonHelper::RaiseFlagLong(0, start);
    g.CharacterUnlock = 0;
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::MuaGold(Session& s, const HTTPMuaGoldRequest& rq, HTTPMuaGoldResponse& rp) {
    auto& g = s.gamer();
    int gems = 0, gold = 0;
    if (rq.Type == MuaGoldType::SIMPLE) {
        if (rq.GoldCount < 1 || rq.GoldCount > 100'000'000)
            return Refuse(rp, "That much gold cannot be bought");
        gems = CeilDiv(rq.GoldCount, other().GemToGold);
        gold = rq.GoldCount;
        if (gems <= 0) return Refuse(rp, "Gold is not for sale");
    } else if (rq.Type == MuaGoldType::BUNDLE) {
        const auto* bundle = At(other().BundleList, rq.Level);
        if (!bundle) return Refuse(rp, "No such gold bundle");
        gems = std::max(0, bundle->Gem);
        gold = std::max(0, bundle->Gold);
    } else {
        return Refuse(rp, "Unknown purchase");
    }
    if (g.Gem < gems) return Refuse(rp, "Not enough gems");
    if (!Fits(g.Gold, gold)) return Refuse(rp, "That much gold cannot be held");
    g.Gem -= gems;
    g.Gold += gold;
    rp.GemNeed = gems;
    rp.GoldNeed = gold;
    rp.Level = rq.Level;
    rp.Type = rq.Type;
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

// ---- base attack

std::vector<BSNMapInfo> Rules::Maps(int gid) {
    std::vector<BSNMapInfo> out;
    for (const auto& stored : store_.ListMaps(gid))
        if (auto map = ReadMap(stored)) out.push_back(std::move(*map));
    return out;
}

std::optional<BSNMapInfo> Rules::OwnMap(const Session& s, int mapId) {
    auto stored = store_.LoadMap(mapId);
    if (!stored || stored->gid != s.user.gid) return std::nullopt;
    return ReadMap(*stored);
}

// The map a player defends with: the chosen base when it has units, else the first map with units,
// else the chosen base.
std::optional<BSNMapInfo> Rules::DefendingMap(int gid) {
    auto user = store_.LoadUser(gid);
    auto profile = user ? ReadProfile(*user) : std::nullopt;
    const int chosen = profile ? profile->Gamer.BaseMapID : 0;
    std::optional<BSNMapInfo> first, base;
    for (auto& map : Maps(gid)) {
        const bool units = CountUnits(map) > 0;
        if (map.ID == chosen) {
            if (units) return map;
            base = map;
        } else if (units && !first) {
            first = map;
        }
    }
    if (first) return first;
    if (base) return base;
    auto all = Maps(gid);
    if (!all.empty()) return all.front();
    return std::nullopt;
}

bool Rules::StoreMap(const BSNMapInfo& map) {
    return store_.SaveMap(map.ID, CountUnits(map), platform::ToJsonText(map));
}

std::vector<CuuThuInfo> Rules::RevengeList(const Session& s) {
    std::vector<CuuThuInfo> out;
    for (const auto& e : store_.ListRevenge(s.user.gid, s.now.ticks))
        if (auto info = platform::FromJsonText<CuuThuInfo>(e.data)) out.push_back(std::move(*info));
    return out;
}

std::optional<StoredRevenge> Rules::RevengeEntry(const Session& s, int targetGid) {
    for (auto& e : store_.ListRevenge(s.user.gid, s.now.ticks))
        if (e.targetGid == targetGid) return e;
    return std::nullopt;
}

Status Rules::RequestBSNAttack(Session& s, const HTTP_BSNAttackRequest&, HTTP_BSNAttackResponse& rp) {
    auto& g = s.gamer();
    const auto& cfg = bsn();
    if (g.Gold < cfg.GoldPerRematch) return Refuse(rp, "Not enough gold");
    const int gap = std::max(0, cfg.MaxRankPointGap);
    auto candidates =
        store_.FindDefenders(s.user.gid, Add(g.BSNRankPoint, -gap), Add(g.BSNRankPoint, gap), 100);
    if (candidates.empty())
        candidates = store_.FindDefenders(s.user.gid, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max(), 100);
    if (candidates.empty()) return Refuse(rp, "No base to attack");
    const int defenderGid =
        candidates[static_cast<std::size_t>(RandomInt(0, static_cast<int>(candidates.size()) - 1))];
    Session defender;
    std::string error;
    if (!LoadSession(defenderGid, defender, error)) return Status::E_SERVER_EXCEPTION;
    auto map = DefendingMap(defenderGid);
    if (!map) return Refuse(rp, "No base to attack");
    g.Gold -= std::max(0, cfg.GoldPerRematch);
    s.profile.Attack = PendingAttack{defenderGid, map->ID, defender.gamer().Gold, false};
    rp.potentialGold = defender.gamer().Gold;
    rp.defenderDisplayName = defender.gamer().DisplayName;
    rp.mapDef = std::move(map);
    rp.updateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::RequestBSNGunUpgrade(Session& s, const HTTP_BSNGunUpgradeRequest& rq,
                                   HTTP_BSNGunUpgradeResponse& rp) {
    const auto* cfg = bsn().GetGunConfig(static_cast<WeaponName>(rq.RequestedGunType));
    if (!cfg) return Refuse(rp, "No such gun");
    auto& g = s.gamer();
    auto it = std::find_if(s.profile.Guns.begin(), s.profile.Guns.end(),
                           [&](const BSNGunInfo& gun) { return gun.Type == rq.RequestedGunType; });
    const int level = it == s.profile.Guns.end() ? 0 : it->Level;
    const int steps = static_cast<int>(cfg->UpgradeInformation.size());
    rp.RequestedGunType = rq.RequestedGunType;
    int price = -1;
    if (level < steps)
        price = cfg->UpgradeInformation[static_cast<std::size_t>(level)].GoldRequired;
    else if (level == steps && cfg->GetSpecialUpgrade())
        price = cfg->GetSpecialUpgrade()->GoldRequired;
    if (price < 0) {
        rp.Success = false;  // fully upgraded
        rp.updateUserInfo = UserInfo(s);
        return Status::OK;
    }
    if (g.Gold < price) return Refuse(rp, "Not enough gold");
    g.Gold -= price;
    if (it == s.profile.Guns.end())
        s.profile.Guns.push_back({s.profile.NextRecordId++, s.user.gid, rq.RequestedGunType, 1});
    else
        ++it->Level;
    rp.Success = true;
    rp.updateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::RequestBSNEquippingGun(Session& s, const HTTP_BSNGunEquipRequest& rq,
                                     HTTP_BSNGunEquipResponse& rp) {
    const bool owned = std::any_of(s.profile.Guns.begin(), s.profile.Guns.end(), [&](const BSNGunInfo& gun) {
        return gun.Type == rq.RequestedGunType && gun.Level > 0;
    });
    if (!owned) return Refuse(rp, "That gun is not yours");
    s.gamer().BsnEquippedGun = rq.RequestedGunType;
    rp.RequestedGunType = rq.RequestedGunType;
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::RequestGetCuuThuList(Session& s, const HTTPGetCuuThuListRequest&,
                                   HTTPGetCuuThuListResponse& rp) {
    s.gamer().RemoveGhiChuRevenge();  // the notice has been seen
    rp.CuuThuList = RevengeList(s);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::RequestGetCuuThuBase(Session& s, const HTTPGetCuuThuBaseRequest& rq,
                                   HTTPGetCuuThuBaseResponse& rp) {
    if (!RevengeEntry(s, rq.TargetGID)) return Refuse(rp, "That player is not on your revenge list");
    Session target;
    std::string error;
    if (!LoadSession(rq.TargetGID, target, error)) return Refuse(rp, "That player is gone");
    auto map = DefendingMap(rq.TargetGID);
    if (!map) return Refuse(rp, "That player has no base");
    s.profile.Attack = PendingAttack{rq.TargetGID, map->ID, target.gamer().Gold, true};
    rp.TargetBase = std::move(map);
    rp.TargetUserGold = target.gamer().Gold;
    rp.TargetName = target.gamer().DisplayName;
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::RequestGetCuuThuReplay(Session& s, const HTTPGetCuuThuReplayRequest& rq,
                                     HTTPGetCuuThuReplayResponse& rp) {
    const auto entry = RevengeEntry(s, rq.TargetGID);
    if (!entry) return Refuse(rp, "That player is not on your revenge list");
    auto text = entry->replayId ? store_.LoadReplay(entry->replayId) : std::nullopt;
    auto replay = text ? platform::FromJsonText<MissionReplayBinaryString>(*text) : std::nullopt;
    if (!replay) return Refuse(rp, "No replay was recorded of that attack");
    rp.Replay = std::move(replay);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::RequestRemoveCuuThu(Session& s, const HTTPRemoveCuuThuRequest& rq,
                                  HTTPRemoveCuuThuResponse& rp) {
    if (!RevengeEntry(s, rq.TargetID) || !store_.RemoveRevenge(s.user.gid, rq.TargetID))
        return Refuse(rp, "That player is not on your revenge list");
    rp.CuuThuList = RevengeList(s);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::BSNOpenChest(Session& s, const HTTPBSNOpenChestRequest&, HTTPBSNOpenChestResponse& rp) {
    auto& g = s.gamer();
    const auto& cfg = bsn();
    if (g.DailyOpenedChest >= cfg.MaxChestsPerDay) return Refuse(rp, "No more chests today");
    if (g.BattlePoint < cfg.BpCostPerChest) return Refuse(rp, "Not enough battle points");
    g.BattlePoint -= std::max(0, cfg.BpCostPerChest);
    ++g.DailyOpenedChest;
    rp.RewardGold = std::max(0, cfg.GetBonusGold(RandomInt(1, 100)));
    g.Gold = Add(g.Gold, rp.RewardGold);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::BSNUpgradeSoldier(Session& s, const HTTPBSNUpgradeSoldierRequest& rq,
                                HTTPBSNUpgradeSoldierResponse& rp) {
    const auto& cfg = bsn();
    const auto* enemy = cfg.GetEnemyConfig(rq.Type);
    if (!enemy) return Refuse(rp, "No such unit");
    auto& g = s.gamer();
    auto it = std::find_if(s.profile.Soldiers.begin(), s.profile.Soldiers.end(),
                           [&](const BSNSoldierInfo& u) { return u.Type == rq.Type; });
    const int level = it == s.profile.Soldiers.end() ? 0 : it->Level;
    if (rq.Level != level) return Refuse(rp, "The unit's level has changed; refresh and try again");
    const auto* next = At(enemy->LevelBasedCfgList, level);  // level L + 1 sits at index L
    if (!next) return Refuse(rp, "The unit is at its top level");
    if (g.Gold < next->UpgradeCost) return Refuse(rp, "Not enough gold");
    g.Gold -= std::max(0, next->UpgradeCost);
    if (it == s.profile.Soldiers.end()) {
        s.profile.Soldiers.push_back({s.profile.NextRecordId++, s.user.gid, rq.Type, 1});
        it = std::prev(s.profile.Soldiers.end());
        rp.isUnlock = true;
    } else {
        ++it->Level;
    }
    rp.ID = it->ID;
    rp.Type = it->Type;
    rp.Level = it->Level;
    rp.UsedGold = std::max(0, next->UpgradeCost);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::BSNUnlockSpawnPoint(Session& s, const HTTPBSNUnlockSpawnPointRequest& rq,
                                  HTTPBSNUnlockSpawnPointResponse& rp) {
    auto map = OwnMap(s, rq.MapID);
    if (!map) return Refuse(rp, "That map is not yours");
    const auto* layout = bsn().GetLayoutConfig(map->Layout);
    if (!layout || rq.SlotUnlock < 0 || rq.SlotUnlock >= std::min(10, layout->MaxSpawnPoint))
        return Refuse(rp, "No such spawn point");
    if (BSNMapInfo::IsSlotUnlocked(map->SlotUnlockedStatus, rq.SlotUnlock))
        return Refuse(rp, "The spawn point is open already");
    const int* price = At(layout->SpawnPointsUnlockPrice,
                          BattleSimulationConfig::GetNumberOfSetBits(map->SlotUnlockedStatus));
    if (!price) return Refuse(rp, "No more spawn points can be opened");
    auto& g = s.gamer();
    if (g.Gold < *price) return Refuse(rp, "Not enough gold");
    g.Gold -= std::max(0, *price);
    map->SlotUnlockedStatus = CommonHelper::RaiseFlag(map->SlotUnlockedStatus, rq.SlotUnlock);
    if (!StoreMap(*map)) return Status::E_SERVER_EXCEPTION;
    rp.MapID = map->ID;
    rp.SlotUnlock = rq.SlotUnlock;
    rp.UnlockStatus = map->SlotUnlockedStatus;
    rp.UsedGold = std::max(0, *price);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::BSNUnlockWave(Session& s, const HTTPBSNUnlockWaveRequest& rq, HTTPBSNUnlockWaveResponse& rp) {
    auto map = OwnMap(s, rq.MapID);
    if (!map) return Refuse(rp, "That map is not yours");
    const auto* layout = bsn().GetLayoutConfig(map->Layout);
    if (!layout) return Refuse(rp, "The map has an unknown layout");
    if (rq.WaveNumber != map->WaveNuber) return Refuse(rp, "Open the waves in order");
    if (map->WaveNuber >= bsn().MaxWave) return Refuse(rp, "The map has every wave");
    const int* price = At(layout->WaveUnlockPrice, rq.WaveNumber);
    if (!price) return Refuse(rp, "That wave cannot be opened");
    auto& g = s.gamer();
    if (g.Gold < *price) return Refuse(rp, "Not enough gold");
    g.Gold -= std::max(0, *price);
    ++map->WaveNuber;
    while (static_cast<int>(map->listWaveInfo.size()) < map->WaveNuber) {
        BSNMapInfo::BSNWaveInfo wave;
        wave.ID = static_cast<int>(map->listWaveInfo.size()) + 1;
        wave.MID = map->ID;
        map->listWaveInfo.push_back(wave);
    }
    if (!StoreMap(*map)) return Status::E_SERVER_EXCEPTION;
    rp.MapID = map->ID;
    rp.WaveUnlock = map->WaveNuber;
    rp.WaveNumber = rq.WaveNumber;
    rp.UsedGold = std::max(0, *price);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::BSNUnlockMap(Session& s, const HTTPBSNUnlockMapRequest& rq, HTTPBSNUnlockMapResponse& rp) {
    const auto* layout = bsn().GetLayoutConfig(rq.Layout);
    if (!layout) return Refuse(rp, "No such layout");
    for (const auto& map : store_.ListMaps(s.user.gid))
        if (map.layout == rq.Layout) return Refuse(rp, "The layout is yours already");
    auto& g = s.gamer();
    if (g.Gold < layout->UnlockPrice) return Refuse(rp, "Not enough gold");
    g.Gold -= std::max(0, layout->UnlockPrice);
    if (CreateMap(s.user.gid, rq.Layout) == 0) return Status::E_SERVER_EXCEPTION;
    rp.Layout = rq.Layout;
    rp.UsedGold = std::max(0, layout->UnlockPrice);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::BSNSaveMap(Session& s, const HTTPBSNSaveMapRequest& rq, HTTPBSNSaveMapResponse& rp) {
    if (!rq.Map) return Refuse(rp, "No map to save");
    auto stored = OwnMap(s, rq.Map->ID);
    if (!stored) return Refuse(rp, "That map is not yours");
    if (rq.Map->Layout != stored->Layout) return Refuse(rp, "The map's layout cannot change");
    if (rq.Type != SaveMapType::SAVE && rq.Type != SaveMapType::TEST) return Refuse(rp, "Unknown save");
    const auto& cfg = bsn();
    const auto* layout = cfg.GetLayoutConfig(stored->Layout);
    if (!layout) return Refuse(rp, "The map has an unknown layout");
    if (static_cast<int>(rq.Map->listWaveInfo.size()) > stored->WaveNuber)
        return Refuse(rp, "The map has more waves than are open");
    BSNMapInfo map = *stored;
    map.listWaveInfo.clear();
    for (int w = 0; w < stored->WaveNuber; ++w) {
        BSNMapInfo::BSNWaveInfo wave;
        wave.ID = w + 1;
        wave.MID = map.ID;
        if (w < static_cast<int>(rq.Map->listWaveInfo.size())) {
            const auto& given = rq.Map->listWaveInfo[static_cast<std::size_t>(w)];
            std::map<int, int> perType;
            int units = 0;
            for (int slot = 1; slot <= 10; ++slot) {
                const auto unit = BSNMapInfo::GetSlotData(given.GetSlot(slot));
                if (!unit) continue;
                if (slot > layout->MaxSpawnPoint ||
                    !BSNMapInfo::IsSlotUnlocked(map.SlotUnlockedStatus, slot - 1))
                    return Refuse(rp, "A unit stands on a closed spawn point");
                const auto owned =
                    std::find_if(s.profile.Soldiers.begin(), s.profile.Soldiers.end(),
                                 [&](const BSNSoldierInfo& u) { return u.Type == unit->SoldierType; });
                if (owned == s.profile.Soldiers.end() || unit->SoldierLevel < 1 ||
                    unit->SoldierLevel > owned->Level)
                    return Refuse(rp, "A unit is not yours at that level");
                const int limit = unit->SoldierType < 10 ? cfg.MaxEnemyPerType : cfg.MaxSpecialEnemyPerType;
                if (++perType[unit->SoldierType] > limit)
                    return Refuse(rp, "Too many units of one kind in a wave");
                if (++units > cfg.MaxEnemyPerWave) return Refuse(rp, "Too many units in a wave");
                wave.SetSlotData(slot, BSNMapInfo::SetSlotData(*unit));
            }
        }
        map.listWaveInfo.push_back(std::move(wave));
    }
    if (!StoreMap(map)) return Status::E_SERVER_EXCEPTION;
    s.gamer().BaseMapID = map.ID;
    rp.Map = map;
    rp.Type = rq.Type;
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

}  // namespace gameserver
