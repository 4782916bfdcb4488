// The rules of missions.
//
// - A start costs the mode's energy ("Other" table) and hands out a fresh game key; an end is
//   accepted once per key (status 5 with the current user data on a repeat, and for a key that a
//   restart replaced). A restart costs the mode's restart energy and replaces the key; a revive
//   costs the mode's revive gems, 10, 15, 20, ... more for each revive taken before in the mission
//   (a boss fight allows "SoLanHoiSinh" free revives).
// - Story: the chapter must be open and the mission's predecessor cleared. Farm: the farm cycle's
//   rows are those of the chapters up to the latest cleared one (the cycle popup's strip); the
//   asked row when it is one of them (a row done this cycle replays without counting twice), else
//   a weighted draw among those not done yet; a cycle ends when every one of them is done. Weekly
//   event: the current week's first mission not yet cleared. Player versus player: needs the
//   mission of the table's gate cleared; the opponent is a recorded run of another player (the
//   player's own when nobody else has one). Challenge: the day's drawn mission only. Endless: once
//   per server day, counted from the run's start (a run left without its end was the day's run).
//   Base attack: only the base found by the last search ("GoldPerRematch" gold each, a base with
//   units within "MaxRankPointGap" rank points when there is one) or revenge request, for
//   "GoldPerAttack" gold and the energy.
// - A win pays what the mission-complete popup lists (foundation/MissionRewards.h): the run's
//   battle points, capped at "MaxBattlePointReward", plus the mode's bonus: a story mission's "BP"
//   on its first clear, a farm row's "BP", the week's "BPPerWin", "PVPWinBP", in endless survival
//   the step's points per kill times the kills; none for a challenge. The multiplier costs the
//   mode's gems and multiplies each row it offered by "NhanKetQuaHeso" (the run, the bonus, the
//   experience and a match's rank points). "AddLoseBP" (capped the same way) is paid with any end.
//   Battle points are also experience: levels follow "MaxExp" and each level gained pays
//   "GemThuongLenLevel" gems. A match moves the rank points by "PvPWinPoint" / "PVPLosePoint"; a
//   weekly event also pays its row's "GemPerWin"; an endless run the gems of its step
//   ("EndlessRewardKC") and the day's result is its kills. Clearing every mission of a chapter
//   clears it; the next chapter opens once the player's level reaches its "levelRequireUnlock".
// - Boss fight: once per server day, once the gate mission is cleared; the reward is the best rank
//   the damage earns among the fights of the last "HourGetTop" hours.
// - The limited modes (farm, weekly event, challenge, endless) hold one open game key each: a start
//   ends the player's open keys of its mode, whose ends then get status 5, so however many are
//   opened, one mission pays. A challenge mission ended that way was left without its end: the
//   streak breaks (as it does when the client reports such a mission).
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
#include "foundation/MissionRewards.h"
#include "platform/Digest.h"

