// The rules of logins and accounts.
//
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
#include "Rules.h"

#include <fmt/format.h>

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
    if (options_.startWeeklyEvent) {  // an hour into that week, past the delay of the first event
        const TimeSpan delay = g.FirstWeeklyEventStart() - g.RegisterTime;
        g.RegisterTime =
            s.now - delay - TimeSpan::FromDays(7.0 * *options_.startWeeklyEvent) - TimeSpan::FromHours(1);
    }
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
    if (const auto& chapters = tables_->config().ChapterCfgList()) {
        const int count = static_cast<int>(chapters->size());
        const int startChapter = std::clamp(options_.startClearedChapters, 0, count);
        std::int64_t firstWins = 0;  // battle points of the first wins of the missions placed as cleared
        for (std::size_t i = 0; i < chapters->size(); ++i) {
            const int idx = static_cast<int>(i);
            ChapterInfo c;
            c.ID = idx + 1;
            c.ChapterIdx = idx;
            c.Status = i == 0 ? ChapterStatusEnum::OPEN : ChapterStatusEnum::LOCK;
            const int cleared = idx < startChapter    ? static_cast<int>((*chapters)[i].ListMission.size())
                                : idx == startChapter ? options_.startClearedMissions
                                                      : 0;
            for (int m = 0; m < cleared && m < 31; ++m) {
                c.MissionStatus = CommonHelper::RaiseFlag(c.MissionStatus, m);
                if (options_.startWithRewards && m < static_cast<int>((*chapters)[i].ListMission.size()))
                    firstWins += (*chapters)[i].ListMission[static_cast<std::size_t>(m)].BP;
            }
            s.profile.Chapters.push_back(c);
        }
        // What those first wins paid, as experience too (the levels, and their gems, it brought).
        AddBattlePoints(g,
                        static_cast<int>(std::min<std::int64_t>(firstWins, std::numeric_limits<int>::max())));
        // A player who got to a later chapter has the level it asks; the chapters then clear
        // and open one after the other by the campaign's rules.
        if (count > 0 && startChapter > 0)
            g.Level = std::max(
                g.Level,
                (*chapters)[static_cast<std::size_t>(std::min(startChapter, count - 1))].levelRequireUnlock);
        for (int pass = 0; pass <= startChapter; ++pass) UpdateChapters(s.profile);
    }
    if (options_.startChallenge) {
        const auto& table = tables_->config().ChallengeMissionCfgList();
        const auto* row = table ? At(*table, *options_.startChallenge) : nullptr;
        int clearedChapter = 0;
        for (const auto& c : s.profile.Chapters)
            if (c.Status == ChapterStatusEnum::CLEAR) clearedChapter = std::max(clearedChapter, c.ChapterIdx);
        if (row && row->Chapter <= clearedChapter)
            g.UpdateGhiChuChallengeFromMission(*options_.startChallenge);
        else
            engine::Log::Warn(
                "gameserver: challenge mission {} is not one a new account can draw; drawn instead",
                *options_.startChallenge);
    }
    if (!bsn().EnemyCfgList.empty())
        s.profile.Soldiers.push_back({s.profile.NextRecordId++, gid, bsn().EnemyCfgList.front().Type, 1});
    s.profile.Guns.push_back({s.profile.NextRecordId++, gid, static_cast<int>(bsn().DefaultWeaponType), 1});
    if (!bsn().LayoutCfgList.empty()) g.BaseMapID = CreateMap(gid, bsn().LayoutCfgList.front().ID);
    s.profile.NoteDay = DayOf(s.now);
    RegenerateEnergy(s.profile, s.now);
    NoteAfterCommit(fmt::format("gameserver: new account {}", gid));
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

}  // namespace gameserver
