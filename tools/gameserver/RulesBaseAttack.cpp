// The rules of the base-attack mode.
//
// - A found base (an opponent's or a revenge target's) announces the gold at stake: the defender's
//   gold above "DefenderMinimumGoldRemaining", which the client shows and weighs as the defender's
//   gold. A won base attack pays trunc(W × trunc(P/100 × D / M)) gold, where M is the weight of the
//   map shown with the base and D the gold at stake, both as the server kept them when the base was
//   found (a map the defender saves meanwhile is not the one fought), P is
//   "MaxAchievedGoldPercentage" and W the claimed weight capped at M × "HeadshotGoldBonusRate";
//   never more than D × P/100 × that rate, and the defender always keeps
//   "DefenderMinimumGoldRemaining". The defender loses that gold, gets the attacker on the revenge
//   list for "DaysToRemoveRevenge" days (with the attack's replay) and the revenge notice, which
//   reading the list clears; rank points move by the table's attack and defence results. A revenge
//   base or replay is served only for a player on the requester's own list.
// - Base mode: unit types, their levels, spawn points, waves and layouts cost the gold the
//   "BattleSimulationNetwork" table gives; a saved map may only place owned units up to their levels
//   on unlocked spawn points, within the per-wave limits. A chest costs "BpCostPerChest" battle
//   points, "MaxChestsPerDay" a day, and pays a draw of the bonus-gold table.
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

// ---- base attack

std::vector<BSNMapInfo> Rules::Maps(int gid) {
    // Every reply's user data lists the maps, which change far less often than the player.
    const std::uint64_t generation = store_.mapsGeneration();
    {
        // The lock covers only the lookup, so reading and parsing the maps below does not hold up
        // other players' requests. Two threads may miss at the same time and both build the list;
        // the later one overwrites the earlier.
        std::lock_guard lock(mapListsMutex_);
        if (auto it = mapLists_.find(gid); it != mapLists_.end() && it->second.generation == generation)
            return it->second.maps;
    }
    std::vector<BSNMapInfo> out;
    // A stored map that ReadMap cannot turn into a BSNMapInfo is left out of the list, without an
    // error to the caller.
    for (const auto& stored : store_.ListMaps(gid))
        if (auto map = ReadMap(stored)) out.push_back(std::move(*map));
    std::lock_guard lock(mapListsMutex_);
    // A player already in the cache only replaces his own entry, so a full cache is emptied just
    // for a new one.
    if (mapLists_.size() >= kMapListCapacity && !mapLists_.count(gid)) mapLists_.clear();  // bounded, simply
    // The generation was taken before the maps were read. If it moves on during the read, the
    // entry carries the old number and the next call misses, instead of serving a stale list as
    // current.
    mapLists_[gid] = {generation, out};
    return out;
}

// Map ids come from the client, so each handler that changes an existing map fetches it through
// here. A missing map, another player's map and one that does not parse all give nullopt, and the
// caller refuses them alike.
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
    // When the user or the profile does not read, 0 stands for no choice and the search falls back
    // to the first map with units.
    const int chosen = profile ? profile->Gamer.BaseMapID : 0;
    std::optional<BSNMapInfo> first, base;
    for (auto& map : Maps(gid)) {
        const bool units = CountUnits(map) > 0;
        // The loop cannot stop at the first map with units, because the chosen one may come later
        // and wins. With maps 3 (units), 5 (chosen, no units) and 8 (units) the result is 3; once
        // 5 has units it is 5.
        if (map.ID == chosen) {
            if (units) return map;
            base = map;
        } else if (units && !first) {
            first = map;
        }
    }
    if (first) return first;
    if (base) return base;
    // Reached only when no map has units and none is the chosen one. The first map then serves
    // even though it is empty, and nullopt is left for a player without maps.
    auto all = Maps(gid);
    if (!all.empty()) return all.front();
    return std::nullopt;
}

// The unit count is handed to the store beside the JSON text, so it is counted anew with each save
// to stay in step with the map. False covers both a map that StorableMap rejects and a failed
// write.
bool Rules::StoreMap(const BSNMapInfo& map) {
    if (!StorableMap(map)) return false;
    return store_.SaveMap(map.ID, CountUnits(map), platform::ToJsonText(map));
}

