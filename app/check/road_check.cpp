// road_check: reads what the game server stored after a road (its SQLite store) beside the run's
// event log (tavik --play --events FILE) and tells whether the store holds what the run showed and
// sent: the battle points, gems, gold, rank points and level the reward popups showed the player
// on top of what the mission started with, the mission's mark by its mode
// (the story mission cleared, the farm mission cleared, the endless run noted) and, for a story
// mission that keeps a replay, the stored replay decoded back to the run's fire and position
// entries, and a boss fight's damage among the player's boss hits. Prints one line per check; the status is 0
// only when every check holds. Usage: road_check --db FILE --events FILE [--gid N]
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../ReplayJson.h"
#include "Rules.h"
#include "Store.h"
#include "cli/CommandLine.h"
#include "platform/JsonRecord.h"

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("road_check: %s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks the game server's store against a road's event log"};
    tavik::cli::Conventions(app, "road_check");
    std::string dbPath, eventsPath;
    tavik::cli::RequiredFile(app, "--db", dbPath, "the game server's SQLite store");
    tavik::cli::RequiredFile(app, "--events", eventsPath, "the road's event log (tavik --events)");
    int gid = 1;
    app.add_option("--gid", gid, "the account the road played (default: the store's first)");
    if (const auto end = tavik::cli::Parse(app, argc, argv)) return *end;

    std::ifstream in(eventsPath);
    nlohmann::json events = nlohmann::json::parse(in, nullptr, false);
    if (events.is_discarded() || !events.is_object()) {
        std::fprintf(stderr, "road_check: '%s' is no event log\n", eventsPath.c_str());
        return 1;
    }
    std::string error;
    auto store = gameserver::Store::Open(dbPath, &error);
    if (!store) {
        std::fprintf(stderr, "road_check: cannot open '%s': %s\n", dbPath.c_str(), error.c_str());
        return 1;
    }
    // A road plays one account: the store's first unless told.
    auto user = store->LoadUser(gid);
    auto profile = user ? platform::FromJsonText<gameserver::ServerProfile>(user->profile) : std::nullopt;
    Check(profile.has_value(), "the store holds the player's profile");
    if (!profile) return 1;
    const game::GamerInfo& g = profile->Gamer;

    const nlohmann::json& ends = events.value("ends", nlohmann::json::array());
    const nlohmann::json& starts = [&] {
        nlohmann::json s = nlohmann::json::array();
        for (const auto& e : events.value("events", nlohmann::json::array()))
            if (e.value("kind", "") == "start") s.push_back(e);
        return s;
    }();
    Check(!ends.empty() && ends.size() == starts.size(),
          fmt::format("every started mission sent its end ({} of {})", ends.size(), starts.size()));
    // The store moved by what the reward popups showed: the last mission's start profile plus the
    // figures its popups showed (each earlier mission's reply the road checked the same way).
    const nlohmann::json& rewards = events.value("rewards", nlohmann::json::array());
    Check(rewards.size() == ends.size(),
          fmt::format("the reward popups of every mission were read ({} of {})", rewards.size(),
                      ends.size()));
    if (!rewards.empty() && !ends.empty()) {
        const nlohmann::json& last = rewards.back();
        const nlohmann::json& before = last.value("before", nlohmann::json::object());
        const nlohmann::json& shown = last.value("shown", nlohmann::json::object());
        const std::string scene = last.value("scene", "");
        // Besides the popups: the earlier attempts' points the request carried (a loss's request
        // carries its own run's too, which its defeat popup showed).
        const int lose = ends.back().value("addLoseBP", 0) -
                         (ends.back().value("isWin", false) ? 0 : shown.value("battlePoints", 0));
        struct Figure {
            const char* name;
            const char* key;
            int stored;
            int lose;
        } figures[] = {{"battle points", "battlePoints", g.BattlePoint, lose},
                       {"gems", "gems", g.Gem, 0},
                       {"gold", "gold", g.Gold, 0},
                       {"rank points", "rankPoints", g.PVPRankPoint, 0}};
        for (const Figure& f : figures) {
            const int held = before.value(f.key, 0), paid = shown.value(f.key, 0);
            Check(f.stored == held + paid + f.lose,
                  fmt::format("{}: the store's {} are what the mission started with and its popups showed "
                              "({} stored, {} held + {} shown)",
                              scene, f.name, f.stored, held, paid));
        }
        const nlohmann::json& levelUp = shown.value("levelUp", nlohmann::json());
        const int level = levelUp.is_number_integer() ? levelUp.get<int>() : before.value("level", 0);
        Check(g.Level == level, fmt::format("{}: the store's level is the one shown ({} stored, {} shown)",
                                            scene, g.Level, level));
    }

    // The store keeps a player's newest runs alone: the replays sent before those gave way.
    int replaysSent = 0;
    for (std::size_t i = 0; i < ends.size() && i < starts.size(); ++i)
        if (ends[i].contains("replay") && ends[i]["replay"].is_object()) ++replaysSent;
    int replaysBefore = 0;
    for (std::size_t i = 0; i < ends.size() && i < starts.size(); ++i) {
        const nlohmann::json& end = ends[i];
        const nlohmann::json& start = starts[i];
        const std::string scene = start.value("scene", "");
        const std::string type = start.value("type", "");
        const int chapter = start.value("chapter", 0), mission = start.value("mission", 0);
        Check(end.value("isWin", false), fmt::format("{}: the end-mission request was a win", scene));
        if (type == "STORY") {
            bool cleared = false;
            for (const game::ChapterInfo& c : profile->Chapters)
                if (c.ChapterIdx == chapter) cleared = c.IsMissionClear(mission);
            Check(cleared,
                  fmt::format("{}: mission {}-{} is cleared in the store", scene, chapter + 1, mission + 1));
        } else if (type == "FARM") {
            Check(g.CheckFarmStatus(mission) || g.FarmIndex > 0,
                  fmt::format("{}: farm mission {} is cleared in the store", scene, mission + 1));
        } else if (type == "BOSS") {
            const int damage = end.value("damage", -1);
            bool stored = false;
            for (const gameserver::StoredBossHit& hit : store->ListBossHits(gid))
                stored |= hit.damage == damage;
            Check(stored, fmt::format("{}: the store keeps the fight's {} damage", scene, damage));
        } else if (type == "ENDLESS") {
            Check(end.value("kills", 0) > 0,
                  fmt::format("{}: the run sent its kills ({})", scene, end.value("kills", 0)));
            Check(g.EndlessResult() == end.value("kills", 0),
                  fmt::format("{}: the day's note records the endless run's {} kills ({} stored)", scene,
                              end.value("kills", 0), g.EndlessResult()));
        }
        // A replay the run sent is stored and reads back to the same entries.
        if (end.contains("replay") && end["replay"].is_object()) {
            const bool kept = replaysSent - replaysBefore++ <= gameserver::Rules::kKeptRunsPerPlayer;
            bool found = false, same = false;
            for (const auto& [id, storedScene] : store->ListReplays(0, 0, 50)) {
                if (storedScene != scene) continue;
                found = true;
                auto text = store->LoadReplay(id);
                auto replay =
                    text ? platform::FromJsonText<game::MissionReplayBinaryString>(*text) : std::nullopt;
                if (replay && tavik::ReplayJson(replay->ConvertToReplayData()) == end["replay"]) same = true;
            }
            if (!kept) {
                Check(!found, fmt::format("{}: the run's replay gave way to the player's {} newest", scene,
                                          gameserver::Rules::kKeptRunsPerPlayer));
                continue;
            }
            Check(found, fmt::format("{}: the store keeps the run's replay", scene));
            Check(same, fmt::format("{}: the stored replay decodes to the run's {} shots and {} positions",
                                    scene, end["replay"]["fire"].size(), end["replay"]["positions"].size()));
            Check(!end["replay"]["fire"].empty() && !end["replay"]["positions"].empty(),
                  fmt::format("{}: the replay holds shots and positions", scene));
        }
    }
    std::printf("road_check: %s\n",
                failures == 0 ? "the store holds what the road sent" : "the store differs");
    return failures == 0 ? 0 : 1;
}
