// base_attack_check: reads what the game server stored after a base-attack road (its SQLite store)
// beside the run's event log and tells whether the store holds what the player saw and the battle
// earned: the base fought is the one the match popup showed, as the store holds it; a won attack
// moved the gold the base-attack rule gives for the weight sent (within the range the match popup
// showed) from the defender to the attacker, who paid the attack's fee; a lost one moved none; the
// rank points moved by the table's attack and defence results; the defender's revenge list names
// the attacker with the attack's kind (1 won, with the gold taken; 0 failed), and a won revenge
// took the defender off the attacker's own list; the attack's replay holds one unit record per unit
// of that base (every wave cleared) or some of them (a loss). Prints one line per check; the status
// is 0 only when every check holds.
// Usage: base_attack_check --db FILE --events FILE --defender GID [--attacker GID] [--assets DIR]
//        [--defender-gold-before N] [--defender-rank-before N]
//   the defender's gold before the attack is the gold at stake the match popup was given plus the
//   table's minimum unless given; its rank points are 0 unless given.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "BaseLoot.h"
#include "Rules.h"
#include "Store.h"
#include "cli/CommandLine.h"
#include "foundation/BattleSimulationConfig.h"
#include "platform/DateTime.h"
#include "platform/JsonRecord.h"

namespace {

using namespace game;
using json = nlohmann::json;

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("base_attack_check: %s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

std::optional<gameserver::ServerProfile> Profile(gameserver::Store& store, int gid) {
    auto user = store.LoadUser(gid);
    return user ? platform::FromJsonText<gameserver::ServerProfile>(user->profile) : std::nullopt;
}

const gameserver::StoredRevenge* EntryNaming(const std::vector<gameserver::StoredRevenge>& list, int gid) {
    for (const auto& r : list)
        if (r.targetGid == gid) return &r;
    return nullptr;
}

// The units of a map as its gates fight them: (gate, type, level).
std::multiset<std::tuple<int, int, int>> Units(const BattleSimulationConfig& cfg, const BSNMapInfo& map) {
    std::multiset<std::tuple<int, int, int>> units;
    const auto* layout = cfg.GetLayoutConfig(map.Layout);
    for (int wv = 0; wv < map.WaveNuber && wv < static_cast<int>(map.listWaveInfo.size()); ++wv)
        for (int s = 1; layout && s <= std::min(10, layout->MaxSpawnPoint); ++s)
            if (auto slot =
                    BSNMapInfo::GetSlotData(map.listWaveInfo[static_cast<std::size_t>(wv)].GetSlot(s)))
                units.insert({s, slot->SoldierType, slot->SoldierLevel});
    return units;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks the game server's store after a base-attack road"};
    tavik::cli::Conventions(app, "base_attack_check");
    std::string dbPath, eventsPath, assets = TAVIK_DEFAULT_ASSETS;
    int defenderGid = 0, attackerGid = 0, defenderRankBefore = 0;
    std::optional<int> defenderGoldBefore;
    tavik::cli::RequiredFile(app, "--db", dbPath, "the game server's SQLite store");
    tavik::cli::RequiredFile(app, "--events", eventsPath, "the road's event log (tavik --events)");
    app.add_option("--defender", defenderGid, "the defender's account")->required();
    app.add_option("--attacker", attackerGid,
                   "the attacker's account (default: 2, or 1 when the defender is 2)");
    app.add_option("--assets", assets, "asset root (the base-attack table)")
        ->check(tavik::cli::ExistingFolder());
    app.add_option(
        "--defender-gold-before", defenderGoldBefore,
        "the defender's gold before the attack (default: the gold at stake + the table's minimum)");
    app.add_option("--defender-rank-before", defenderRankBefore,
                   "the defender's rank points before the attack");
    if (const auto end = tavik::cli::Parse(app, argc, argv)) return *end;
    if (attackerGid == 0) attackerGid = defenderGid == 1 ? 2 : 1;

    std::ifstream in(eventsPath);
    const json events = json::parse(in, nullptr, false);
    std::ifstream tableIn(assets + "/Resources/Config/BattleSimulationNetwork.json");
    const std::string tableText((std::istreambuf_iterator<char>(tableIn)), std::istreambuf_iterator<char>());
    const auto cfg = platform::FromJsonText<BattleSimulationConfig>(tableText);
    std::string error;
    auto store = gameserver::Store::Open(dbPath, &error);
    if (events.is_discarded() || !events.is_object() || !cfg || !store) {
        std::fprintf(stderr, "base_attack_check: cannot read the event log, the table or the store %s\n",
                     error.c_str());
        return 1;
    }
    auto attacker = Profile(*store, attackerGid);
    auto defender = Profile(*store, defenderGid);
    Check(attacker && defender,
          fmt::format("the store holds the attacker {} and the defender {}", attackerGid, defenderGid));
    if (!attacker || !defender) return 1;

    // What the match popup showed (its last opening: the one attacked from).
    json match;
    for (const auto& e : events.value("events", json::array()))
        if (e.value("kind", "") == "base-match") match = e;
    const auto shown = match.is_object()
                           ? platform::FromJsonText<BSNMapInfo>(match.value("map", json()).dump())
                           : std::nullopt;
    Check(shown.has_value() && match.value("defender", 0) == defenderGid,
          fmt::format("the match popup showed the base of the defender {}", defenderGid));
    if (!shown) return 1;
    const int stake = match.value("defenderGold", 0);
    int low = -1, high = -1;
    const std::string range = match.value("possibleGold", "");
    if (std::sscanf(range.c_str(), "%d-%d", &low, &high) != 2) low = high = -1;
    const bool revenge = match.value("revenge", false);

    const json ends = events.value("ends", json::array());
    Check(ends.size() == 1 && ends[0].contains("base"), "the road sent one base attack");
    if (ends.size() != 1 || !ends[0].contains("base")) return 1;
    const bool won = ends[0].value("isWin", false);
    const json& base = ends[0]["base"];
    const float w = base.value("heSoGold", 0.0f), m = base.value("weight", 0.0f);
    // (A lost attack sends the defender and no weights.)
    Check(base.value("defender", 0) == defenderGid && (!won || base.value("defenderGold", -1) == stake),
          won ? fmt::format("the end request names the defender and the {} gold at stake the popup was given",
                            stake)
              : std::string("the end request names the defender"));

    // The base fought is the one shown, as the store holds it, and the weight sent is its weight.
    std::optional<BSNMapInfo> stored;
    for (const auto& s : store->ListMaps(defenderGid))
        if (s.id == shown->ID) stored = platform::FromJsonText<BSNMapInfo>(s.data);
    Check(stored && Units(*cfg, *stored) == Units(*cfg, *shown) && stored->Layout == shown->Layout,
          fmt::format("the base shown is the defender's map {} as the store holds it", shown->ID));
    if (won)
        Check(std::abs(m - shown->GetTotalEnemyWeights(*cfg)) < 1e-3f,
              fmt::format("the weight sent ({}) is the weight of the base shown", m));

    // Gold and fees.
    const int defenderBefore = defenderGoldBefore.value_or(stake + cfg->DefenderMinimumGoldRemaining);
    const int loot = won ? tavik::BaseLoot(*cfg, w, m, stake, defenderBefore) : 0;
    if (won) {
        Check(
            low >= 0 && (low == 0 || loot > 0),
            fmt::format("the attack earned {} gold (weight {} of {}, {} gold at stake, the popup showed {})",
                        loot, w, m, stake, range));
        Check(loot <= high && (w > m + 1e-3f || loot <= low),
              fmt::format("the {} gold paid is within what the match popup showed ({})", loot, range));
    }
    // The fees as the editor's attack button and the match popup showed them.
    json search;
    for (const auto& e : events.value("events", json::array()))
        if (e.value("kind", "") == "base-search") search = e;
    const int goldAtPopup = match.value("gold", 0);
    if (search.is_object() && !search.value("fee", "").empty()) {
        const std::string fee = search.value("fee", "");
        Check(fee == std::to_string(cfg->GoldPerRematch) &&
                  goldAtPopup == search.value("gold", 0) - cfg->GoldPerRematch,
              fmt::format("the search cost the {} gold the editor's attack button showed ({} -> {})", fee,
                          search.value("gold", 0), goldAtPopup));
    }
    const std::string attackFee = match.value("attackFee", "");
    Check(attackFee == std::to_string(cfg->GoldPerAttack),
          fmt::format("the match popup showed the attack's fee of {} gold", attackFee));
    const int attackerGold = goldAtPopup - cfg->GoldPerAttack + loot;
    Check(attacker->Gamer.Gold == attackerGold,
          fmt::format("the attacker's gold is {} - the attack's {} + {} ({} stored)", goldAtPopup,
                      cfg->GoldPerAttack, loot, attacker->Gamer.Gold));
    Check(defender->Gamer.Gold == defenderBefore - loot,
          fmt::format("the defender's gold is {} - {} ({} stored)", defenderBefore, loot,
                      defender->Gamer.Gold));

    // Rank points.
    const int rankAtPopup = match.value("rankPoints", 0);
    const int attackerRank = std::max(0, rankAtPopup + (won ? cfg->AttackWin : cfg->AttackLose));
    const int defenderRank = std::max(0, defenderRankBefore + (won ? cfg->DefendLose : cfg->DefendWin));
    Check(attacker->Gamer.BSNRankPoint == attackerRank,
          fmt::format("the attacker's rank points are {} after {} ({} stored)", attackerRank, rankAtPopup,
                      attacker->Gamer.BSNRankPoint));
    Check(defender->Gamer.BSNRankPoint == defenderRank,
          fmt::format("the defender's rank points are {} after {} ({} stored)", defenderRank,
                      defenderRankBefore, defender->Gamer.BSNRankPoint));

    // The revenge entries.
    const auto now = platform::DateTime::Now().ticks;
    const auto defenderList = store->ListRevenge(defenderGid, now);
    const gameserver::StoredRevenge* entry = EntryNaming(defenderList, attackerGid);
    Check(entry != nullptr, "the defender's revenge list names the attacker");
    if (!entry) return 1;
    const auto info = platform::FromJsonText<CuuThuInfo>(entry->data);
    Check(info && info->Type == (won ? 1 : 0) && info->GoldLost == loot &&
              info->CuuThuName == attacker->Gamer.DisplayName,
          won ? fmt::format("the revenge entry records a won attack of {} with the {} gold taken",
                            attacker->Gamer.DisplayName, loot)
              : fmt::format("the revenge entry records a failed attack of {}", attacker->Gamer.DisplayName));
    if (revenge && won)
        Check(!EntryNaming(store->ListRevenge(attackerGid, now), defenderGid),
              "the won revenge took the defender off the attacker's revenge list");

    // The attack's replay: the units of the base shown.
    const auto units = Units(*cfg, *shown);
    auto text = entry->replayId ? store->LoadReplay(entry->replayId) : std::nullopt;
    auto replay = text ? platform::FromJsonText<MissionReplayBinaryString>(*text) : std::nullopt;
    Check(replay.has_value(), "the revenge entry keeps the attack's replay");
    if (!replay) return 1;
    const MissionReplayData data = replay->ConvertToReplayData();
    std::multiset<std::tuple<int, int, int>> recorded;
    bool timed = true;
    for (const BsnEnemyData& e : data.ListEnemies) {
        recorded.insert({e.spawnGate, e.type, e.level});
        timed = timed && e.deadTime >= e.spawnTime && !e.positionsX.empty() &&
                e.positionsX.size() == e.rotationsY.size();
    }
    if (won)
        Check(!units.empty() && recorded == units,
              fmt::format("the replay holds one unit record per spawn ({} records, {} units on the map)",
                          data.ListEnemies.size(), units.size()));
    else
        Check(
            std::includes(units.begin(), units.end(), recorded.begin(), recorded.end()),
            fmt::format("the replay holds the units met before the death ({} records of {} units on the map)",
                        data.ListEnemies.size(), units.size()));
    Check(timed, "every unit record has its spawn and death times and its samples");
    std::printf("base_attack_check: %s\n", failures == 0 ? (won ? "the store holds what the battle earned"
                                                                : "the store holds the lost battle")
                                                         : "the store differs");
    return failures == 0 ? 0 : 1;
}
