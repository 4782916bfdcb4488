// The test game server's rules: sessions, the user data of a reply, and the currencies every
// operation group spends. The client asks and shows; the server decides. The rules of each group
// sit in their own file: RulesAccount.cpp (logins and linked accounts), RulesMission.cpp (starts,
// ends, revives, boss fights), RulesEconomy.cpp (purchases, videos, rewards, unlock trees) and
// RulesBaseAttack.cpp (maps, searches, chests, the base editor's purchases).
//
// - One server day is a calendar date of the server clock. On the first request of a new day the
//   daily note is cleared (the revenge notice stays), as are the day's chest and loss counters.
// - Energy grows by one every "SoPhutHoiTheLuc" minutes up to "MaxTheLuc" ("RemainTime1TheLuc"
//   tells the time to the next point); while "UnlimitedTheLucTime" lies ahead, missions cost none.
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
#include "RulesCommon.h"
#include "engine/Log.h"
#include "foundation/CommonHelper.h"
#include "platform/Digest.h"

namespace gameserver {

using namespace game;
using namespace detail;
using platform::DateTime;
using platform::TimeSpan;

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

std::optional<MissionDetails> Rules::ReadDetails(const StoredGameKey& key) {
    return details_.Read(key.key, key.data);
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

bool Rules::Save(Session& s, SaveMode mode) {
    const auto& g = s.profile.Gamer;
    s.user.deviceId = g.DeviceID;
    s.user.googleId = g.GoogleID;
    s.user.appleId = g.AppleID;
    s.user.facebookId = g.FacebookID;
    s.user.rankPoints = g.BSNRankPoint;
    s.user.profile = ProfileText(s.profile);  // s.profile is now what the text reads back as
    if (!store_.SaveUser(s.user, s.saved)) return false;
    if (mode == SaveMode::Last) {
        // The session ends here: its profile goes to the memo as it is, without a copy.
        written_.push_back({s.user.gid, std::move(s.user.profile), std::move(s.profile)});
        return true;
    }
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
    // The reply tells dates to the second; the record holds them so too, so that the text kept for
    // the player (WriteUserInfo) serves for as long as nothing it shows changed.
    for (DateTime* d : {&u.Gamer->RegisterTime, &u.Gamer->LastLoginTime, &u.Gamer->LastTimeBiCuop,
                        &u.Gamer->LastTimeGetTheLuc, &u.Gamer->UnlimitedTheLucTime})
        if (d->ticks >= 0 && d->ticks <= DateTime::kMaxTicks) d->ticks -= d->ticks % TimeSpan::kTicksPerSecond;
    u.ChapterInfoList = s.profile.Chapters;
    u.BSNMapInfoList = Maps(s.user.gid);
    u.BSNSoldierInfoList = s.profile.Soldiers;
    u.BSNGunInfoList = s.profile.Guns;
    return u;
}

void Rules::WriteUserInfo(platform::JsonWriter& w, const HTTPUserInfo& u) {
    // The clock is the record's last member: the kept text runs up to its value.
    static constexpr std::string_view kClock = "ResponseServerTime";
    std::shared_ptr<const UserText> kept;
    {
        std::lock_guard lock(userTextsMutex_);
        if (auto it = userTexts_.find(u.GID); it != userTexts_.end()) kept = it->second;
    }
    if (kept && platform::SameJsonTextBut(kept->user, u, kClock)) {
        w.Raw(kept->head);
        w.Date(u.ResponseServerTime);
        w.Char('}');
        return;
    }
    std::string text;
    text.reserve(kept ? kept->head.size() + 64 : 4096);
    platform::AppendJsonText(text, u);
    w.Raw(text);
    const std::string key = ",\"" + std::string(kClock) + "\":";
    const std::size_t at = text.rfind(key);
    static constexpr std::size_t kDateText = sizeof "\"MM/dd/yyyy HH:mm:ss\"" - 1;
    if (at == std::string::npos || text.size() != at + key.size() + kDateText + 1) return;
    auto fresh = std::make_shared<UserText>();
    fresh->user = u;
    text.resize(at + key.size());
    fresh->head = std::move(text);
    std::lock_guard lock(userTextsMutex_);
    if (userTexts_.size() >= kUserTextCapacity && !userTexts_.count(u.GID)) userTexts_.clear();  // bounded, simply
    userTexts_[u.GID] = std::move(fresh);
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

}  // namespace gameserver