namespace gameserver {

using namespace game;
using namespace detail;
using platform::DateTime;
using platform::TimeSpan;

// ---- missions

namespace {

// The modes that allow one open game key at a time.
bool OneOpenKey(MISSION_TYPE type) {
    return type == MISSION_TYPE::FARM || type == MISSION_TYPE::WEEKLY_EVENT ||
           type == MISSION_TYPE::CHALLENGE || type == MISSION_TYPE::ENDLESS;
}

// What an ended key keeps of its details: what the answer to a late end of it tells (the mode,
// chapter and mission), so that the keys kept for that answer stay small. It reads back as details
// with the other members at their defaults.
std::string EndedDetails(const MissionDetails& m) {
    return "{\"Type\":" + std::to_string(static_cast<int>(m.Type)) +
           ",\"ChapterIdx\":" + std::to_string(m.ChapterIdx) +
           ",\"MissionIdx\":" + std::to_string(m.MissionIdx) + "}";
}

}  // namespace

std::optional<int> Rules::EndOpenKeys(int gid, MISSION_TYPE type) {
    int ended = 0;
    for (const auto& key : store_.OpenGameKeys(gid)) {
        const auto m = ReadDetails(key);
        if (!m || m->Type != type) continue;
        if (!store_.EndGameKey(key.key, EndedDetails(*m))) return std::nullopt;
        ++ended;
    }
    return ended;
}

int Rules::DrawChallengeMission(Session& s) {
    const auto& table = tables_->config().ChallengeMissionCfgList();
    if (!table || table->empty()) return -1;
    const int cleared = LatestClearedChapter(s.profile);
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
        // A challenge mission left without an end breaks the streak, and its key can no longer end.
        if (!EndOpenKeys(s.user.gid, MISSION_TYPE::CHALLENGE)) return Status::E_SERVER_EXCEPTION;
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

int Rules::StoreRun(Session& s, int kind, std::string_view scene, game::MissionReplayBinaryString run) {
    return StoreCheckedRun(s, kind, scene, std::move(run));
}

Status Rules::OpenMission(Session& s, const MissionDetails& m, HTTPStartMissionResponse& rp) {
    StoredGameKey key{RandomHex(16), s.user.gid, GameKeyState::Open, DetailsText(m)};
    if (!store_.InsertGameKey(key)) return Status::E_SERVER_EXCEPTION;
    // The mapper's text reads back as `m` (a weight that is no number would be written as null).
    if (std::isfinite(m.MapWeight)) details_.Remember(key.key, key.data, m);
    s.gamer().SoLanHoiSinhTrongMotMission = 0;
    rp.GameKey = key.key;
    rp.SceneName = m.SceneName;
    rp.ChapterIdx = m.ChapterIdx;
    rp.MissionIdx = m.MissionIdx;
    rp.Type = m.Type;
    rp.LoaiBoss = m.LoaiBoss;
    if (m.ReplayID) s.servedRun = store_.LoadReplay(m.ReplayID);  // read into rp.Replay by the front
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
    bool endlessToday = false;
    switch (rq.Type) {
        case MISSION_TYPE::STORY:
            if (StartStory(s, rq, m, why) != Status::OK) return Refuse(rp, why);
            break;
        case MISSION_TYPE::FARM: {
            // The cycle's rows are the strip's: those of the chapters up to the latest cleared one.
            const auto& table = cfg.FarmMissionCfgList();
            if (!table) return Refuse(rp, "No farm missions");
            const int cleared = LatestClearedChapter(s.profile);
            auto inCycle = [&](int i) {
                const auto* r = At(*table, i);
                return r && r->Chapter <= cleared;
            };
            int pick = rq.MissionIdx;
            if (!inCycle(pick)) {
                std::vector<const FarmMissionConfig*> rows;
                std::vector<int> index;
                for (int i = 0; i < static_cast<int>(table->size()); ++i)
                    if (inCycle(i) && !CommonHelper::CheckFlagLong(g.FarmStatus, i)) {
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
            endlessToday = true;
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
            m.MapWeight = attack.MapWeight;  // the map found is the one fought and weighed
            m.Revenge = attack.Revenge;
            m.SceneName = layout->UnitySceneName;
            s.profile.Attack.reset();
            break;
        }
        default:
            return Refuse(rp, "Start a boss fight with StartBossMission");
    }
    if (!SpendEnergy(s, EnergyCost(other(), rq.Type))) return Refuse(rp, "Not enough energy");
    // The day's run counts from its start: a run left without its end was the day's run too.
    if (endlessToday) g.UpdateGhiChuEndlessDone(0, s.now);
    if (OneOpenKey(rq.Type)) {
        const auto ended = EndOpenKeys(s.user.gid, rq.Type);
        if (!ended) return Status::E_SERVER_EXCEPTION;
        if (*ended > 0 && rq.Type == MISSION_TYPE::CHALLENGE) g.LostStreak();
    }
    return OpenMission(s, m, rp);
}

Status Rules::RestartMission(Session& s, const HTTPStartMissionRequest&, HTTPStartMissionResponse& rp) {
    auto key = store_.LatestOpenGameKey(s.user.gid);
    auto m = key ? ReadDetails(*key) : std::nullopt;
    if (!m) return Refuse(rp, "No mission to restart");
    if (!SpendEnergy(s, RestartCost(other(), m->Type))) return Refuse(rp, "Not enough energy");
    if (!store_.EndGameKey(key->key, EndedDetails(*m)))
        return Status::E_SERVER_EXCEPTION;  // the restart replaces it
    m->Revives = 0;
    return OpenMission(s, *m, rp);
}

Status Rules::MissionHoiSinh2(Session& s, const HTTPHoiSinhRequest&, HTTPHoiSinhResponse& rp) {
    auto key = store_.LatestOpenGameKey(s.user.gid);
    auto m = key ? ReadDetails(*key) : std::nullopt;
    if (!m) return Refuse(rp, "No mission to revive in");
    auto& g = s.gamer();
    if (m->Type == MISSION_TYPE::BOSS) {
        const auto* boss = other().GetBossConfig(m->LoaiBoss);
        if (!boss || m->Revives >= boss->SoLanHoiSinh) return Refuse(rp, "No revives left in this fight");
    }
    // What the defeat popup's revive button shows: the mode's base, more for every revive taken.
    const int base = ReviveCost(other(), m->Type);
    const int cost = m->Type == MISSION_TYPE::BOSS ? base : rewards::ReviveGems(base, m->Revives);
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
    if (rq.Replay) replayId = StoreRun(s, 1, m.SceneName, *rq.Replay);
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
    auto m = ReadDetails(*key);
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
    const bool multiplied = rq.IsWin && rq.IsUseMultiBP;
    if (multiplied) {
        const auto cost = MultiplierCost(o, m->Type);
        if (!cost) return Refuse(rp, "This mode has no reward multiplier");
        if (g.Gem < *cost) return Refuse(rp, "Not enough gems");
        g.Gem -= std::max(0, *cost);
    }
    const int factor = multiplied ? o.NhanKetQuaHeso : 1;
    // A win pays what its mission-complete popup lists: the run's points plus the mode's bonus
    // (both times the multiplier's factor when it was paid), as battle points and experience.
    int bp = 0;
    int gems = 0;
    const int kills = std::max(0, rq.EnemyKills);
    if (rq.IsWin) {
        const ChapterInfo* chapter = Chapter(s.profile, m->ChapterIdx);
        const bool firstClear =
            m->Type == MISSION_TYPE::STORY && chapter && !MissionCleared(*chapter, m->MissionIdx);
        const int bonus = rewards::WinBonus(tables_->config(), m->Type, m->ChapterIdx, m->MissionIdx,
                                            firstClear, kills)
                              .value_or(0);
        // The popup's OK reports the total of an endless run (a challenge's has no bonus) once the
        // first chapter is cleared, and the run's own points otherwise.
        const ChapterInfo* first = Chapter(s.profile, 0);
        const bool claimIsTotal = m->Type == MISSION_TYPE::ENDLESS && first &&
                                  first->Status == ChapterStatusEnum::CLEAR;
        const int run = claimIsTotal ? std::max(0, Add(rq.BP, -static_cast<std::int64_t>(bonus))) : rq.BP;
        bp = rewards::Multiplied(Add(ClampReward(run), bonus), factor);
    }
    switch (m->Type) {
        case MISSION_TYPE::STORY:
            if (rq.IsWin) {
                if (auto* c = Chapter(s.profile, m->ChapterIdx))
                    c->MissionStatus = CommonHelper::RaiseFlag(c->MissionStatus, m->MissionIdx);
                const auto mission = tables_->config().GetMissionConfigFromSceneName(m->SceneName);
                if (rq.Replay && mission && mission->PVPable) StoreRun(s, 0, m->SceneName, *rq.Replay);
            }
            break;
        case MISSION_TYPE::FARM:
            if (rq.IsWin) {
                // A cycle ends when every row of the chapters up to the latest cleared one is done.
                g.FarmStatus = CommonHelper::RaiseFlagLong(g.FarmStatus, m->MissionIdx);
                const auto& table = tables_->config().FarmMissionCfgList();
                const int cleared = LatestClearedChapter(s.profile);
                bool all = table && !table->empty() && cleared >= 0;
                for (int i = 0; table && i < static_cast<int>(table->size()) && all; ++i)
                    if ((*table)[static_cast<std::size_t>(i)].Chapter <= cleared)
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
                gems += row ? row->GemPerWin : 0;
            }
            break;
        case MISSION_TYPE::PVP:
            if (rq.IsWin) {
                g.PVPRankPoint = Add(g.PVPRankPoint, rewards::Multiplied(o.PvPWinPoint, factor));
                if (rq.Replay) StoreRun(s, 0, m->SceneName, *rq.Replay);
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
        case MISSION_TYPE::ENDLESS:
            // The gems of the run's step, and the day's result in kills.
            gems += rewards::EndlessStepFor(kills, o).gem;
            g.UpdateGhiChuEndlessDone(kills, s.now);
            break;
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
    AddBattlePoints(g, bp);
    AddBattlePoints(g, ClampReward(rq.AddLoseBP));
    UpdateChapters(s.profile);
    if (!store_.EndGameKey(key->key, EndedDetails(*m))) return Status::E_SERVER_EXCEPTION;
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
    auto m = ReadDetails(*key);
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
    if (!store_.EndGameKey(key->key, EndedDetails(*m))) return Status::E_SERVER_EXCEPTION;
    rp.PhanThuong = reward;
    rp.BossInfo = info;
    rp.UInfo = UserInfo(s);
    return Status::OK;
}
#endif

}  // namespace gameserver