std::vector<CuuThuInfo> Rules::RevengeList(const Session& s) {
    std::vector<CuuThuInfo> out;
    // An entry whose data does not parse is skipped here, while RevengeEntry goes by targetGid
    // alone and still finds it.
    for (const auto& e : store_.ListRevenge(s.user.gid, s.now.ticks))
        if (auto info = platform::FromJsonText<CuuThuInfo>(e.data)) out.push_back(std::move(*info));
    return out;
}

// With a minimum of 1000, a defender holding 1500 has 500 at stake and one holding 800 has 0. A
// negative minimum in the table counts as 0, so the stake cannot exceed the gold the defender
// holds.
int Rules::GoldAtStake(int defenderGold) {
    return std::max(0, defenderGold - std::max(0, bsn().DefenderMinimumGoldRemaining));
}

// The gate for the revenge requests that name a target: base, replay and removal ask here first
// and refuse when no entry comes back.
std::optional<StoredRevenge> Rules::RevengeEntry(const Session& s, int targetGid) {
    for (auto& e : store_.ListRevenge(s.user.gid, s.now.ticks))
        if (e.targetGid == targetGid) return e;
    return std::nullopt;
}

// Picks a random defender near the attacker's rank, charges the search and records the pending
// attack in the attacker's profile. Everything that can refuse or fail runs before the gold is
// taken, so a search that finds no base costs nothing.
Status Rules::RequestBSNAttack(Session& s, const HTTP_BSNAttackRequest&, HTTP_BSNAttackResponse& rp) {
    auto& g = s.gamer();
    const auto& cfg = bsn();
    if (g.Gold < cfg.GoldPerRematch) return Refuse(rp, "Not enough gold");
    // A negative gap would turn the range around, so it counts as 0. With 1200 rank points and a
    // gap of 200 the search runs from 1000 to 1400.
    const int gap = std::max(0, cfg.MaxRankPointGap);
    auto candidates =
        store_.FindDefenders(s.user.gid, Add(g.BSNRankPoint, -gap), Add(g.BSNRankPoint, gap), 100);
    // Nobody within the gap: search again over the whole int range, so that a player far above or
    // below the others still gets an opponent.
    if (candidates.empty())
        candidates = store_.FindDefenders(s.user.gid, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max(), 100);
    if (candidates.empty()) return Refuse(rp, "No base to attack");
    // The empty check above has to come first, since an empty list would make the upper bound -1.
    const int defenderGid =
        candidates[static_cast<std::size_t>(RandomInt(0, static_cast<int>(candidates.size()) - 1))];
    // The defender gets a session of its own, which is only read here; this request changes the
    // attacker alone.
    Session defender;
    std::string error;
    if (!LoadSession(defenderGid, defender, error)) return Status::E_SERVER_EXCEPTION;
    auto map = DefendingMap(defenderGid);
    if (!map) return Refuse(rp, "No base to attack");
    g.Gold -= std::max(0, cfg.GoldPerRematch);
    const int stake = GoldAtStake(defender.gamer().Gold);
    // Replaces any attack still pending. The false marks a found opponent, where
    // RequestGetCuuThuBase passes true for a revenge. The map's weight must be taken before the
    // map is moved into the reply below.
    s.profile.Attack = PendingAttack{defenderGid, map->ID, stake, false, map->GetTotalEnemyWeights(cfg)};
    rp.potentialGold = stake;
    rp.defenderDisplayName = defender.gamer().DisplayName;
    rp.mapDef = std::move(map);
    rp.updateUserInfo = UserInfo(s);
    return Status::OK;
}

