// base_attack_check: reads what the game server stored after a base-attack road (its SQLite store)
// beside the run's event log and tells whether the store holds what the battle earned: the
// attacker's gold up and the defender's down by the base-attack gold rule, the defender's revenge
// entry naming the attacker with that gold, and the attack's replay holding one unit record per
// unit of the defender's map (every wave cleared). Prints one line per check; the status is 0 only
// when every check holds.
// Usage: base_attack_check --db FILE --events FILE --defender GID [--assets DIR] [--start-gold N]
//        [--defender-start-gold N]  (the defender's gold before the attack when it differs)
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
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

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("base_attack_check: %s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

std::optional<gameserver::ServerProfile> Profile(gameserver::Store& store, int gid) {
    auto user = store.LoadUser(gid);
    return user ? platform::FromJsonText<gameserver::ServerProfile>(user->profile) : std::nullopt;
}

int Loot(const BattleSimulationConfig& cfg, float w, float m, int d, int defenderGoldNow) {
    return tavik::BaseLoot(cfg, w, m, d, defenderGoldNow);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks the game server's store after a base-attack road"};
    tavik::cli::Conventions(app, "base_attack_check");
    std::string dbPath, eventsPath, assets = TAVIK_DEFAULT_ASSETS;
    int defenderGid = 0, startGold = 2000;
    std::optional<int> defenderStartGold;
    tavik::cli::RequiredFile(app, "--db", dbPath, "the game server's SQLite store");
    tavik::cli::RequiredFile(app, "--events", eventsPath, "the road's event log (tavik --events)");
    app.add_option("--defender", defenderGid, "the defender's account")->required();
    app.add_option("--assets", assets, "asset root (the base-attack table)")
        ->check(tavik::cli::ExistingFolder());
    app.add_option("--start-gold", startGold, "the gold a new account starts with");
    app.add_option("--defender-start-gold", defenderStartGold,
                   "the defender's gold before the attack (default: --start-gold)");
    if (const auto end = tavik::cli::Parse(app, argc, argv)) return *end;

    std::ifstream in(eventsPath);
    const nlohmann::json events = nlohmann::json::parse(in, nullptr, false);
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
    const int attackerGid = defenderGid == 1 ? 2 : 1;
    auto attacker = Profile(*store, attackerGid);
    auto defender = Profile(*store, defenderGid);
    Check(attacker && defender,
          fmt::format("the store holds the attacker {} and the defender {}", attackerGid, defenderGid));
    if (!attacker || !defender) return 1;

    int searches = 0;
    for (const auto& e : events.value("events", nlohmann::json::array()))
        if (e.value("kind", "") == "base-search") ++searches;
    const nlohmann::json ends = events.value("ends", nlohmann::json::array());
    Check(ends.size() == 1 && ends[0].value("isWin", false) && ends[0].contains("base"),
          "the road sent one won base attack");
    if (ends.size() != 1 || !ends[0].contains("base")) return 1;
    const nlohmann::json& base = ends[0]["base"];
    Check(base.value("defender", 0) == defenderGid, "the end request names the defender");
    const float w = base.value("heSoGold", 0.0f), m = base.value("weight", 0.0f);
    const int d = base.value("defenderGold", 0);
    const int defenderGold = defenderStartGold.value_or(startGold);
    const int loot = Loot(*cfg, w, m, d, defenderGold);
    Check(loot > 0,
          fmt::format("the attack earned {} gold (weight {} of {}, defender's gold {})", loot, w, m, d));
    const int attackerGold = startGold - searches * cfg->GoldPerRematch - cfg->GoldPerAttack + loot;
    Check(attacker->Gamer.Gold == attackerGold,
          fmt::format("the attacker's gold is {} - {} searches - the attack + {} ({} stored)", startGold,
                      searches, loot, attacker->Gamer.Gold));
    Check(
        defender->Gamer.Gold == defenderGold - loot,
        fmt::format("the defender's gold is {} - {} ({} stored)", defenderGold, loot, defender->Gamer.Gold));

    const gameserver::StoredRevenge* entry = nullptr;
    const auto revenge = store->ListRevenge(defenderGid, platform::DateTime::Now().ticks);
    for (const auto& r : revenge)
        if (r.targetGid == attackerGid) entry = &r;
    Check(entry != nullptr, "the defender's revenge list names the attacker");
    if (!entry) return 1;
    const auto info = platform::FromJsonText<CuuThuInfo>(entry->data);
    Check(info && info->Type == 1 && info->GoldLost == loot,
          fmt::format("the revenge entry records the {} gold taken", loot));

    // The units of the defender's map, as the gates fight them: (gate, type, level).
    std::multiset<std::tuple<int, int, int>> units, recorded;
    for (const auto& stored : store->ListMaps(defenderGid)) {
        const auto map = platform::FromJsonText<BSNMapInfo>(stored.data);
        if (!map || map->ID != defender->Gamer.BaseMapID) continue;
        const auto* layout = cfg->GetLayoutConfig(map->Layout);
        for (int wv = 0; wv < map->WaveNuber && wv < static_cast<int>(map->listWaveInfo.size()); ++wv)
            for (int s = 1; layout && s <= std::min(10, layout->MaxSpawnPoint); ++s)
                if (auto slot =
                        BSNMapInfo::GetSlotData(map->listWaveInfo[static_cast<std::size_t>(wv)].GetSlot(s)))
                    units.insert({s, slot->SoldierType, slot->SoldierLevel});
    }
    auto text = entry->replayId ? store->LoadReplay(entry->replayId) : std::nullopt;
    auto replay = text ? platform::FromJsonText<MissionReplayBinaryString>(*text) : std::nullopt;
    Check(replay.has_value(), "the revenge entry keeps the attack's replay");
    if (!replay) return 1;
    const MissionReplayData data = replay->ConvertToReplayData();
    bool timed = true;
    for (const BsnEnemyData& e : data.ListEnemies) {
        recorded.insert({e.spawnGate, e.type, e.level});
        timed = timed && e.deadTime >= e.spawnTime && !e.positionsX.empty() &&
                e.positionsX.size() == e.rotationsY.size();
    }
    Check(!units.empty() && recorded == units,
          fmt::format("the replay holds one unit record per spawn ({} records, {} units on the map)",
                      data.ListEnemies.size(), units.size()));
    Check(timed, "every unit record has its spawn and death times and its samples");
    std::printf("base_attack_check: %s\n",
                failures == 0 ? "the store holds what the battle earned" : "the store differs");
    return failures == 0 ? 0 : 1;
}
