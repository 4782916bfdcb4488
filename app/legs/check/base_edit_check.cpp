// base_edit_check: reads what the game server stored after the base editor's road (its SQLite
// store) beside the run's event log (tavik --play --edit-base --events FILE) and tells whether the
// store holds the base as the leg laid it out: the slot strings of every unlocked wave of the edited
// layout equal what the editor's pages held, the purchases were made (the unit types and levels, the
// slot, the wave, the layout), and the gold spent is the table's price of each purchase. Prints one
// line per check; the status is 0 only when every check holds.
// Usage: base_edit_check --db FILE --events FILE --assets DIR
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Rules.h"
#include "Store.h"
#include "cli/CommandLine.h"
#include "foundation/BattleSimulationConfig.h"
#include "platform/JsonRecord.h"

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("base_edit_check: %s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

template <class T>
const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}

// The table's price of one purchase the leg logged; none when the table has no such price.
std::optional<int> PriceOf(const game::BattleSimulationConfig& cfg, const nlohmann::json& b) {
    const std::string kind = b.value("kind", "");
    if (kind == "soldier" || kind == "upgrade") {
        const auto* e = cfg.GetEnemyConfig(b.value("type", 0));
        const auto* level =
            e ? At(e->LevelBasedCfgList, kind == "soldier" ? 0 : b.value("level", 0) - 1) : nullptr;
        return level ? std::optional<int>(level->UpgradeCost) : std::nullopt;
    }
    const auto* layout = cfg.GetLayoutConfig(b.value("layout", 0));
    if (!layout) return std::nullopt;
    if (kind == "layout") return layout->UnlockPrice;
    const int* p = kind == "slot"   ? At(layout->SpawnPointsUnlockPrice, b.value("openBefore", -1))
                   : kind == "wave" ? At(layout->WaveUnlockPrice, b.value("wave", -1))
                                    : nullptr;
    return p ? std::optional<int>(*p) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks the game server's store after the base editor's road"};
    tavik::cli::Conventions(app, "base_edit_check");
    std::string dbPath, eventsPath, assets;
    tavik::cli::RequiredFile(app, "--db", dbPath, "the game server's SQLite store");
    tavik::cli::RequiredFile(app, "--events", eventsPath, "the road's event log (tavik --events)");
    app.add_option("--assets", assets, "the asset root (its base-attack table prices the purchases)")
        ->required()
        ->check(tavik::cli::ExistingFolder());
    if (const auto end = tavik::cli::Parse(app, argc, argv)) return *end;

    std::ifstream in(eventsPath);
    const nlohmann::json events = nlohmann::json::parse(in, nullptr, false);
    nlohmann::json edit;
    if (events.is_object())
        for (const auto& e : events.value("events", nlohmann::json::array()))
            if (e.value("kind", "") == "base_edit") edit = e;
    if (!edit.is_object()) {
        std::fprintf(stderr, "base_edit_check: '%s' holds no base_edit event\n", eventsPath.c_str());
        return 1;
    }
    std::ifstream tableIn(assets + "/Resources/Config/BattleSimulationNetwork.json");
    std::stringstream tableText;
    tableText << tableIn.rdbuf();
    const auto cfg = platform::FromJsonText<game::BattleSimulationConfig>(tableText.str());
    std::string error;
    auto store = gameserver::Store::Open(dbPath, &error);
    if (!cfg || !store) {
        std::fprintf(stderr, "base_edit_check: no base-attack table or store: %s\n", error.c_str());
        return 1;
    }
    // The road plays one account: the store's first.
    auto user = store->LoadUser(1);
    auto profile = user ? platform::FromJsonText<gameserver::ServerProfile>(user->profile) : std::nullopt;
    Check(profile.has_value(), "the store holds the player's profile");
    if (!profile) return 1;

    // The gold: each purchase at the table's price.
    int spent = 0;
    for (const auto& b : edit.value("bought", nlohmann::json::array())) {
        const auto price = PriceOf(*cfg, b);
        Check(price.has_value(), "the table prices " + b.dump());
        spent += price.value_or(0);
    }
    const int startGold = edit.value("startGold", 0);
    Check(profile->Gamer.Gold == startGold - spent,
          fmt::format("gold {} = {} at the start less {} for the purchases", profile->Gamer.Gold, startGold,
                      spent));
    Check(edit.value("gold", -1) == profile->Gamer.Gold, "the client shows the store's gold");

    // The purchases.
    for (const auto& b : edit.value("bought", nlohmann::json::array())) {
        const std::string kind = b.value("kind", "");
        if (kind != "soldier" && kind != "upgrade") continue;
        const int type = b.value("type", 0);
        const int level = kind == "soldier" ? 1 : b.value("level", 0);
        const auto& soldiers = profile->Soldiers;
        const bool owned = std::any_of(soldiers.begin(), soldiers.end(), [&](const game::BSNSoldierInfo& s) {
            return s.Type == type && s.Level >= level;
        });
        Check(owned, fmt::format("the player owns unit type {} at level {} or above", type, level));
    }

    // The edited layout's map: its slots as the pages held them.
    const int layout = edit.value("layout", 0);
    std::optional<game::BSNMapInfo> map;
    bool secondLayout = false;
    for (const auto& stored : store->ListMaps(1)) {
        if (stored.layout == layout) map = platform::FromJsonText<game::BSNMapInfo>(stored.data);
        for (const auto& b : edit.value("bought", nlohmann::json::array()))
            if (b.value("kind", "") == "layout" && b.value("layout", 0) == stored.layout) secondLayout = true;
    }
    Check(secondLayout, "the bought layout has its map record");
    Check(map.has_value(), fmt::format("the store holds the map of layout {}", layout));
    if (!map) return 1;
    Check(profile->Gamer.BaseMapID == map->ID, "the edited map is the player's base");
    const auto& waves = edit.value("waves", nlohmann::json::array());
    Check(map->WaveNuber == static_cast<int>(waves.size()),
          fmt::format("{} waves open (the bought one among them)", map->WaveNuber));
    for (int w = 0; w < map->WaveNuber && w < static_cast<int>(waves.size()); ++w) {
        std::vector<std::string> stored, placed;
        for (int s = 1; s <= 10; ++s) {
            stored.push_back(static_cast<std::size_t>(w) < map->listWaveInfo.size()
                                 ? map->listWaveInfo[static_cast<std::size_t>(w)].GetSlot(s)
                                 : "");
        }
        for (const auto& slot : waves[static_cast<std::size_t>(w)]) placed.push_back(slot.get<std::string>());
        Check(stored == placed, fmt::format("wave {} holds [{}]", w + 1, fmt::join(stored, ",")));
    }
    for (const auto& b : edit.value("bought", nlohmann::json::array()))
        if (b.value("kind", "") == "slot")
            Check(game::BSNMapInfo::IsSlotUnlocked(map->SlotUnlockedStatus, b.value("slot", -1)),
                  fmt::format("the bought spawn slot {} is open", b.value("slot", -1) + 1));
    if (failures == 0) std::printf("base_edit_check: the store holds the base as it was laid out\n");
    return failures == 0 ? 0 : 1;
}