// Buying and upgrading share one path: a gun the player does not have counts as level 0, and its
// first step is the purchase.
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
    // -1 means that nothing is left to buy. With five steps, levels 0 to 4 take the price at that
    // index and level 5 takes the special upgrade if the gun has one; in other cases the price
    // stays -1.
    int price = -1;
    if (level < steps)
        price = cfg->UpgradeInformation[static_cast<std::size_t>(level)].GoldRequired;
    else if (level == steps && cfg->GetSpecialUpgrade())
        price = cfg->GetSpecialUpgrade()->GoldRequired;
    // Not a refusal: the status is OK with Success false, and the reply still carries the user
    // data.
    if (price < 0) {
        rp.Success = false;  // fully upgraded
        rp.updateUserInfo = UserInfo(s);
        return Status::OK;
    }
    if (g.Gold < price) return Refuse(rp, "Not enough gold");
    g.Gold -= price;
    // The push_back may move the guns in memory, so the iterator must not be used after this
    // branch.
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
    // Only the player's own guns are searched, so an unknown type fails the same way as one not
    // bought yet.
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
    // Cleared before UserInfo builds the reply, so that the user data sent back already lacks the
    // notice.
    s.gamer().RemoveGhiChuRevenge();  // the notice has been seen
    rp.CuuThuList = RevengeList(s);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::RequestGetCuuThuBase(Session& s, const HTTPGetCuuThuBaseRequest& rq,
                                   HTTPGetCuuThuBaseResponse& rp) {
    // Checked before the target is loaded, so that nothing about a player outside the list reaches
    // the reply.
    if (!RevengeEntry(s, rq.TargetGID)) return Refuse(rp, "That player is not on your revenge list");
    Session target;
    std::string error;
    if (!LoadSession(rq.TargetGID, target, error)) return Refuse(rp, "That player is gone");
    auto map = DefendingMap(rq.TargetGID);
    if (!map) return Refuse(rp, "That player has no base");
    const int stake = GoldAtStake(target.gamer().Gold);
    // Set up as in RequestBSNAttack, with the stake and weight fixed now, but with the revenge
    // mark set and no gold charged for the search. Here too the weight is taken before the map is
    // moved away.
    s.profile.Attack = PendingAttack{rq.TargetGID, map->ID, stake, true, map->GetTotalEnemyWeights(bsn())};
    rp.TargetBase = std::move(map);
    rp.TargetUserGold = stake;
    rp.TargetName = target.gamer().DisplayName;
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::RequestGetCuuThuReplay(Session& s, const HTTPGetCuuThuReplayRequest& rq,
                                     HTTPGetCuuThuReplayResponse& rp) {
    const auto entry = RevengeEntry(s, rq.TargetGID);
    if (!entry) return Refuse(rp, "That player is not on your revenge list");
    // A replayId of 0 means that the entry has no replay, and the store is not asked. An id whose
    // replay no longer loads ends in the same refusal.
    auto text = entry->replayId ? store_.LoadReplay(entry->replayId) : std::nullopt;
    if (!text) return Refuse(rp, "No replay was recorded of that attack");
    s.servedRun = std::move(text);  // read into rp.Replay by the front, outside the store's lock
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::RequestRemoveCuuThu(Session& s, const HTTPRemoveCuuThuRequest& rq,
                                  HTTPRemoveCuuThuResponse& rp) {
    // The store is asked to remove only an entry that RevengeEntry still lists. The list in the
    // reply is read after the removal, so the entry is gone from it.
    if (!RevengeEntry(s, rq.TargetID) || !store_.RemoveRevenge(s.user.gid, rq.TargetID))
        return Refuse(rp, "That player is not on your revenge list");
    rp.CuuThuList = RevengeList(s);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::BSNOpenChest(Session& s, const HTTPBSNOpenChestRequest&, HTTPBSNOpenChestResponse& rp) {
    auto& g = s.gamer();
    const auto& cfg = bsn();
    // Both limits are checked before anything changes, so a refused chest uses up neither points
    // nor the day's count.
    if (g.DailyOpenedChest >= cfg.MaxChestsPerDay) return Refuse(rp, "No more chests today");
    if (g.BattlePoint < cfg.BpCostPerChest) return Refuse(rp, "Not enough battle points");
    g.BattlePoint -= std::max(0, cfg.BpCostPerChest);
    ++g.DailyOpenedChest;
    // The roll from 1 to 100 selects the bonus; a negative amount pays 0 and never takes gold.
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
    // The client names the level it believes the unit has. If a request for level 2 has raised the
    // unit to 3, the same request sent again no longer matches and is refused, so it does not pay
    // for a second step.
    if (rq.Level != level) return Refuse(rp, "The unit's level has changed; refresh and try again");
    const auto* next = At(enemy->LevelBasedCfgList, level);  // level L + 1 sits at index L
    // A unit not owned yet is level 0, so index 0 holds its unlock price. With three entries, a
    // level 3 unit finds none and is at the top.
    if (!next) return Refuse(rp, "The unit is at its top level");
    if (g.Gold < next->UpgradeCost) return Refuse(rp, "Not enough gold");
    g.Gold -= std::max(0, next->UpgradeCost);
    if (it == s.profile.Soldiers.end()) {
        s.profile.Soldiers.push_back({s.profile.NextRecordId++, s.user.gid, rq.Type, 1});
        // The iterator pointed at the end, and push_back may have moved the list. It must point at
        // the new unit before the reply reads its ID, type and level.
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
    // Spawn points count from 0 here and are bits of SlotUnlockedStatus, while BSNSaveMap counts
    // its slots from 1. At most ten exist, whatever the layout says.
    if (!layout || rq.SlotUnlock < 0 || rq.SlotUnlock >= std::min(10, layout->MaxSpawnPoint))
        return Refuse(rp, "No such spawn point");
    if (BSNMapInfo::IsSlotUnlocked(map->SlotUnlockedStatus, rq.SlotUnlock))
        return Refuse(rp, "The spawn point is open already");
    // The price depends on how many points are open, not on which one is asked for: with three
    // open, any further point costs the entry at index 3.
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
    // WaveNumber is the count of waves open now, which also stops a repeated request from paying
    // twice. With two open the client sends 2, pays the price at index 2 and gets the third wave.
    if (rq.WaveNumber != map->WaveNuber) return Refuse(rp, "Open the waves in order");
    if (map->WaveNuber >= bsn().MaxWave) return Refuse(rp, "The map has every wave");
    const int* price = At(layout->WaveUnlockPrice, rq.WaveNumber);
    if (!price) return Refuse(rp, "That wave cannot be opened");
    auto& g = s.gamer();
    if (g.Gold < *price) return Refuse(rp, "Not enough gold");
    g.Gold -= std::max(0, *price);
    ++map->WaveNuber;
    // A loop, since the stored list may hold fewer waves than the map's count; the gaps are filled
    // with empty waves whose IDs run on from 1.
    while (static_cast<int>(map->listWaveInfo.size()) < map->WaveNuber) {
        BSNMapInfo::BSNWaveInfo wave;
        wave.ID = static_cast<int>(map->listWaveInfo.size()) + 1;
        wave.MID = map->ID;
        map->listWaveInfo.push_back(wave);
    }
    if (!StoreMap(*map)) return Status::E_SERVER_EXCEPTION;
    rp.MapID = map->ID;
    // The new count goes into WaveUnlock, while WaveNumber repeats what the client sent.
    rp.WaveUnlock = map->WaveNuber;
    rp.WaveNumber = rq.WaveNumber;
    rp.UsedGold = std::max(0, *price);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

Status Rules::BSNUnlockMap(Session& s, const HTTPBSNUnlockMapRequest& rq, HTTPBSNUnlockMapResponse& rp) {
    const auto* layout = bsn().GetLayoutConfig(rq.Layout);
    if (!layout) return Refuse(rp, "No such layout");
    // Goes through the store's rows and not through Maps, which drops maps that do not parse; such
    // a map still counts as owned, and its layout is not sold again.
    for (const auto& map : store_.ListMaps(s.user.gid))
        if (map.layout == rq.Layout) return Refuse(rp, "The layout is yours already");
    auto& g = s.gamer();
    if (g.Gold < layout->UnlockPrice) return Refuse(rp, "Not enough gold");
    g.Gold -= std::max(0, layout->UnlockPrice);
    // 0 means that either inserting the map or the save that adds its waves failed.
    if (CreateMap(s.user.gid, rq.Layout) == 0) return Status::E_SERVER_EXCEPTION;
    rp.Layout = rq.Layout;
    rp.UsedGold = std::max(0, layout->UnlockPrice);
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

// The client's map is never stored as it came. A copy of the stored map is filled with the units
// from the request after each has been checked, so the open spawn points, the wave count and the
// layout stay the server's own. The first unit that breaks a rule refuses the whole save, and
// nothing is written.
Status Rules::BSNSaveMap(Session& s, const HTTPBSNSaveMapRequest& rq, HTTPBSNSaveMapResponse& rp) {
    if (!rq.Map) return Refuse(rp, "No map to save");
    auto stored = OwnMap(s, rq.Map->ID);
    if (!stored) return Refuse(rp, "That map is not yours");
    if (rq.Map->Layout != stored->Layout) return Refuse(rp, "The map's layout cannot change");
    // Both types go through the same checks and are both stored; the type is only repeated in the
    // reply.
    if (rq.Type != SaveMapType::SAVE && rq.Type != SaveMapType::TEST) return Refuse(rp, "Unknown save");
    const auto& cfg = bsn();
    const auto* layout = cfg.GetLayoutConfig(stored->Layout);
    if (!layout) return Refuse(rp, "The map has an unknown layout");
    if (static_cast<int>(rq.Map->listWaveInfo.size()) > stored->WaveNuber)
        return Refuse(rp, "The map has more waves than are open");
    BSNMapInfo map = *stored;
    map.listWaveInfo.clear();
    // Runs over the open waves, not over those sent: with three open and one sent, waves 2 and 3
    // are stored empty.
    for (int w = 0; w < stored->WaveNuber; ++w) {
        BSNMapInfo::BSNWaveInfo wave;
        wave.ID = w + 1;
        wave.MID = map.ID;
        if (w < static_cast<int>(rq.Map->listWaveInfo.size())) {
            const auto& given = rq.Map->listWaveInfo[static_cast<std::size_t>(w)];
            // Both counts start again for each wave, as the limits hold per wave and not for the
            // whole map.
            std::map<int, int> perType;
            int units = 0;
            for (int slot = 1; slot <= 10; ++slot) {
                const auto unit = BSNMapInfo::GetSlotData(given.GetSlot(slot));
                if (!unit) continue;
                // Slots run from 1 and the bits from 0, so slot 4 needs bit 3 set.
                if (slot > layout->MaxSpawnPoint ||
                    !BSNMapInfo::IsSlotUnlocked(map.SlotUnlockedStatus, slot - 1))
                    return Refuse(rp, "A unit stands on a closed spawn point");
                const auto owned =
                    std::find_if(s.profile.Soldiers.begin(), s.profile.Soldiers.end(),
                                 [&](const BSNSoldierInfo& u) { return u.Type == unit->SoldierType; });
                // The level may be lower than the one owned but not below 1: a unit owned at level
                // 4 can be placed at 1 to 4.
                if (owned == s.profile.Soldiers.end() || unit->SoldierLevel < 1 ||
                    unit->SoldierLevel > owned->Level)
                    return Refuse(rp, "A unit is not yours at that level");
                // Types below 10 fall under the ordinary limit, those from 10 up under the special
                // one. The count is raised before it is compared, so a limit of 3 accepts the
                // third unit and refuses the fourth.
                const int limit = unit->SoldierType < 10 ? cfg.MaxEnemyPerType : cfg.MaxSpecialEnemyPerType;
                if (++perType[unit->SoldierType] > limit)
                    return Refuse(rp, "Too many units of one kind in a wave");
                if (++units > cfg.MaxEnemyPerWave) return Refuse(rp, "Too many units in a wave");
                // The slot is written from the parsed unit that was checked, not copied from the
                // request.
                wave.SetSlotData(slot, BSNMapInfo::SetSlotData(*unit));
            }
        }
        map.listWaveInfo.push_back(std::move(wave));
    }
    if (!StoreMap(map)) return Status::E_SERVER_EXCEPTION;
    // Set only once the map is stored. Saving a map also makes it the chosen base, the one
    // DefendingMap prefers as long as it has units.
    s.gamer().BaseMapID = map.ID;
    rp.Map = map;
    rp.Type = rq.Type;
    rp.UpdateUserInfo = UserInfo(s);
    return Status::OK;
}

}  // namespace gameserver
